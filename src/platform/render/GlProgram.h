// GlProgram: compiles and links a vertex and a fragment shader into one GL program, for the
// renderer and the UI alike.
#pragma once

#include "platform/render/Gl.h"

#include <string>
#include <string_view>

namespace tt {

// The sources carry no version line: GLSL 330 core is put before `defines` here, and a GLES 3
// build swaps it for "#version 300 es" with a default float precision, nothing else. Returns
// 0 with the driver's log in `error` when a shader does not compile or the two do not link.
GLuint LinkGlProgram(std::string_view defines, const char* vertex, const char* fragment,
                     std::string& error);

}  // namespace tt
