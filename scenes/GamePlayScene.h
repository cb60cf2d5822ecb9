/*
 * Declares the builder that fills a scene with the gameplay run.
 */
#pragma once
namespace hv {
class Scene;
}

void buildGamePlayScene(hv::Scene& scene);
