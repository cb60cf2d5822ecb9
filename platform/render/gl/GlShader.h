#pragma once
// A linked GL program from vertex and fragment source (GLSL 330 core), with
// uniform locations looked up once. Needs a current GL context for its whole
// life; a program that fails to build logs the compiler's message once and
// draws nothing (valid() is false).
#include <string>
#include <string_view>
#include <unordered_map>

namespace hv {

class GlShader {
public:
    GlShader(std::string name, const char* vertexSource, const char* fragmentSource);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    bool valid() const { return m_program != 0; }
    unsigned program() const { return m_program; }
    // Binds the program; false when it is not valid.
    bool use() const;
    // -1 for a uniform the program does not have (GL then ignores writes).
    int uniform(const char* name);

private:
    std::string m_name;
    unsigned m_program = 0;
    std::unordered_map<std::string, int> m_uniforms;
};

}  // namespace hv
