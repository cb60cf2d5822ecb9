#include "platform/render/gl/GlTestFrame.h"

#include <gtest/gtest.h>

namespace hvtest {

namespace {

// Made on first use, freed when the test program ends (before the
// process's own teardown, while SDL and the GL driver are still whole).
class OffscreenGl : public ::testing::Environment {
public:
    hv::GlRenderBackend* get(std::string& why) {
        if (!m_tried) {
            m_tried = true;
            hv::GlRenderBackend::Options o;
            o.offscreen = true;
            m_backend = hv::GlRenderBackend::create(o, m_error);
        }
        why = m_error;
        return m_backend.get();
    }
    void TearDown() override { m_backend.reset(); }

private:
    bool m_tried = false;
    std::string m_error;
    std::unique_ptr<hv::GlRenderBackend> m_backend;
};

OffscreenGl* const g_gl = static_cast<OffscreenGl*>(::testing::AddGlobalTestEnvironment(new OffscreenGl));

}  // namespace

hv::GlRenderBackend* offscreenBackend(std::string& why) { return g_gl->get(why); }

Frame drawFrame(hv::GlRenderBackend& gl, const hv::Scene& scene, float dt) {
    Frame f;
    gl.draw(scene, dt);
    gl.readPixels(f.rgba, f.width, f.height);
    return f;
}

}  // namespace hvtest
