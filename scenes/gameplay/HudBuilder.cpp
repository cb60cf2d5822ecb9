#include "scenes/gameplay/HudBuilder.h"

#include <string_view>
#include <vector>

#include "camera/CommonOnScreenControl.h"
#include "camera/adInterMenu.h"
#include "camera/shake.h"
#include "platform/core/Scene.h"
#include "platform/packages/Minimap.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiArrow.h"
#include "platform/ui/UiDial.h"
#include "platform/ui/UiIcon.h"
#include "platform/ui/UiPanel.h"
#include "platform/vehicle/OnScreenDrivingInput.h"
#include "platform/vehicle/Speedometer.h"
#include "platform/vehicle/TouchControls.h"
#include "play/GUIManager.h"
#include "play/GameManager.h"
#include "play/GoalArrow.h"
#include "play/RunClock.h"
#include "play/RunSelection.h"
#include "scenes/gameplay/BuildContext.h"
#include "world/Fuel.h"

namespace {

struct Caption {
    const char* op;  // the GameManager operation, and the button's name
    const char* caption;
};

// The panels shown with the banner keep below its strip at the top middle
// (a 300 x 250 rectangle): their box sits in the lower part of the screen.
constexpr hv::Vec2 kResultBox{760, 340};
constexpr hv::Vec2 kResultAt{0, 110};
constexpr float kTitleY = kResultAt.y - 135, kRowY = kResultAt.y, kSecondRowY = kResultAt.y + 80;

// The icon and tone of a result panel's button, by the operation it calls.
struct Look {
    const char* op;
    hv::Glyph glyph;
    uistyle::Tone tone;
};
constexpr Look kLooks[] = {
    {"Resume", hv::Glyph::Play, uistyle::Tone::Primary},
    {"Replay", hv::Glyph::Replay, uistyle::Tone::Primary},
    {"Home", hv::Glyph::Home, uistyle::Tone::Secondary},
    {"NextLevel", hv::Glyph::Next, uistyle::Tone::Primary},
    {"NextLevel8", hv::Glyph::Truck, uistyle::Tone::Primary},
    {"Reward_Double_Coins", hv::Glyph::Video, uistyle::Tone::Video},
    {"RewardNightMode", hv::Glyph::Video, uistyle::Tone::Video},
    {"OtherGame1", hv::Glyph::Store, uistyle::Tone::Secondary},
    {"OtherGame2", hv::Glyph::Store, uistyle::Tone::Secondary},
    {"OtherGame3", hv::Glyph::Store, uistyle::Tone::Secondary},
    {"OnClick_DayMode", hv::Glyph::Sun, uistyle::Tone::Primary},
    {"OnClick_NightMode", hv::Glyph::Moon, uistyle::Tone::Secondary},
    {"Skip_Night_Mode", hv::Glyph::Next, uistyle::Tone::Secondary},
};

void dress(BuildContext& b, hv::Button& button, const char* op) {
    for (const Look& l : kLooks) {
        if (std::string_view(l.op) != op) continue;
        if (l.tone != uistyle::Tone::Primary) {
            uistyle::button(*button.gameObject().getComponent<hv::Image>(), l.tone);
            if (auto* label = button.gameObject().find("label"))
                uistyle::caption(*label->getComponent<hv::Text>(), l.tone);
        }
        uistyle::withIcon(b.scene, button.gameObject(), l.glyph);
        return;
    }
}

// A row of buttons of `target` centred `y` pixels below the middle of the
// screen; returns them left to right.
std::vector<hv::Button*> buttonRow(BuildContext& b, hv::GameObject& panel, float y,
                                   std::initializer_list<Caption> buttons, hv::Component* target = nullptr,
                                   float width = 200) {
    float gap = 20;
    float total = float(buttons.size()) * width + float(buttons.size() - 1) * gap;
    float x = -total * 0.5f + width * 0.5f;
    std::vector<hv::Button*> out;
    for (const Caption& c : buttons) {
        out.push_back(&b.ui.button(panel, c.op, c.caption, UiKit::kCentre, {x, y}, target ? *target : b.gm,
                                   {width, 60}));
        dress(b, *out.back(), c.op);
        x += width + gap;
    }
    return out;
}

hv::GameObject& resultPanel(BuildContext& b, hv::GameObject& canvas, const char* name,
                            const std::string& text) {
    hv::GameObject& p = b.ui.panel(canvas, name, kResultBox, false, UiKit::kPanelColour, kResultAt);
    // Room for a title of two lines.
    b.ui.label(p, "title", text, UiKit::kCentre, {0, kTitleY}, {700, 70}, 30);
    return p;
}

// The fuel pump beside the gauge, drawn by code in the gauge's gold.
void pumpIcon(UiKit& ui, hv::GameObject& parent, hv::Vec2 at, float size) {
    hv::GameObject& icon = ui.rect(parent, "pumpIcon", UiKit::kTopLeft, at, {size, size});
    icon.addComponent<hv::UiIcon>(hv::Glyph::Fuel, uistyle::kGold);
}

// The speed in km/h, bottom centre between the steering and the pedals: a
// dial whose band fills to the truck's top speed round the number and its
// unit.
void speedometer(BuildContext& b, hv::GameObject& c) {
    UiKit& ui = b.ui;
    auto& box = ui.image(c, "speedometer", UiKit::kBottom, {0, -84}, {156, 156}, {0.06f, 0.07f, 0.1f, 0.66f});
    uistyle::roundButton(box);
    auto& meter = box.gameObject().addComponent<hv::Speedometer>();
    meter.reading = &ui.label(box.gameObject(), "reading", "0", UiKit::kCentre, {0, -4}, {120, 56}, 46);
    meter.reading->setLetterCase(hv::LetterCase::AsWritten);
    meter.reading->setShadow({0, 0, 0, 0}, 0);
    ui.label(box.gameObject(), "unit", "km/h", UiKit::kCentre, {0, 36}, {100, 24}, 18)
        .setColor(uistyle::kMutedText);
    auto& bar =
        ui.image(box.gameObject(), "bar", UiKit::kCentre, {0, 0}, {144, 144}, {0.35f, 0.88f, 0.5f, 1});
    bar.setFillMethod(hv::FillMethod::Arc);
    hv::ImageStyle band;
    band.band = 0.13f;
    bar.setStyle(band);
    bar.setFillAmount(0);
    meter.bar = &bar;
}

// A small dialog over a result panel: a message, its buttons and a close.
hv::GameObject& noteDialog(BuildContext& b, hv::GameObject& canvas, const char* name, const std::string& text,
                           hv::Color colour) {
    hv::GameObject& d = b.ui.panel(canvas, name, {640, 300}, false, colour, kResultAt);
    b.ui.label(d, "text", text, UiKit::kCentre, {0, kResultAt.y - 70}, {580, 100}, 24);
    return d;
}

// A button that hides `dialog`: the way out of a dialog that has none of
// its own.
hv::Button& closeButton(BuildContext& b, hv::GameObject& dialog, hv::Vec2 at) {
    hv::GameObject* d = &dialog;
    return b.ui.button(dialog, "close", "Close", UiKit::kCentre, at, [d] { d->setActive(false); }, {200, 60});
}

// What the driving canvas shows of the run: the fuel gauge (its fill is the
// tank) behind its pump, the speed, the time-trial clock, the minimap's
// frame and the goal arrow.
void runGauges(BuildContext& b, hv::GameObject& c) {
    GameManager& gm = b.gm;
    UiKit& ui = b.ui;
    uistyle::roundButton(ui.image(c, "fuelFrame", UiKit::kTopLeft, {170, 56}, {260, 34}, {}));
    pumpIcon(ui, c, {57, 56}, 28);
    auto& gauge = ui.image(c, "_fuel", UiKit::kTopLeft, {184, 56}, {222, 22}, uistyle::kGold);
    gauge.setFillMethod(hv::FillMethod::Horizontal);
    hv::ImageStyle pill;
    pill.radius = 11;
    pill.shade = 0.3f;
    pill.gloss = 0.6f;
    gauge.setStyle(pill);
    gm._fuel = &gauge.gameObject().addComponent<Fuel>();

    speedometer(b, c);

    auto& clock = ui.label(c, "tym", "05:00", UiKit::kTop, {0, 40}, {200, 50}, 36);
    clock.gameObject().setActive(false);
    gm.tym = &clock.gameObject();

    hv::GameObject& minimap = ui.rect(c, "minimaps", UiKit::kTopLeft, {120, 186}, {200, 200});
    // The map's ground, rounded: the minimap draws its rim over it.
    auto& frame = minimap.addComponent<hv::Image>(hv::Color{0.16f, 0.26f, 0.18f, 0.8f});
    hv::ImageStyle ground;
    ground.radius = 18;
    ground.shade = 0.35f;
    ground.shadow = 4;
    frame.setStyle(ground);
    gm.minimaps = &minimap;
    if (auto* map = gm.MinimapObj ? gm.MinimapObj->getComponent<hv::Minimap>() : nullptr)
        map->view = &minimap;

    // The goal arrow under the clock: it turns toward the goal, with the
    // distance under it.
    hv::GameObject& arrow = ui.rect(c, "arrowoff", UiKit::kTop, {0, 102}, {64, 64});
    arrow.addComponent<hv::UiArrow>();
    arrow.addComponent<GoalArrow>().distance =
        &ui.label(arrow, "distance", "", UiKit::kBottom, {0, 14}, {120, 26}, 20);
    arrow.setActive(false);
    gm.arrowoff = &arrow;
}

// The buttons along the right edge: pause, horn, beep, the engine toggle and
// the camera switch (a scroll bar used as a two-position switch).
void sideButtons(BuildContext& b, hv::GameObject& c) {
    GameManager& gm = b.gm;
    UiKit& ui = b.ui;
    hv::GameObject& sw = ui.rect(c, "scrol", UiKit::kTopRight, {-230, 40}, {120, 30});
    auto& track = sw.addComponent<hv::Image>();
    uistyle::roundButton(track);
    track.setRaycastTarget(true);
    auto& bar = sw.addComponent<hv::Scrollbar>();
    bar.setSize(0.5f);
    gm.scrol = &bar;
    uistyle::icon(b.scene, sw, hv::Glyph::Camera, {-82, 0}, 30);

    ui.iconButton(c, "Paused", hv::Glyph::Pause, UiKit::kTopRight, {-60, 40}, gm, {70, 60});
    ui.iconButton(c, "hornplay", hv::Glyph::Horn, UiKit::kBottomRight, {-90, -200}, gm, {140, 60});
    ui.iconButton(c, "soundplay", hv::Glyph::Beep, UiKit::kBottomRight, {-90, -270}, gm, {140, 50});
    ui.iconButton(c, "startengineanim", hv::Glyph::Engine, UiKit::kBottomRight, {-90, -340}, gm, {140, 50});
    // The engine's lamp, lit while its start runs.
    hv::GameObject& engineImage = ui.rect(c, "startengineimage", UiKit::kBottomRight, {-240, -340}, {60, 60});
    engineImage.addComponent<hv::UiIcon>(hv::Glyph::Engine, hv::Color{1, 0.45f, 0.12f, 1});
    engineImage.setActive(false);
    gm.startengineimage = &engineImage;
}

// A panel of buttons that a toggle button opens and closes: the music
// player and the weather presets.
hv::GameObject& popUp(BuildContext& b, hv::GameObject& c, const char* name, hv::Vec2 anchor, hv::Vec2 at,
                      hv::Vec2 size, float opacity) {
    hv::GameObject& panel = b.ui.rect(c, name, anchor, at, size);
    auto& bg = panel.addComponent<hv::Image>(hv::Color{0.08f, 0.1f, 0.14f, opacity});
    bg.setRaycastTarget(true);
    uistyle::panel(bg);
    panel.setActive(false);
    return panel;
}

void musicAndWeather(BuildContext& b, hv::GameObject& c) {
    GameManager& gm = b.gm;
    UiKit& ui = b.ui;
    ui.iconButton(c, "musicplayer_on", hv::Glyph::Music, UiKit::kTopRight, {-80, 110}, gm, {140, 50});
    hv::GameObject& music = popUp(b, c, "music_", UiKit::kTopRight, {-260, 180}, {460, 70}, 0.85f);
    struct Player {
        const char* op;
        hv::Glyph glyph;
    };
    const Player player[] = {{"previusplay", hv::Glyph::Previous},
                             {"playmusic", hv::Glyph::Play},
                             {"stopmusic", hv::Glyph::Stop},
                             {"nextplay", hv::Glyph::Next}};
    for (int i = 0; i < 4; ++i)
        ui.iconButton(music, player[i].op, player[i].glyph, UiKit::kCentre, {-165.f + 110.f * float(i), 0},
                      gm, {100, 50});
    gm.music_ = &music;

    ui.iconButton(c, "modeselection_on", hv::Glyph::Weather, UiKit::kTopRight, {-80, 250}, gm, {140, 50});
    hv::GameObject& presets = popUp(b, c, "mode_", UiKit::kCentre, {0, 0}, {560, 300}, 0.9f);
    const Caption weather[] = {{"day_sunny", "Day"},         {"day_rain", "Day rain"},
                               {"day_snow", "Day snow"},     {"night_normal", "Night"},
                               {"night_rain", "Night rain"}, {"night_snow", "Night snow"},
                               {"daymode_on", "Day light"},  {"nightmode_on", "Night light"}};
    const hv::Glyph looks[] = {hv::Glyph::Sun,  hv::Glyph::Rain, hv::Glyph::Snow, hv::Glyph::Moon,
                               hv::Glyph::Rain, hv::Glyph::Snow, hv::Glyph::Sun,  hv::Glyph::Moon};
    for (int i = 0; i < 8; ++i) {
        float x = -195.f + 130.f * float(i % 4), y = i < 4 ? -50.f : 50.f;
        auto& preset =
            ui.button(presets, weather[i].op, weather[i].caption, UiKit::kCentre, {x, y}, gm, {120, 60});
        uistyle::iconAbove(b.scene, preset.gameObject(), looks[i]);
    }
    gm.mode_ = &presets;
}

// The vehicle package's on-screen driving controls: the chosen scheme's
// steering bottom left, the pedals bottom right (every scheme has them).
class TouchPads {
public:
    TouchPads(BuildContext& b, hv::GameObject& c) : m_ui(b.ui), m_scene(b.scene) {
        hv::GameObject& controls =
            m_ui.rect(c, "CommonOnScreenControl", UiKit::kBottomLeft, {200, -120}, {360, 200});
        controls.addComponent<CommonOnScreenControl>();
        // The pointer's reading first, so the input written the same frame has it.
        m_pointer = &controls.addComponent<hv::TouchControls>();
        m_touch = &controls.addComponent<hv::OnScreenDrivingInput>();
        m_touch->chosenScheme = [] { return RunSelection::read().control; };
        m_pointer->input = m_touch;
        steering(controls);
        pedals(c);
    }

private:
    using Control = hv::OnScreenDrivingInput::Control;

    void pad(hv::GameObject& parent, const char* name, hv::Glyph glyph, hv::Vec2 at, hv::Vec2 size,
             hv::Color colour, Control control) {
        auto& img = m_ui.image(parent, name, UiKit::kCentre, at, size, colour);
        img.setRaycastTarget(true);
        hv::ImageStyle s;
        s.radius = 26;
        s.shade = 0.35f;
        s.gloss = 0.25f;
        s.outline = 2;
        s.outlineColor = {1, 1, 1, 0.28f};
        img.setStyle(s);
        uistyle::icon(m_scene, img.gameObject(), glyph, {0, 0}, std::min(size.x, size.y) * 0.46f,
                      {1, 1, 1, 0.92f});
        m_pointer->pads.push_back({&img.gameObject(), control});
    }

    void steering(hv::GameObject& controls) {
        const hv::Color colour{0.1f, 0.12f, 0.16f, 0.55f};
        hv::GameObject& arrows = m_ui.rect(controls, "arrowControls", UiKit::kCentre, {0, 0}, {360, 200});
        pad(arrows, "steerLeft", hv::Glyph::Left, {-90, 10}, {150, 150}, colour, Control::Left);
        pad(arrows, "steerRight", hv::Glyph::Right, {90, 10}, {150, 150}, colour, Control::Right);
        m_touch->arrowControls = &arrows;

        hv::GameObject& wheel = m_ui.rect(controls, "wheelControls", UiKit::kCentre, {0, -10}, {200, 200});
        wheel.addComponent<hv::Image>(hv::Color{0, 0, 0, 0}).setRaycastTarget(true);
        wheel.addComponent<hv::UiDial>();
        m_touch->wheelControls = m_pointer->wheel = &wheel;
        // The arrows show until the scheme chosen is put up on the first frame.
        wheel.setActive(false);

        hv::GameObject& tilt = m_ui.rect(controls, "tiltControls", UiKit::kCentre, {0, 0}, {360, 200});
        hv::GameObject& gauge = m_ui.rect(tilt, "tiltGauge", UiKit::kCentre, {0, -10}, {130, 130});
        m_pointer->tiltGauge = &gauge.addComponent<hv::UiDial>();
        m_pointer->tiltGauge->color = {0.92f, 0.92f, 0.95f, 0.6f};
        m_ui.label(tilt, "label", "tilt", UiKit::kCentre, {0, 78}, {200, 30}, 20);
        m_touch->tiltControls = &tilt;
        tilt.setActive(false);
    }

    void pedals(hv::GameObject& c) {
        hv::GameObject& p = m_ui.rect(c, "pedals", UiKit::kBottomRight, {-250, -80}, {300, 130});
        pad(p, "brakePedal", hv::Glyph::Down, {-75, 0}, {130, 120}, {0.62f, 0.14f, 0.1f, 0.62f},
            Control::Brake);
        pad(p, "gasPedal", hv::Glyph::Up, {75, 0}, {130, 120}, {0.14f, 0.52f, 0.2f, 0.62f},
            Control::Accelerate);
    }

    UiKit& m_ui;
    hv::Scene& m_scene;
    hv::TouchControls* m_pointer = nullptr;
    hv::OnScreenDrivingInput* m_touch = nullptr;
};

void drivingCanvas(BuildContext& b) {
    hv::GameObject& c = b.ui.canvas("Canvas1", 0, false);
    b.gm.Canvas1 = &c;
    runGauges(b, c);
    sideButtons(b, c);
    musicAndWeather(b, c);
    TouchPads(b, c);
}

void openingCanvases(BuildContext& b) {
    GameManager& gm = b.gm;
    UiKit& ui = b.ui;

    hv::GameObject& brief = ui.canvas("Canvas2", 5, false);
    hv::GameObject& briefPanel = ui.panel(brief, "briefing", {760, 360}, true);
    ui.label(briefPanel, "text", b.config.texts.briefing, UiKit::kCentre, {0, -50}, {700, 180}, 26);
    UiKit::focus(briefPanel, &ui.button(briefPanel, "canvason", "Start", UiKit::kCentre, {0, 120}, gm));
    gm.Canvas2 = &brief;

    hv::GameObject& tutorial = ui.canvas("Tutorial_FreeMode", 5, false);
    hv::GameObject& tutorialPanel = ui.panel(tutorial, "tutorial", {760, 360}, true);
    ui.label(tutorialPanel, "text", b.config.texts.tutorial, UiKit::kCentre, {0, -50}, {700, 180}, 26);
    UiKit::focus(tutorialPanel, &ui.button(tutorialPanel, "canvason", "Drive", UiKit::kCentre, {0, 120}, gm));
    gm.Tutorial_FreeMode = &tutorial;

    // The opening can be watched or skipped: Enter skips it too, and the
    // view stays open to the pointer.
    hv::GameObject& skip = ui.canvas("cutbtn", 6, false);
    UiKit::focus(skip, &ui.button(skip, "cutscenoff", "Skip", UiKit::kBottomRight, {-120, -60}, gm)).modal =
        false;
    gm.cutbtn = &skip;

    hv::GameObject& panels = ui.canvas("instructions", 7, true);
    for (int i = 0; i < GameManager::kLevels; ++i) {
        hv::GameObject& p = ui.panel(panels, "instruction[" + std::to_string(i) + "]", {760, 360}, false);
        std::string text = b.career[std::size_t(i)].instruction;
        if (text.empty()) text = "Level " + std::to_string(i + 1) + ": bring the load to the green marker.";
        ui.label(p, "text", text, UiKit::kCentre, {0, -50}, {700, 180}, 26);
        UiKit::focus(p, &ui.button(p, "instructionfalse", "Go", UiKit::kCentre, {0, 120}, gm));
        gm.instruction.push_back(&p);
    }
}

// The run's time and the level's best under the completion title, and a
// gold ribbon over the panel's top edge when the run set a new best.
void runTimes(BuildContext& b, hv::GameObject& panel) {
    RunClock* clock = b.gm.runClock;
    if (!clock) return;
    UiKit& ui = b.ui;
    const hv::Color gold{1.0f, 0.78f, 0.22f, 1};
    const float y = kTitleY + 50;
    clock->runTime = &ui.label(panel, "runTime", "", UiKit::kCentre, {-150, y}, {300, 36}, 26);
    clock->bestTime = &ui.label(panel, "bestTime", "", UiKit::kCentre, {150, y}, {300, 36}, 26);
    b.gm.timeLeftLine = &ui.label(panel, "timeLeftLine", "", UiKit::kCentre, {0, y + 35}, {600, 30}, 24);
    clock->bestTime->setColor(gold);
    // Drawn in capitals like the panel's title above them.
    for (hv::Text* line : {clock->runTime, clock->bestTime, b.gm.timeLeftLine})
        line->setLetterCase(hv::LetterCase::Upper);
    // Over the box's top edge, to the right: clear of the title below it and
    // of the banner's strip above.
    hv::Image& ribbon =
        ui.image(panel, "newBest", UiKit::kCentre,
                 {kResultBox.x * 0.5f - 140, kResultAt.y - kResultBox.y * 0.5f - 14}, {200, 44}, gold);
    uistyle::chip(ribbon, gold);
    auto& best = ui.label(ribbon.gameObject(), "label", "New best", UiKit::kCentre, {0, 0}, {200, 44}, 26);
    uistyle::caption(best, uistyle::Tone::Primary);
    uistyle::withIcon(b.scene, ribbon.gameObject(), hv::Glyph::Trophy);
    ribbon.gameObject().setActive(false);
    clock->newBest = &ribbon.gameObject();
}

// Pause and game over.
void stopPanels(BuildContext& b, hv::GameObject& c) {
    GameManager& gm = b.gm;
    const auto& t = b.config.texts;
    hv::GameObject& pause = resultPanel(b, c, "gamePausedPanel", t.paused);
    auto play = buttonRow(b, pause, kRowY, {{"Resume", "Resume"}, {"Replay", "Replay"}, {"Home", "Home"}});
    buttonRow(b, pause, kSecondRowY,
              {{"OtherGame1", "More games 1"},
               {"OtherGame2", "More games 2"},
               {"OtherGame3", "More games 3"}});
    // The back key resumes, as the pause key does.
    UiKit::focus(pause, play[0], play[0]);
    gm.gamePausedPanel = &pause;

    hv::GameObject& over = resultPanel(b, c, "gameOverPanel", t.gameOver);
    gm.failureReason =
        &b.ui.label(over, "failureReason", "", UiKit::kCentre, {0, kTitleY + 55}, {640, 44}, 28);
    gm.failureReason->setColor({1.f, 0.72f, 0.45f, 1});
    auto again = buttonRow(b, over, kRowY, {{"Replay", "Replay"}, {"Home", "Home"}});
    hv::GameObject& levels = b.ui.rect(over, "GUIManager", UiKit::kCentre, {0, kSecondRowY}, {200, 60});
    auto& list = levels.addComponent<GUIManager>();
    b.ui.button(levels, "NextLevel", "Levels", UiKit::kCentre, {0, 0}, list, {200, 60});
    UiKit::focus(over, again[0]);
    gm.gameOverPanel = &over;
}

// Level complete, the doubled reward and the bigger truck's offer.
void completionPanels(BuildContext& b, hv::GameObject& c) {
    GameManager& gm = b.gm;
    const auto& t = b.config.texts;
    hv::GameObject& done = resultPanel(b, c, "levelCompletePanel", t.levelComplete);
    auto next = buttonRow(b, done, kRowY, {{"NextLevel", "Next"}, {"Replay", "Replay"}, {"Home", "Home"}});
    buttonRow(b, done, kSecondRowY, {{"Reward_Double_Coins", "x2 coins (video)"}}, nullptr, 300);
    UiKit::focus(done, next[0]);
    gm.levelCompletePanel = &done;
    runTimes(b, done);

    hv::GameObject& doubled = resultPanel(b, c, "rewardAchievedPanel", t.rewardAchieved);
    UiKit::focus(doubled, buttonRow(b, doubled, kRowY + 40, {{"NextLevel", "Next"}, {"Home", "Home"}})[0]);
    gm.rewardAchievedPanel = &doubled;

    hv::GameObject& upgrade = resultPanel(b, c, "euroTruck_Upgrade_Panel", t.upgrade);
    UiKit::focus(upgrade, buttonRow(b, upgrade, kRowY + 40, {{"NextLevel8", "Garage"}, {"Home", "Home"}})[0]);
    gm.euroTruck_Upgrade_Panel = &upgrade;
}

// The day/night choice for the next run, with the night's warning and
// granted notice over the choice they answer.
void nightPanels(BuildContext& b, hv::GameObject& c) {
    GameManager& gm = b.gm;
    const auto& t = b.config.texts;
    hv::GameObject& choice = resultPanel(b, c, "nightModePanel", t.nightChoice);
    UiKit::focus(choice, buttonRow(b, choice, kRowY + 40,
                                   {{"OnClick_DayMode", "Day"},
                                    {"OnClick_NightMode", "Night"},
                                    {"Skip_Night_Mode", "Skip"}})[0]);
    gm.nightModePanel = &choice;

    const float row = kResultAt.y + 70;
    hv::GameObject& warning =
        noteDialog(b, c, "NightModeWarningDlg", t.nightWarning, {0.22f, 0.08f, 0.07f, 1});
    hv::Button* video = buttonRow(b, warning, row, {{"RewardNightMode", "Watch video"}}, nullptr, 220)[0];
    video->gameObject().getComponent<hv::RectTransform>()->setAnchoredPosition({-120, row});
    UiKit::focus(warning, video, &closeButton(b, warning, {120, row}));
    gm.NightModeWarningDlg = &warning;

    hv::GameObject& achieved = noteDialog(b, c, "achievedNightMode", t.nightAchieved, {0.07f, 0.2f, 0.1f, 1});
    hv::Button* night =
        buttonRow(b, achieved, row, {{"OnClick_NightMode", "Play at night"}}, nullptr, 220)[0];
    night->gameObject().getComponent<hv::RectTransform>()->setAnchoredPosition({-120, row});
    UiKit::focus(achieved, night, &closeButton(b, achieved, {120, row}));
    gm.achievedNightMode = &achieved;
}

void resultPanels(BuildContext& b) {
    hv::GameObject& c = b.ui.canvas("panels", HudBuilder::kResultPanelsOrder, true);
    c.addComponent<adInterMenu>();
    stopPanels(b, c);
    completionPanels(b, c);
    nightPanels(b, c);
}

void flash(BuildContext& b) {
    hv::GameObject& c = b.ui.canvas("flash", 20, true);
    hv::GameObject& grp = b.ui.rect(c, "grp", UiKit::kCentre, {0, 0}, {1280, 720});
    grp.getComponent<hv::RectTransform>()->stretch();
    grp.addComponent<hv::Image>(hv::Color{1, 0.2f, 0.1f, 0.5f});
    auto& group = grp.addComponent<hv::CanvasGroup>(0.f);
    group.setBlocksRaycasts(false);
    group.setInteractable(false);
    if (b.cameraShake) b.cameraShake->grp = &group;
}

}  // namespace

void HudBuilder::build(BuildContext& b) {
    b.scene.createObject("EventSystem").addComponent<hv::EventSystem>();
    drivingCanvas(b);
    openingCanvases(b);
    resultPanels(b);
    flash(b);
}
