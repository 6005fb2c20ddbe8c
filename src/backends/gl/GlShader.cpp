/*
 * Builds GL programs from source text: both stages get the same prelude and shared block ahead of
 * their own body, and a failed compile or link is logged and returned as 0.
 */
#include "backends/gl/GlShader.h"

#include <array>
#include <string>

#include "backends/gl/GlApi.h"
#include "engine/Log.h"

namespace engine::gl {

namespace {

GLuint Compile(GLenum type, const char* prelude, const char* shared, const char* body) {
    const GLuint shader = glCreateShader(type);
    // The prelude comes first because it carries the #version line, which GLSL wants ahead of any
    // other code.
    const std::array<const char*, 3> sources = {prelude, shared, body};
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error(std::string("Shader does not compile: ") + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned int Link(const char* prelude, const char* vertex, const char* fragment, const char* shared) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, prelude, shared, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude, shared, fragment);
    // Both stages are compiled before this test, so one call logs the errors of both; GL ignores
    // deleting the name 0.
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, the shaders are only marked here and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        std::array<char, 1024> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error(std::string("Shaders do not link: ") + log.data());
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace engine::gl
