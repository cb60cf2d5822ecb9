/*
 * Compiles a vertex and a fragment source, links them and keeps the program's id only when every
 * step succeeds. A failed step logs the driver's message, frees what was made and leaves the id at
 * 0, which use() and uniform() test before touching GL. The id never changes after construction,
 * so cached uniform locations stay right.
 */
#include "platform/render/gl/GlShader.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/core/Log.h"

namespace hv {

namespace {

// The driver's message about a shader or program (`get` and `read` are the
// matching pair of GL calls).
template <class Get, class Read>
std::string infoLog(GLuint object, Get get, Read read) {
    GLint len = 0;
    get(object, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so a log length of 0 still gives a terminated, empty string.
    std::vector<char> text(std::size_t(len > 1 ? len : 1), '\0');
    read(object, len, nullptr, text.data());
    return text.data();
}

GLuint compile(const std::string& name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::error("GL shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + infoLog(s, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlShader::GlShader(std::string name, const char* vertexSource, const char* fragmentSource)
    : m_name(std::move(name)) {
    // Both stages compile before either is tested, so one run logs the errors of both.
    GLuint vs = compile(m_name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(m_name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::error("GL shader " + m_name +
                   " does not link: " + infoLog(p, glGetProgramiv, glGetProgramInfoLog));
        glDeleteProgram(p);
        return;
    }
    m_program = p;
}

GlShader::~GlShader() {
    if (m_program) glDeleteProgram(m_program);
}

bool GlShader::use() const {
    if (!m_program) return false;
    glUseProgram(m_program);
    return true;
}

int GlShader::uniform(const char* name) {
    if (!m_program) return -1;
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second;
    int loc = glGetUniformLocation(m_program, name);
    // A location of -1 is cached too, so a missing name is asked of the driver once.
    m_uniforms.emplace(name, loc);
    return loc;
}

}  // namespace hv
