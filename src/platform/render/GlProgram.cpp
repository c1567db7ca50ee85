/*
 * Builds a GL program from two shader sources, with a GL context current. The vertex stage is
 * compiled first, then the fragment stage, and the first failure ends the work. Each failing path
 * deletes the GL objects made up to that point, so the caller owns something only when the result
 * is not 0.
 */
#include "platform/render/GlProgram.h"

namespace tt {

namespace {

#ifdef __EMSCRIPTEN__
// GLES 3 has no default float precision in fragment shaders, so plain floats there would not
// compile without the second line.
constexpr std::string_view VERSION = "#version 300 es\nprecision highp float;\n";
#else
constexpr std::string_view VERSION = "#version 330 core\n";
#endif

GLuint Compile(GLenum type, std::string_view defines, const char* body, std::string& error) {
    // GLSL wants the version ahead of all other code. The body follows `defines` directly, so
    // non-empty defines must end with a line break.
    const std::string src = std::string(VERSION) + std::string(defines) + body;
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint LinkGlProgram(std::string_view defines, const char* vertex, const char* fragment,
                     std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, defines, vertex, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, defines, fragment, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL frees it together with the program, whether
    // the link worked or not.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace tt
