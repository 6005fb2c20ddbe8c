#pragma once
// Building the GL renderer's shader programs: one source for desktop GL 3.3 and GLES 3.0, only
// the first line differs. A shader that does not compile or link logs its log and gives 0.
// No GL header is included here.

namespace engine::gl {

inline constexpr const char* kDesktopVersion = "#version 330 core\n";
inline constexpr const char* kGlesVersion = "#version 300 es\nprecision highp float;\n";

// The program of a vertex and a fragment shader: each is its first lines (`prelude`: the
// version, and any defines), the declarations both stages share, and its body; 0 on failure.
unsigned int Link(const char* prelude, const char* vertex, const char* fragment, const char* shared = "");

} // namespace engine::gl
