/*
 * Declares the builder that fills a scene with the splash screen.
 */
#pragma once
namespace hv {
class Scene;
}

void buildSplashScene(hv::Scene& scene);
