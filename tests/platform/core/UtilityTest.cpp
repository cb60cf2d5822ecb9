// JSON records, addresses, randomness and input edges.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Random.h"

namespace {

struct Entry {
    std::string name;
    bool isLocked = true;
    int price = 0;
    template <class V>
    void visitFields(V& v) {
        v("name", name);
        v("isLocked", isLocked);
        v("price", price);
    }
};
struct Catalogue {
    std::vector<Entry> items;
    int current = 0;
    template <class V>
    void visitFields(V& v) {
        v("items", items);
        v("current", current);
    }
};

TEST(JsonUtility, WritesCompactTextWithMembersInFieldOrder) {
    Catalogue c{{{"Stripes", false, 100}, {"Stars", true, 250}}, 1};
    EXPECT_EQ(
        hv::JsonUtility::toJson(c),
        R"({"items":[{"name":"Stripes","isLocked":false,"price":100},{"name":"Stars","isLocked":true,"price":250}],"current":1})");
}

TEST(JsonUtility, OverwriteReplacesPresentMembersAndWholeArrays) {
    Catalogue c{{{"A", true, 1}, {"B", true, 2}}, 3};
    EXPECT_EQ(hv::JsonUtility::fromJsonOverwrite(R"({"items":[{"name":"Z"}]})", c), "");
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items[0].name, "Z");
    EXPECT_TRUE(c.items[0].isLocked);  // a fresh element keeps its defaults
    EXPECT_EQ(c.current, 3);
}

TEST(JsonUtility, BadTextLeavesTheRecordUnchanged) {
    struct Case {
        const char* text;
        const char* why;
    };
    for (Case k :
         {Case{"{", "not JSON"}, Case{"[]", "not an object"}, Case{R"({"current":"x"})", "wrong type"},
          Case{R"({"current":1,"items":[{"price":true}]})", "wrong type deep inside"},
          Case{R"({"current":99999999999})", "out of range"}}) {
        Catalogue c{{{"A", false, 1}}, 2};
        EXPECT_NE(hv::JsonUtility::fromJsonOverwrite(k.text, c), "") << k.why;
        EXPECT_EQ(c.current, 2) << k.why;
        EXPECT_EQ(c.items.size(), 1u) << k.why;
    }
}

TEST(Application, OpensOnlyAllowListedAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (Case k : {Case{"https://example.org/game", true}, Case{"http://x.y", true},
                   Case{"mailto:team@example.org", true}, Case{"file:///etc/passwd", false},
                   Case{"javascript:alert(1)", false}, Case{"https://", false},
                   Case{"https://a.b/\nrm -rf", false}, Case{"--help", false}, Case{"", false}}) {
        EXPECT_EQ(hv::Application::isAllowedURL(k.url), k.allowed) << k.url;
    }
    std::string opened;
    hv::Application::setOpener([&](const std::string& u) {
        opened = u;
        return true;
    });
    EXPECT_FALSE(hv::Application::openURL("file:///etc/passwd"));
    EXPECT_EQ(opened, "");
    EXPECT_TRUE(hv::Application::openURL("https://example.org"));
    EXPECT_EQ(opened, "https://example.org");
    hv::Application::setOpener(nullptr);
}

TEST(Random, SameSeedSameSequenceAndPointsInsideTheUnitSphere) {
    hv::Random::seed(42);
    int a = hv::Random::range(0, 1000);
    hv::Random::seed(42);
    EXPECT_EQ(hv::Random::range(0, 1000), a);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LE(hv::Random::insideUnitSphere().length(), 1.f);
        int r = hv::Random::range(3, 5);
        EXPECT_TRUE(r == 3 || r == 4);
    }
    EXPECT_EQ(hv::Random::range(5, 5), 5);
}

TEST(Input, TappedKeyIsDownForExactlyTheComingFrame) {
    hv::Input in;
    in.tapKey(hv::Key::Back);  // between frames, as the scenario runner does
    in.beginFrame();           // the frame the game sees it in
    EXPECT_TRUE(in.backPressed());
    EXPECT_TRUE(in.key(hv::Key::Back));
    in.beginFrame();
    EXPECT_FALSE(in.backPressed());
    EXPECT_FALSE(in.key(hv::Key::Back));
    EXPECT_TRUE(in.keyUp(hv::Key::Back));
    in.beginFrame();
    EXPECT_FALSE(in.keyUp(hv::Key::Back));
}

}  // namespace
