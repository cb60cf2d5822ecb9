#pragma once
// The lighting of one scene: its sky, ambient light and fog. A scene system,
// so each loaded scene starts with its own defaults:
//   scene.system<RenderSettings>().setSkybox(daySky);
// Ambient light is a hemisphere gradient of three colours by default: a
// surface facing up takes the sky colour, one facing sideways the equator
// colour, one facing down the ground colour.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"

namespace hv {

struct Sky;

class RenderSettings : public SceneSystem {
public:
    enum class AmbientMode { Trilight, Flat };

    // nullptr: no sky, the cameras' background shows.
    const std::shared_ptr<Sky>& skybox() const { return m_skybox; }
    void setSkybox(std::shared_ptr<Sky> sky) { m_skybox = std::move(sky); }
    // The sky's name, empty without a sky (the runner's "expect sky").
    std::string skyName() const;

    AmbientMode ambientMode() const { return m_ambientMode; }
    void setAmbientMode(AmbientMode m) { m_ambientMode = m; }
    Color ambientSkyColor() const { return m_ambientSky; }
    Color ambientEquatorColor() const { return m_ambientEquator; }
    Color ambientGroundColor() const { return m_ambientGround; }
    void setAmbientSkyColor(Color c) { m_ambientSky = c; }
    void setAmbientEquatorColor(Color c) { m_ambientEquator = c; }
    void setAmbientGroundColor(Color c) { m_ambientGround = c; }
    // Flat mode uses the sky colour alone.
    Color ambientLight() const { return m_ambientSky; }
    void setAmbientLight(Color c) { m_ambientSky = c; }
    // The ambient colour for a surface normal's vertical part (-1 down .. 1 up).
    Color ambientFor(float normalY) const;

    // How much the backend may spend: High draws soft shadows, all the
    // weather's particles and far into the distance; Low hard shadows from
    // a smaller map, half the particles and a nearer horizon. A setting of
    // the player's, applied by the game to each scene.
    enum class Quality { High, Low };
    Quality quality() const { return m_quality; }
    void setQuality(Quality q) { m_quality = q; }
    // Metres past which small things (instanced props) are left out, and
    // towards which the fog thickens.
    float drawDistance() const { return m_quality == Quality::High ? 700.f : 320.f; }
    // The share of the window's width and height the 3D view is drawn at
    // before it is stretched over the window (the interface stays sharp):
    // on a software renderer the cost goes with the pixels.
    float renderScale() const { return m_quality == Quality::High ? 1.f : 0.6f; }

    bool fog() const { return m_fog; }
    void setFog(bool on) { m_fog = on; }
    Color fogColor() const { return m_fogColor; }
    void setFogColor(Color c) { m_fogColor = c; }
    // Exponential-squared density per metre; at least 0.
    float fogDensity() const { return m_fogDensity; }
    void setFogDensity(float d);

private:
    std::shared_ptr<Sky> m_skybox;
    AmbientMode m_ambientMode = AmbientMode::Trilight;
    Color m_ambientSky{0.66f, 0.66f, 0.66f, 1};
    Color m_ambientEquator{0.45f, 0.45f, 0.45f, 1};
    Color m_ambientGround{0.2f, 0.2f, 0.2f, 1};
    bool m_fog = false;
    Color m_fogColor{0.5f, 0.5f, 0.5f, 1};
    float m_fogDensity = 0.01f;
    Quality m_quality = Quality::High;
};

}  // namespace hv
