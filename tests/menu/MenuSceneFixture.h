#pragma once
// The real "MainMenu" scene in a headless engine, with "GamePlay" behind it
// at index 2 as the scene list has it, for the menu's unit tests.
#include <functional>
#include <string>

#include "TestEngine.h"
#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "scenes/MainMenuScene.h"

namespace menutest {

class MenuScene {
public:
    // `beforeLoad` sets the store before the menu is built and created.
    explicit MenuScene(std::function<void()> beforeLoad = {}) {
        auto& scenes = t.engine().scenes();
        scenes.registerScene("MainMenu", buildMainMenuScene);
        scenes.registerScene("GamePlay", [](hv::Scene& s) { s.createObject("GamePlay"); });
        if (beforeLoad) beforeLoad();
        scenes.load(1);
        scenes.applyPendingLoad();
    }

    hv::Scene& scene() { return t.scene(); }
    MenuManager& menu() { return *t.scene().findObjectOfType<MenuManager>(); }
    hv::GameObject& object(const std::string& path) {
        hv::GameObject* o = t.scene().find(path);
        if (!o) throw std::runtime_error("no object " + path + " in the menu");
        return *o;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }

    hvtest::TestEngine t;
};

}  // namespace menutest
