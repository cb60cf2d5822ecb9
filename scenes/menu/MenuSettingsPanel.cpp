// The settings panel: the three control-scheme toggles, the music and sound
// switches, the ghost toggle and a volume for each of the mix's buses. Each
// switch is a pair of buttons in one place, one shown at a time; a press
// switches and swaps them.
#include "menu/AudioSettings.h"
#include "menu/FullscreenToggle.h"
#include "menu/GraphicsSettings.h"
#include "menu/MenuManager.h"
#include "menu/musiccontrol.h"
#include "menu/soundcontrol.h"
#include "platform/core/GameObject.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "play/Ghosts.h"
#include "play/PrefKeys.h"
#include "scenes/gameplay/UiKit.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuUi.h"

namespace {

std::string frameRateLabel(int fps);
bool frameTimeShown();
const char* graphicsLabel(bool low) { return low ? "GRAPHICS: LOW" : "GRAPHICS: HIGH"; }

// Two buttons on one spot: pressing `first` runs `toSecond` and shows
// `second` instead, and back.
std::pair<hv::Button*, hv::Button*> switchPair(MenuUi& ui, hv::GameObject& parent, const char* firstName,
                                               const char* firstLabel, const char* secondName,
                                               const char* secondLabel, hv::Vec2 pos,
                                               std::function<void()> toSecond,
                                               std::function<void()> toFirst) {
    auto& first = ui.button(parent, firstName, firstLabel, pos, {240, 60}, nullptr, ui.theme().video);
    auto& second = ui.button(parent, secondName, secondLabel, pos, {240, 60}, nullptr, ui.theme().danger);
    hv::GameObject* a = &first.gameObject();
    hv::GameObject* b = &second.gameObject();
    first.addListener([a, b, toSecond] {
        toSecond();
        a->setActive(false);
        b->setActive(true);
    });
    second.addListener([a, b, toFirst] {
        toFirst();
        b->setActive(false);
        a->setActive(true);
    });
    second.gameObject().setActive(false);
    return {&first, &second};
}

// "LABEL  -  80 %  +": a bus's volume, stored and applied at each press.
void volumeStepper(MenuUi& ui, hv::GameObject& panel, hv::AudioBus bus, const char* label, hv::Vec2 at) {
    const std::string name = std::string(AudioSettings::key(bus));
    hv::GameObject& group = ui.group(panel, name);
    ui.text(group, "caption", label, {at.x, at.y - 38}, {250, 30}, 20);
    hv::Text* value = &ui.text(group, "value", "", at, {110, 50}, 26);
    auto show = [value, bus] { value->setText(std::to_string(AudioSettings::volume(bus)) + " %"); };
    show();
    auto step = [bus, show](int by) {
        AudioSettings::setVolume(bus, AudioSettings::volume(bus) + by);
        show();
    };
    ui.button(
        group, "down", "-", {at.x - 85, at.y}, {56, 44}, [step] { step(-AudioSettings::kStep); },
        ui.theme().secondary);
    ui.button(
        group, "up", "+", {at.x + 85, at.y}, {56, 44}, [step] { step(AudioSettings::kStep); },
        ui.theme().secondary);
}

// The window's settings, kept by the engine: fullscreen (also F11 and
// Alt+Enter), the frame rate the game is held to, and the frame-time
// readout of a run; and the graphics setting, kept in the store.
void displaySettings(MenuUi& ui, hv::GameObject& panel) {
    auto& fullscreen =
        ui.toggle(panel, "fullscreenToggle", "FULLSCREEN", {200, 11}, hv::Screen::fullscreen());
    fullscreen.addListener([](bool on) { hv::Screen::setFullscreen(on); });
    fullscreen.gameObject().addComponent<FullscreenToggle>();
    ui.toggle(panel, "frameTimeToggle", "FRAME TIME", {-200, 73}, frameTimeShown()).addListener([](bool on) {
        hv::Prefs::instance()->SetInt(keys::kFrameTime, on ? 1 : 0);
    });
    // Each press takes the next rate: 60, 120, 144, no limit, 60 ...
    auto& rate = ui.button(panel, "frameRate", frameRateLabel(hv::Screen::frameRate()), {200, 73}, {300, 56},
                           nullptr, ui.theme().secondary);
    hv::Text* label = rate.gameObject().getComponentInChildren<hv::Text>();
    rate.addListener([label] { label->setText(frameRateLabel(hv::Screen::cycleFrameRate())); });
    // High and low, one press each way; the menu behind the panel shows the
    // choice at once.
    auto& graphics = ui.button(panel, "graphics", graphicsLabel(GraphicsSettings::low()), {200, 135},
                               {300, 56}, nullptr, ui.theme().secondary);
    hv::Text* graphicsText = graphics.gameObject().getComponentInChildren<hv::Text>();
    hv::Scene* scene = &panel.scene();
    graphics.addListener([graphicsText, scene] {
        GraphicsSettings::setLow(!GraphicsSettings::low(), *scene);
        graphicsText->setText(graphicsLabel(GraphicsSettings::low()));
    });
}

std::string frameRateLabel(int fps) {
    return fps > 0 ? "FRAME RATE: " + std::to_string(fps) : std::string("FRAME RATE: NO LIMIT");
}

bool frameTimeShown() { return hv::Prefs::instance()->GetInt(keys::kFrameTime, 0) == 1; }

}  // namespace

void buildSettingsPanel(MenuBuild& b) {
    MenuUi& ui = b.ui;
    auto& panel = ui.modal(b.canvas, "settingPanel", {820, 660});
    b.menu.settingPanel = &panel;
    ui.text(panel, "title", b.config.texts.settingsTitle, {0, -285}, {700, 60}, 40);

    ui.text(panel, "controlsCaption", "CONTROLS", {-200, -230}, {300, 40}, 26);
    // The scene starts with the arrow buttons chosen, as an empty store plays.
    b.menu.arrowToggle = &ui.toggle(panel, "arrowToggle", "ARROW BUTTONS", {-200, -175}, true);
    b.menu.steeringToggle = &ui.toggle(panel, "steeringToggle", "STEERING WHEEL", {-200, -113}, false);
    b.menu.tiltToggle = &ui.toggle(panel, "tiltToggle", "TILT", {-200, -51}, false);
    b.menu.arrowToggle->addListener(hv::OpCall(b.menu, "ToggleArrowMode"));
    b.menu.steeringToggle->addListener(hv::OpCall(b.menu, "ToggleSteeringMode"));
    b.menu.tiltToggle->addListener(hv::OpCall(b.menu, "ToggleTiltMode"));

    ui.text(panel, "musicCaption", "MUSIC", {200, -230}, {240, 40}, 26);
    musiccontrol* music = b.music;
    auto [musicOn, musicOff] = switchPair(
        ui, panel, "musicOn", "MUSIC ON", "musicOff", "MUSIC OFF", {200, -175},
        [music] {
            if (music) music->musicToggleOff();
        },
        [music] {
            if (music) music->musicToggleOn();
        });
    if (music) {
        music->musicOn = musicOn;
        music->musicOff = musicOff;
    }
    ui.text(panel, "soundCaption", "SOUND", {200, -120}, {240, 40}, 26);
    soundcontrol* sound = b.sound;
    auto [soundOn, soundOff] = switchPair(
        ui, panel, "soundOn", "SOUND ON", "soundOff", "SOUND OFF", {200, -65},
        [sound] {
            if (sound) sound->SoundToggleOff();
        },
        [sound] {
            if (sound) sound->SoundToggleOn();
        });
    if (sound) {
        sound->soundOn = soundOn;
        sound->soundOff = soundOff;
    }

    // The ghost of the best run beside the player on career and time-trial
    // levels, on unless the player turned it off.
    hv::Toggle& ghosts = ui.toggle(panel, "ghostToggle", "BEST-RUN GHOST", {-200, 11}, Ghosts::enabled());
    ghosts.addListener([](bool on) { Ghosts::setEnabled(on); });

    displaySettings(ui, panel);

    // The mix: a volume for each bus, in steps, under the switches.
    const std::pair<hv::AudioBus, const char*> buses[] = {{hv::AudioBus::Music, "MUSIC VOLUME"},
                                                          {hv::AudioBus::Effects, "EFFECTS VOLUME"},
                                                          {hv::AudioBus::Interface, "INTERFACE VOLUME"}};
    float x = -270;
    for (const auto& [bus, label] : buses) {
        volumeStepper(ui, panel, bus, label, {x, 215});
        x += 270;
    }

    auto& back = ui.button(panel, "back", "BACK", {0, 285}, {200, 50}, b.menu, ui.theme().secondary);
    UiKit::focus(panel, b.menu.arrowToggle, &back);
}
