/*
 * Makes a shadow map in two steps. Between begin() and end() the caller draws casters into a depth
 * texture; end() then boils that down to a one-channel mask of half the size, where 1 means no
 * caster and 0 means fully covered. Both calls share the saved framebuffer binding, so they must
 * come in pairs. Only that binding is put back: viewport, scissor, depth, blend and cull state are
 * left changed for the caller to set again.
 */
#include "platform/render/gl/GlShadowMap.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/gl/GlShader.h"

namespace hv {

namespace {

// Needs no vertex buffer: ids 0 to 3 give the corners (0,0), (1,0), (0,1), (1,1), which as a strip
// cover the whole target.
const char* kBakeVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1);
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four filtered comparisons against "nothing nearer than the far plane",
// each saying how much of the 2 x 2 texels around it hold no caster: a
// soft edge three texels wide.
const char* kBakeFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2DShadow u_depth;
uniform float u_texel;
out vec4 o_color;
void main() {
    vec2 o = vec2(u_texel * 0.75);
    float lit = texture(u_depth, vec3(v_uv + vec2(-o.x, -o.y), 0.9999)) + texture(u_depth, vec3(v_uv + vec2(o.x, -o.y), 0.9999)) +
                texture(u_depth, vec3(v_uv + vec2(-o.x, o.y), 0.9999)) + texture(u_depth, vec3(v_uv + vec2(o.x, o.y), 0.9999));
    o_color = vec4(lit * 0.25);
}
)";

// Filtered, and `border` (all four channels) everywhere outside it.
void clampedFiltered(float border) {
    // Only level 0 is ever allocated, and GL's default minifying filter wants mipmaps, without
    // which the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float b[4] = {border, border, border, border};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, b);
}

GLuint depthTexture(int size) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    clampedFiltered(1);  // far: no caster
    // Look-ups return the result of reference <= stored depth, as the sampler2DShadow in the bake
    // needs. A texel cleared to 1 passes 0.9999 and counts as lit; a caster at 0.5 fails.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return t;
}

GLuint maskTexture(int size) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    clampedFiltered(1);  // lit
    return t;
}

// A framebuffer drawing into `texture` at `attachment`; 0 if incomplete.
GLuint framebuffer(GLuint texture, GLenum attachment, bool colour) {
    // Leaves the framebuffer binding changed; the constructor saves and restores it around both
    // calls.
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    if (!colour) {
        // With depth alone attached, a draw or read buffer naming the empty colour attachment
        // would make the framebuffer incomplete in GL 3.3.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &fbo);
        return 0;
    }
    return fbo;
}

}  // namespace

GlShadowMap::GlShadowMap(int size) : m_size(size) {
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    m_texture = depthTexture(size);
    m_mask = maskTexture(size / 2);
    m_fbo = framebuffer(m_texture, GL_DEPTH_ATTACHMENT, false);
    m_maskFbo = framebuffer(m_mask, GL_COLOR_ATTACHMENT0, true);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!valid()) Log::warning("GL: the shadow map's framebuffers are not complete; shadows are off");
    m_bake = std::make_unique<GlShader>("shadowMask", kBakeVertex, kBakeFragment);
    // Holds no attributes, but a core profile refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &m_quad);
}

GlShadowMap::~GlShadowMap() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_maskFbo) glDeleteFramebuffers(1, &m_maskFbo);
    glDeleteTextures(1, &m_texture);
    glDeleteTextures(1, &m_mask);
    glDeleteVertexArrays(1, &m_quad);
}

void GlShadowMap::begin() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_size, m_size);
    // glClear obeys both the scissor box and the depth mask, so either one left over from earlier
    // drawing could keep old depths in the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlShadowMap::end() {
    // Moving to the mask's framebuffer first detaches the depth texture from drawing, since
    // sampling a texture while rendering into it is undefined.
    glBindFramebuffer(GL_FRAMEBUFFER, m_maskFbo);
    glViewport(0, 0, m_size / 2, m_size / 2);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (m_bake->use()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glUniform1i(m_bake->uniform("u_depth"), 0);
        // One texel of the full-size depth map, not of the mask: at size 2048 it is 1/2048, though
        // the mask is 1024 wide.
        glUniform1f(m_bake->uniform("u_texel"), 1.f / float(m_size));
        glBindVertexArray(m_quad);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_previous));
}

}  // namespace hv
