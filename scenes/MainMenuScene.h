/*
 * Declares the builder that fills a scene with the main menu.
 */
#pragma once
namespace hv {
class Scene;
}

void buildMainMenuScene(hv::Scene& scene);
