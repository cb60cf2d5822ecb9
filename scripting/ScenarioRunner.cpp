/*
 * Executes a parsed scenario script against the engine and reports failed lines and totals to a
 * stream. run() hands each line to execute(), which picks a handler by the first word; a handler
 * returns an empty StepResult on success or a text saying what was expected and what was found.
 * Lines starting with "expect" go on through a table that checks the word count before the check
 * itself runs. A failed line does not stop the script. Marks, the log cursor and the event cursor
 * carry over from line to line, so the order of lines matters.
 */
#include "scripting/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/OpCalls.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "scripting/SceneProbe.h"

namespace {

// The longest stretch one command may run: a typo such as "wait 1e7"
// fails instead of hanging the run.

std::string fail(const std::string& expected, const std::string& got) {
    return "expected " + expected + ", got " + got;
}

// The whole word must be a number that fits an int: "12a", "+5" and the empty string all give
// nullopt. load() and call() use that to tell a number from a name.
std::optional<int> toInt(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Finite numbers only: "inf" or "nan" would make frame counts meaningless.
std::optional<float> toFloat(const std::string& s) {
    try {
        std::size_t used = 0;
        // stof throws on text that is no number and on values out of range, hence the catch. It
        // also stops quietly at trailing text, so "1.5s" is caught by comparing the characters
        // used with the length.
        float v = std::stof(s, &used);
        if (used != s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Case matters: "Yes" is neither yes nor no, and the callers report it as a wrong form.
std::optional<bool> yesNo(const std::string& s) {
    if (s == "yes" || s == "on" || s == "true") return true;
    if (s == "no" || s == "off" || s == "false") return false;
    return std::nullopt;
}

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// Goes through the same toText() as reflected fields, so numbers in failure messages look like
// those that "print TYPE.FIELD" writes.
std::string fmt(float v) { return hv::toText(hv::FieldValue{v}); }

// The tolerance widens =, <= and >= but not the strict < and >. With want 5 and tol 0.0001, a
// value of 5.00005 passes "=", "<=" and also ">". A NaN value fails all five.
bool compare(float got, const std::string& op, float want, float tol) {
    if (op == "=") return std::fabs(got - want) <= tol;
    if (op == "<") return got < want;
    if (op == ">") return got > want;
    if (op == "<=") return got <= want + tol;
    if (op == ">=") return got >= want - tol;
    return false;
}

// Must list the same operators as compare(), which answers false for one it does not know, so that
// the check would fail without naming the operator.
bool isOp(const std::string& s) { return s == "=" || s == "<" || s == ">" || s == "<=" || s == ">="; }

// Splits "TYPE.FIELD" at the first dot.
bool splitMember(const std::string& s, std::string& type, std::string& member) {
    auto dot = s.find('.');
    // Both halves must have text, so ".x" and "x." are refused and the outputs stay untouched.
    // "A.B.C" splits into "A" and "B.C".
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    type = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

}  // namespace

// The log cursor starts at the next sequence number, so log lines written before the runner
// existed cannot satisfy an "expect log".
ScenarioRunner::ScenarioRunner(hv::Engine& engine, std::ostream& out)
    : m_engine(engine), m_out(out), m_logCursor(hv::Log::nextSeq()) {}

void ScenarioRunner::frames(int n) { m_engine.runFrames(n); }

// Tests before each frame and once more after the last, so a condition that comes true in the
// final frame still counts, and maxFrames of 0 tests once without running a frame.
bool ScenarioRunner::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

// Null means no scene or no such object. A non-null result therefore proves that a scene is
// loaded, and the handlers rely on that when they dereference m_engine.scene() right after a
// successful find().
hv::GameObject* ScenarioRunner::find(const std::string& path) const {
    auto* scene = m_engine.scene();
    return scene ? scene->find(path) : nullptr;
}

int ScenarioRunner::run(const ScenarioScript& script) {
    if (!script.error.empty()) {
        m_out << "FAIL " << script.file << ":0: " << script.error << "\n";
        ++m_failed;
    }
    for (const auto& line : script.lines) {
        StepResult r;
        // An exception becomes the failure of this one line, and the script goes on with the next.
        try {
            r = execute(line);
        } catch (const std::exception& e) {
            r = std::string("the command raised an error: ") + e.what();
        }
        // Relies on a line having at least one word, as execute() does too.
        bool isExpectation = line.words[0] == "expect";
        if (r) {
            ++m_failed;
            m_out << "FAIL " << script.file << ":" << line.number << ": " << line.text << ": " << *r << "\n";
        } else if (isExpectation) {
            ++m_passed;
        }
    }
    // Passes count expectations, while failures count lines of every kind. A script with one load,
    // one press and two expects that all succeed prints "2 passed, 0 failed"; if the press fails
    // too, it is "2 passed, 1 failed". Both counters are members, so a second run() adds to the
    // first.
    m_out << m_passed << " passed, " << m_failed << " failed\n";
    m_out.flush();
    return m_failed;
}

StepResult ScenarioRunner::execute(const ScenarioLine& line) {
    const Words& w = line.words;
    const std::string& cmd = w[0];
    // A line that could not be parsed arrives as this pseudo command with the message as its
    // second word, so it fails in its place in the script.
    if (cmd == "#error") return w.size() > 1 ? w[1] : std::string("cannot parse the line");
    if (cmd == "load") return load(w);
    if (cmd == "frames") {
        auto n = w.size() == 2 ? toInt(w[1]) : std::nullopt;
        // 216000 frames are 3600 seconds at 60 frames a second, the same span that "wait" allows.
        if (!n || *n < 0 || *n > kMaxFrames) return fail("frames N (0 to 216000)", line.text);
        frames(*n);
        return {};
    }
    if (cmd == "wait") {
        auto s = w.size() == 2 ? toFloat(w[1]) : std::nullopt;
        if (!s || *s < 0 || *s > kMaxCommandSeconds) return fail("wait SECONDS (0 to 3600)", line.text);
        // Rounds up to whole frames. The small subtraction absorbs float error: at 60 frames a
        // second, 0.5 s may divide to 30.000001, which must give 30 frames and not 31, while 0.51
        // s gives 30.6 and so 31. For 0 s the result is 0 frames.
        frames(int(std::ceil(*s / m_engine.fixedFrameTime() - 1e-4)));
        return {};
    }
    if (cmd == "press") return press(w);
    if (cmd == "toggle") return toggle(w);
    if (cmd == "call") return call(w);
    if (cmd == "key") {
        auto key = w.size() == 2 ? hv::Input::keyNamed(w[1]) : std::nullopt;
        if (!key)
            return fail("key NAME (escape, enter, space, up, down, left, right, h, c, p, f11, ...)",
                        line.text);
        // The tap is placed first and the frame run after it, so that the game has handled the key
        // before the next line executes. The pad command works the same way.
        m_engine.input().tapKey(*key);
        frames(1);
        return {};
    }
    if (cmd == "pad") {
        auto button = w.size() == 2 ? hv::Input::padButtonNamed(w[1]) : std::nullopt;
        if (!button) return fail("pad BUTTON (a, b, x, y, start, back, dpad-up, dpad-down, ...)", line.text);
        m_engine.input().tapPad(*button);
        frames(1);
        return {};
    }
    if (cmd == "drive") return drive(w);
    if (cmd == "autopilot") return autopilot(w);
    if (cmd == "teleport") return teleport(w);
    if (cmd == "prefs") return prefs(w);
    if (cmd == "ads") return ads(w);
    if (cmd == "print") return print(w);
    if (cmd == "mark") {
        if (w.size() != 2) return fail("mark PATH", line.text);
        auto* o = find(w[1]);
        if (!o) return fail("an object " + w[1], "none");
        // Stored under the path as written, so "expect moved" must spell it the same way. Marking
        // the same path again replaces the old position.
        m_marks[w[1]] = o->transform().position();
        return {};
    }
    if (cmd == "screenshot") return screenshot(w);
    if (cmd == "expect") return expect(w);
    return fail("a known command", quote(cmd));
}

StepResult ScenarioRunner::load(const Words& w) {
    if (w.size() != 2) return fail("load SCENE", "another form");
    auto& scenes = m_engine.scenes();
    // A number is taken as a build index before names are tried, so a scene whose name is all
    // digits can be reached by index but not by name.
    int index = toInt(w[1]).value_or(scenes.indexOf(w[1]));
    if (index < 0 || index >= scenes.sceneCount()) return fail("a scene of the scene list", quote(w[1]));
    scenes.load(index);
    // The load happens at the end of the next frame; one more frame gives
    // the new scene its first frame.
    frames(1);
    // Compares the build index after the frame, because load() itself reports nothing here: a
    // scene that did not come up would otherwise surface as odd failures further down the script.
    if (!m_engine.scene() || m_engine.scene()->buildIndex() != index)
        return fail("scene " + quote(w[1]) + " loaded",
                    m_engine.scene() ? quote(m_engine.scene()->name()) : "no scene");
    frames(1);
    return {};
}

StepResult ScenarioRunner::press(const Words& w) {
    if (w.size() != 2) return fail("press PATH", "another form");
    auto* o = find(w[1]);
    if (!o) return fail("a button " + w[1], "no such object");
    // A refusal comes back before the frame is run, so a failed press does not advance the game.
    if (auto r = probe::press(*m_engine.scene(), *o)) return r;
    frames(1);
    return {};
}

StepResult ScenarioRunner::toggle(const Words& w) {
    // The word count and the on/off word are tested together: with a wrong count w[2] is not read,
    // and both cases end in the same usage message.
    auto on = w.size() == 3 ? yesNo(w[2]) : std::nullopt;
    if (!on) return fail("toggle PATH on|off", "another form");
    auto* o = find(w[1]);
    if (!o) return fail("a toggle " + w[1], "no such object");
    if (auto r = probe::toggle(*m_engine.scene(), *o, *on)) return r;
    frames(1);
    return {};
}

StepResult ScenarioRunner::call(const Words& w) {
    std::string type, op;
    if (w.size() < 2 || w.size() > 3 || !splitMember(w[1], type, op))
        return fail("call TYPE.OPERATION [ARG]", "another form");
    auto* scene = m_engine.scene();
    auto* c = scene ? scene->findComponentByTypeName(type) : nullptr;
    if (!c) return fail("an active " + type, "none");
    // The lookup is passed through the component's reflect() and comes back holding the operation
    // with the asked name, or an empty m_call if there is none.
    hv::ReflectLookup lookup(op);
    c->reflect(lookup);
    if (!lookup.m_call) return fail("an operation " + op + " of " + type, "none");
    hv::OpArg arg;
    if (w.size() == 3) {
        // The argument's type follows from its spelling, integer first, then true or false, and
        // text for the rest: "5" is an int, "true" a bool, while "1.5" and "yes" stay text.
        // Without a third word arg keeps its default value.
        if (auto i = toInt(w[2]))
            arg = *i;
        else if (w[2] == "true" || w[2] == "false")
            arg = w[2] == "true";
        else
            arg = w[2];
    }
    try {
        hv::OpCalls::run(*c, op, arg, lookup.m_call);
    } catch (const std::invalid_argument& e) {
        return fail(op + " with a fitting argument", std::string(e.what()));
    }
    // Unlike press and toggle, no frame is run here, so effects that need one call for a "frames
    // 1" line after it.
    return {};
}

StepResult ScenarioRunner::prefs(const Words& w) {
    auto& p = m_engine.prefs();
    if (w.size() == 4 && w[1] == "set") {
        auto v = toInt(w[3]);
        if (!v) return fail("an integer", quote(w[3]));
        p.SetInt(w[2], *v);
        return {};
    }
    if (w.size() == 4 && w[1] == "settext") {
        // Stored as text even when it looks like a number; "prefs set" is the form that stores an
        // integer.
        p.SetString(w[2], w[3]);
        return {};
    }
    return fail("prefs set KEY INT | prefs settext KEY TEXT", "another form");
}

namespace {
// Gives a stored value as text whatever its type, so an integer 5 and a text "5" read the same. A
// missing key gives "absent", which a stored text could also spell.
std::string prefText(hv::Prefs& p, const std::string& key) {
    switch (p.typeOf(key)) {
        case hv::PrefType::None: return "absent";
        case hv::PrefType::Int: return std::to_string(p.GetInt(key));
        case hv::PrefType::Text: return p.GetString(key);
    }
    return "absent";
}
}  // namespace

StepResult ScenarioRunner::print(const Words& w) {
    if (w.size() == 3 && w[1] == "pref") {
        m_out << "pref " << w[2] << " = " << prefText(m_engine.prefs(), w[2]) << "\n";
        return {};
    }
    if (w.size() != 2) return fail("print PATH | print TYPE.FIELD | print pref KEY", "another form");
    // An object path is tried before the other meanings, so an object whose path reads like
    // TYPE.FIELD hides the field. The text and fill parts appear when the object has them.
    if (auto* o = find(w[1])) {
        auto p = o->transform().position();
        m_out << o->path() << ": " << (o->activeInHierarchy() ? "active" : "inactive") << " at (" << fmt(p.x)
              << ", " << fmt(p.y) << ", " << fmt(p.z) << ")";
        if (auto t = probe::text(*o)) m_out << " text " << quote(*t);
        if (auto f = probe::fill(*o)) m_out << " fill " << fmt(*f);
        m_out << "\n";
        return {};
    }
    // Every rigid body's pose, unless an object has that name.
    if (w[1] == "bodies" && m_engine.scene()) {
        for (const std::string& line : probe::bodyPoses(*m_engine.scene())) m_out << "body " << line << "\n";
        return {};
    }
    std::string type, field;
    if (splitMember(w[1], type, field)) {
        auto* c = m_engine.scene() ? m_engine.scene()->findComponentByTypeName(type) : nullptr;
        if (c) {
            hv::ReflectLookup lookup(field);
            c->reflect(lookup);
            // A component without that field falls through to the failure below, as does a missing
            // component, so a misspelt name is reported and not passed over in silence.
            if (lookup.m_read) {
                m_out << w[1] << " = " << hv::toText(lookup.m_read()) << "\n";
                return {};
            }
        }
    }
    return fail("an object or TYPE.FIELD " + w[1], "none");
}

// One form of "expect": its name, its usage line, how many words follow
// the name, and the check that runs once the count is right.
struct ScenarioRunner::Expectation {
    const char* name;
    const char* usage;
    // Counted without "expect" and the name itself, so a check may read w[2] up to w[1 + minArgs]
    // without testing the size again.
    std::size_t minArgs, maxArgs;
    StepResult (ScenarioRunner::*check)(const Words& w);
};

const ScenarioRunner::Expectation* ScenarioRunner::expectation(const std::string& name) {
    using R = ScenarioRunner;
    // Static, so the pointers handed out stay valid. Names that share a check, such as "log" and
    // "nolog", are told apart inside it by w[1].
    static const Expectation table[] = {
        {"active", "expect active PATH yes|no", 2, 2, &R::expectActive},
        {"interactable", "expect interactable PATH yes|no", 2, 2, &R::expectActive},
        {"text", "expect text PATH \"TEXT\"", 2, 2, &R::expectText},
        {"fill", "expect fill PATH VALUE [TOL]", 2, 3, &R::expectFill},
        {"field", "expect field TYPE.FIELD [OP] VALUE [TOL]", 2, 4, &R::expectField},
        {"pref", "expect pref KEY VALUE|absent", 2, 2, &R::expectPref},
        {"moved", "expect moved PATH OP DIST", 3, 3, &R::expectMoved},
        {"scene", "expect scene NAME", 1, 1, &R::expectScene},
        {"timescale", "expect timescale VALUE", 1, 1, &R::expectTimescale},
        {"log", "expect log|nolog \"TEXT\"", 1, 1, &R::expectLog},
        {"nolog", "expect log|nolog \"TEXT\"", 1, 1, &R::expectLog},
        {"event", "expect event|noevent NAME", 1, 1, &R::expectEvent},
        {"noevent", "expect event|noevent NAME", 1, 1, &R::expectEvent},
        {"count", "expect count TAG N", 2, 2, &R::expectCount},
        {"sky", "expect sky NAME", 1, 1, &R::expectSky},
        {"focus", "expect focus PATH", 1, 1, &R::expectFocus},
    };
    for (const Expectation& e : table)
        if (name == e.name) return &e;
    return nullptr;
}

StepResult ScenarioRunner::expect(const Words& w) {
    if (w.size() < 2) return fail("expect WHAT ...", "nothing");
    const Expectation* e = expectation(w[1]);
    if (!e) return fail("a known expectation", quote(w[1]));
    // "expect fill PATH 0.5 0.01" has five words and so three arguments, within the 2 to 3 that
    // the table gives for fill.
    std::size_t args = w.size() - 2;
    if (args < e->minArgs || args > e->maxArgs) return fail(e->usage, "another form");
    return (this->*e->check)(w);
}

// For use inside the checks, where w[1] is known to be in the table: the lookup is dereferenced
// without a null test.
StepResult ScenarioRunner::anotherForm(const Words& w) {
    return fail(expectation(w[1])->usage, "another form");
}

StepResult ScenarioRunner::expectActive(const Words& w) {
    const std::string& what = w[1];
    auto want = yesNo(w[3]);
    if (!want) return anotherForm(w);
    auto* o = find(w[2]);
    // A missing object counts as inactive and as not interactable, so "no" passes on it and "yes"
    // fails.
    if (!o) return *want ? fail(w[2] + " " + what, "no such object") : StepResult{};
    bool got;
    if (what == "active") {
        got = o->activeInHierarchy();
    } else {
        auto i = probe::interactable(*o);
        // An object that exists but has no control fails for "yes" and "no" alike, since neither
        // answer would mean anything.
        if (!i) return fail("a control at " + w[2], "none");
        got = *i;
    }
    if (got != *want) return fail(*want ? "yes" : "no", got ? "yes" : "no");
    return {};
}

StepResult ScenarioRunner::expectText(const Words& w) {
    auto* o = find(w[2]);
    if (!o) return fail("a text at " + w[2], "no such object");
    auto t = probe::text(*o);
    if (!t) return fail("a text at " + w[2], "none");
    if (*t != w[3]) return fail(quote(w[3]), quote(*t));
    return {};
}

StepResult ScenarioRunner::expectFill(const Words& w) {
    auto want = toFloat(w[3]);
    // The tolerance is 0.0001 unless a fifth word gives one; a malformed one fails the line and
    // does not fall back to the default.
    auto tol = w.size() == 5 ? toFloat(w[4]) : std::optional<float>(1e-4f);
    if (!want || !tol) return fail("numbers", "another form");
    auto* o = find(w[2]);
    if (!o) return fail("an image at " + w[2], "no such object");
    auto f = probe::fill(*o);
    if (!f) return fail("an image at " + w[2], "none");
    if (std::fabs(*f - *want) > *tol) return fail(fmt(*want), fmt(*f));
    return {};
}

StepResult ScenarioRunner::expectPref(const Words& w) {
    std::string got = prefText(m_engine.prefs(), w[2]);
    if (w[3] == "absent") {
        // Asks the store whether the key exists instead of comparing texts, so a stored text that
        // happens to be "absent" does not pass.
        if (m_engine.prefs().HasKey(w[2])) return fail("absent", got);
        return {};
    }
    // Compared as text: an integer 100 matches "100" but not "0100" or "100.0".
    if (got != w[3]) return fail(w[3], got);
    return {};
}

StepResult ScenarioRunner::expectMoved(const Words& w) {
    if (!isOp(w[3])) return anotherForm(w);
    auto it = m_marks.find(w[2]);
    if (it == m_marks.end()) return fail("a mark of " + w[2], "none");
    auto* o = find(w[2]);
    if (!o) return fail("an object " + w[2], "none");
    auto dist = toFloat(w[4]);
    if (!dist) return fail("a distance", quote(w[4]));
    // Straight-line distance between the marked and the present position, height included. An
    // object that drove a loop back to its mark has moved 0.
    float moved = hv::Vec3::distance(o->transform().position(), it->second);
    if (!compare(moved, w[3], *dist, 1e-4f)) return fail("moved " + w[3] + " " + w[4], fmt(moved));
    return {};
}

StepResult ScenarioRunner::expectScene(const Words& w) {
    auto* scene = m_engine.scene();
    // With no scene the name reads "none", so "expect scene none" passes then.
    std::string got = scene ? scene->name() : "none";
    if (got != w[2]) return fail(quote(w[2]), quote(got));
    return {};
}

StepResult ScenarioRunner::expectTimescale(const Words& w) {
    auto want = toFloat(w[2]);
    if (!want) return anotherForm(w);
    if (std::fabs(hv::Time::timeScale() - *want) > 1e-4f) return fail(w[2], fmt(hv::Time::timeScale()));
    return {};
}

StepResult ScenarioRunner::expectCount(const Words& w) {
    auto n = toInt(w[3]);
    if (!n) return anotherForm(w);
    auto* scene = m_engine.scene();
    // Without a scene the count is 0, so expecting 0 passes.
    int got = scene ? int(scene->findAllWithTag(w[2]).size()) : 0;
    if (got != *n) return fail(w[3], std::to_string(got));
    return {};
}

StepResult ScenarioRunner::expectSky(const Words& w) {
    auto* scene = m_engine.scene();
    std::string got = scene ? probe::skyName(*scene) : "none";
    if (got != w[2]) return fail(quote(w[2]), quote(got));
    return {};
}

StepResult ScenarioRunner::expectFocus(const Words& w) {
    auto* scene = m_engine.scene();
    auto* o = find(w[2]);
    if (!o) return fail("an object " + w[2], "none");
    std::string got = scene ? probe::focusPath(*scene) : std::string();
    // Compares with the found object's own path(), not with the word in the script.
    if (got != o->path()) return fail("the focus on " + o->path(), got.empty() ? "no focus" : got);
    return {};
}

StepResult ScenarioRunner::expectField(const Words& w) {
    std::string type, field;
    if (!splitMember(w[2], type, field)) return anotherForm(w);
    std::size_t i = 3;
    std::string op = "=";
    // An operator is recognised when a value can still follow it. In "expect field T.f >= 0.5
    // 0.01" the op is ">=", the value 0.5 and the tolerance 0.01; in "expect field T.f =" the "="
    // is itself the value, compared for equality.
    if (isOp(w[i]) && w.size() >= 5) op = w[i++];
    const std::string& wantText = w[i++];
    std::optional<float> tol = 1e-4f;
    if (i < w.size()) tol = toFloat(w[i]);
    if (!tol) return fail("a tolerance", quote(w.back()));

    auto* c = m_engine.scene() ? m_engine.scene()->findComponentByTypeName(type) : nullptr;
    if (!c) return fail("an active " + type, "none");
    hv::ReflectLookup lookup(field);
    c->reflect(lookup);
    if (!lookup.m_read) return fail("a field " + field + " of " + type, "none");
    hv::FieldValue got = lookup.m_read();
    // The type of the field decides how the wanted word is read, not the other way round: a text
    // field holding "1.0" does not match "1".
    if (auto* s = std::get_if<std::string>(&got)) {
        if (op != "=") return fail("= for a text field", op);
        if (*s != wantText) return fail(quote(wantText), quote(*s));
        return {};
    }
    if (auto* b = std::get_if<bool>(&got)) {
        // The word may be any form yesNo() knows, so "on" matches a true field. Order has no
        // meaning for a bool, hence "=" alone is accepted.
        auto want = yesNo(wantText);
        if (!want || op != "=") return fail("true or false", wantText);
        if (*b != *want) return fail(wantText, *b ? "true" : "false");
        return {};
    }
    auto want = toFloat(wantText);
    if (!want) return fail("a number", quote(wantText));
    float value = std::holds_alternative<int>(got) ? float(std::get<int>(got)) : std::get<float>(got);
    // Integers are compared exactly, whatever tolerance applies to floats: a field of 3 does not
    // equal 3.00005, though a float field of 3 would.
    float useTol = std::holds_alternative<int>(got) ? 0.f : *tol;
    if (!compare(value, op, *want, useTol)) return fail(op + " " + wantText, hv::toText(got));
    return {};
}

StepResult ScenarioRunner::expectLog(const Words& w) {
    bool want = w[1] == "log";
    auto lines = hv::Log::since(m_logCursor);
    for (const auto& l : lines) {
        if (l.text.find(w[2]) == std::string::npos) continue;
        if (!want) return fail("no log line containing " + quote(w[2]), quote(l.text));
        // A match moves the cursor just past that line, so successive "expect log" lines must find
        // their texts in order. After lines A and B, expecting B and then A fails. "nolog" and
        // failed searches leave the cursor where it was.
        m_logCursor = l.seq + 1;
        return {};
    }
    if (want) return fail("a log line containing " + quote(w[2]), "none");
    return {};
}

// Works through events as expectLog() does through log lines, with its own cursor, but the name
// must match as a whole and not as a part.
StepResult ScenarioRunner::expectEvent(const Words& w) {
    bool want = w[1] == "event";
    auto all = probe::events();
    for (std::size_t i = m_eventCursor; i < all.size(); ++i) {
        if (all[i].name != w[2]) continue;
        if (!want) return fail("no event " + w[2], w[2] + (all[i].params.empty() ? "" : " " + all[i].params));
        m_eventCursor = i + 1;
        return {};
    }
    if (want) {
        // Lists up to six events from the cursor on, which shows what came instead of the expected
        // one without flooding the report.
        std::string seen;
        for (std::size_t i = m_eventCursor; i < all.size() && i < m_eventCursor + 6; ++i)
            seen += (seen.empty() ? "" : ", ") + all[i].name;
        return fail("an event " + w[2], seen.empty() ? "no further events" : seen);
    }
    return {};
}

StepResult ScenarioRunner::teleport(const Words& w) {
    if (w.size() != 5 && w.size() != 6) return fail("teleport PATH X Y Z [YAW]", "another form");
    auto x = toFloat(w[2]), y = toFloat(w[3]), z = toFloat(w[4]);
    // Stays empty when no sixth word is given, and is passed on that way, so that a missing yaw
    // differs from a yaw of 0.
    std::optional<float> yaw;
    if (w.size() == 6) {
        yaw = toFloat(w[5]);
        if (!yaw) return fail("a yaw in degrees", quote(w[5]));
    }
    if (!x || !y || !z) return fail("numbers", "another form");
    auto* o = find(w[1]);
    if (!o) return fail("an object " + w[1], "none");
    // No frame is run here, so the next line sees the scene before the engine has stepped with the
    // new pose.
    return probe::teleport(*m_engine.scene(), *o, {*x, *y, *z}, yaw);
}

StepResult ScenarioRunner::drive(const Words& w) {
    const auto bad = [&] {
        return fail("drive THROTTLE STEER SECS [stick] with values in -1..1", "another form");
    };
    // "stick": the steering comes as a stick or wheel gives it (not eased).
    const bool stick = w.size() == 5 && w[4] == "stick";
    if (w.size() != 4 && !stick) return bad();
    // A word that is no number becomes NaN, which lets the single range test below refuse bad
    // words and bad values together.
    const float t = toFloat(w[1]).value_or(NAN), s = toFloat(w[2]).value_or(NAN),
                secs = toFloat(w[3]).value_or(NAN);
    // Written so that NaN fails every test.
    if (!(t >= -1 && t <= 1 && s >= -1 && s <= 1 && secs >= 0 && secs <= kMaxCommandSeconds)) return bad();
    auto* scene = m_engine.scene();
    if (!scene) return fail("a loaded scene", "none");
    if (auto r = probe::setDriving(*scene, t, s, stick)) return r;
    // Rounded to frames as in "wait": the controls are set once before these frames and released
    // after them.
    frames(int(std::ceil(secs / m_engine.fixedFrameTime() - 1e-4)));
    // The scene is fetched again because the frames may have replaced or dropped it, which would
    // leave the earlier pointer dangling.
    if (m_engine.scene()) probe::releaseDriving(*m_engine.scene());
    return {};
}

StepResult ScenarioRunner::autopilot(const Words& w) {
    std::optional<float> secs = 600.f;
    // A word that is no number empties secs, and the next test turns that into the usage message.
    // Without a word the limit is 600 s.
    if (w.size() == 2) secs = toFloat(w[1]);
    if (!secs || *secs < 0 || *secs > kMaxCommandSeconds || w.size() > 2)
        return fail("autopilot [SECONDS] (0 to 3600)", "another form");
    auto* scene = m_engine.scene();
    if (!scene) return fail("a loaded scene", "none");
    if (auto r = probe::startAutopilot(*scene)) return r;
    int maxFrames = int(std::ceil(*secs / m_engine.fixedFrameTime()));
    // A scene that has gone counts as done, so the loop ends at once instead of running to the
    // time limit. The scene is asked for anew in each test, since a frame can change it.
    bool done =
        runUntil([&] { return !m_engine.scene() || probe::autopilotDone(*m_engine.scene()); }, maxFrames);
    // Read before the autopilot is stopped. A scene that has gone gives "no scene", which fails
    // below because it is not "completed".
    std::string outcome = m_engine.scene() ? probe::autopilotOutcome(*m_engine.scene()) : "no scene";
    if (m_engine.scene()) probe::stopAutopilot(*m_engine.scene());
    // With a time limit the bot may simply stop driving; without one it must
    // reach the goal.
    if (w.size() == 1 && !done) return fail("the goal reached", "not within " + fmt(*secs) + " s");
    // When the pilot has finished, its outcome must be "completed". With a time limit an empty
    // outcome passes as well, and so does running out of time, since done is false then:
    // "autopilot 30" may end in mid-route, but a finished run with a failure outcome still fails.
    if (done && outcome != "completed" && !(w.size() == 2 && outcome.empty()))
        return fail("the run completed", outcome.empty() ? std::string("no outcome") : outcome);
    return {};
}

StepResult ScenarioRunner::ads(const Words& w) {
    if (w.size() != 3)
        return fail("ads UNIT ready|empty | ads finish completed|skipped|failed", "another form");
    // "finish" is taken as the command before unit names are considered, so a unit of that name
    // could not be set from a script.
    if (w[1] == "finish") return probe::adsFinish(w[2]);
    return probe::adsUnit(w[1], w[2]);
}

StepResult ScenarioRunner::screenshot(const Words& w) {
    if (w.size() != 2) return fail("screenshot FILE.png", "another form");
    return probe::screenshot(w[1]);
}
