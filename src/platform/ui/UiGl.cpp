/*
 * Draws ImGui draw data with OpenGL, using one program for textured commands and one for plain
 * coloured ones. Init builds the programs, a vertex array and a vertex and index buffer, and
 * Render does nothing until that has succeeded. Render saves the GL state it changes, uploads all
 * lists back to back into the two buffers, then walks the commands in the same order, switching
 * program, blending, texture and vertex offset only when a command needs it. The saved state
 * returns when Render's scope ends. Init, Render and Shutdown all need the GL context to be
 * current.
 */
#include "platform/ui/UiGl.h"

#include <imgui.h>
#include "platform/render/Gl.h"

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/GlProgram.h"

namespace tt {

namespace {

// Without a version line: LinkGlProgram puts it first.
constexpr const char* VERTEX_SHADER = R"(
uniform mat4 projection;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
out vec2 frag_uv;
out vec4 frag_color;
void main() {
    frag_uv = uv;
    frag_color = color;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// The vertex colour multiplies the texel, so a quad drawn in opaque white shows its texture
// unchanged.
constexpr const char* TEXTURED_FRAGMENT_SHADER = R"(
uniform sampler2D image;
in vec2 frag_uv;
in vec4 frag_color;
layout(location = 0) out vec4 out_color;
void main() { out_color = frag_color * texture(image, frag_uv); }
)";

// Used for commands whose texture id is SOLID_TEXTURE: the colour comes from the vertices alone
// and no texture is sampled.
constexpr const char* SOLID_FRAGMENT_SHADER = R"(
in vec4 frag_color;
layout(location = 0) out vec4 out_color;
void main() { out_color = frag_color; }
)";

GLuint Link(const char* fragmentSource) {
    // Both programs share the vertex shader, so one attribute layout serves them. A failure is
    // logged and returned as 0, which Init checks.
    std::string error;
    const GLuint program = LinkGlProgram("", VERTEX_SHADER, fragmentSource, error);
    if (!program) Log("UI", "{}", error);
    return program;
}

// The state Render changes, read before and put back after.
struct SavedState {
    // These are GLint, even for object names and enums, because glGetIntegerv writes that type;
    // the destructor casts them back.
    GLint program, texture, activeTexture, vertexArray, arrayBuffer;
    GLint viewport[4], scissorBox[4];
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEqRgb, blendEqAlpha;
    GLboolean blend, cullFace, depthTest, stencilTest, scissorTest;

#ifdef __EMSCRIPTEN__
    // WebGL answers these queries with a round trip to the GPU process, which first finishes
    // all the drawing queued before: each frame would wait for the last one's pixels. The page
    // puts back the state the renderer leaves after its cameras instead of reading it.
    SavedState(int width, int height)
        : program(0),
          texture(0),
          activeTexture(GL_TEXTURE0),
          vertexArray(0),
          arrayBuffer(0),
          viewport{0, 0, width, height},
          scissorBox{0, 0, width, height},
          blendSrcRgb(GL_SRC_ALPHA),
          blendDstRgb(GL_ONE_MINUS_SRC_ALPHA),
          blendSrcAlpha(GL_SRC_ALPHA),
          blendDstAlpha(GL_ONE_MINUS_SRC_ALPHA),
          blendEqRgb(GL_FUNC_ADD),
          blendEqAlpha(GL_FUNC_ADD),
          blend(GL_FALSE),
          cullFace(GL_FALSE),
          depthTest(GL_FALSE),
          stencilTest(GL_FALSE),
          scissorTest(GL_FALSE) {
        // Render binds its textures on whichever unit is active, and the image sampler reads unit
        // 0.
        glActiveTexture(GL_TEXTURE0);
    }
#else
    SavedState(int, int) {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The 2D binding belongs to the active unit, so unit 0 is selected after the caller's unit
        // has been read and before the binding is queried.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
        blend = glIsEnabled(GL_BLEND);
        cullFace = glIsEnabled(GL_CULL_FACE);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        stencilTest = glIsEnabled(GL_STENCIL_TEST);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    }
#endif

    // Runs as Render returns, after its last GL call, so the caller finds its own bindings and
    // switches again.
    ~SavedState() {
        glUseProgram(GLuint(program));
        // The saved binding is that of unit 0, so it is put back before the caller's unit is
        // selected again.
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glActiveTexture(GLenum(activeTexture));
        glBindVertexArray(GLuint(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        // Colour and alpha may have had different equations and factors, hence the separate calls.
        glBlendEquationSeparate(GLenum(blendEqRgb), GLenum(blendEqAlpha));
        glBlendFuncSeparate(GLenum(blendSrcRgb), GLenum(blendDstRgb), GLenum(blendSrcAlpha),
                            GLenum(blendDstAlpha));
        Set(GL_BLEND, blend);
        Set(GL_CULL_FACE, cullFace);
        Set(GL_DEPTH_TEST, depthTest);
        Set(GL_STENCIL_TEST, stencilTest);
        Set(GL_SCISSOR_TEST, scissorTest);
    }

    static void Set(GLenum cap, GLboolean on) {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }
};

// The vertex layout of ImDrawVert, starting at a vertex of the bound buffer.
void PointAttributes(std::size_t firstVertex) {
    // The "pointer" is a byte offset into the buffer bound to GL_ARRAY_BUFFER. With ImGui's
    // default 20-byte vertex, firstVertex 100 puts position at 2000, uv at 2008 and colour at
    // 2016.
    const auto at = [&](std::size_t member) {
        return reinterpret_cast<const void*>(firstVertex * sizeof(ImDrawVert) + member);
    };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, uv)));
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, col)));
}

}  // namespace

UiGl::~UiGl() = default;  // GL objects go in Shutdown, while the context is current

bool UiGl::Init() {
    if (ready()) return true;
    const GLuint textured = Link(TEXTURED_FRAGMENT_SHADER);
    const GLuint solid = Link(SOLID_FRAGMENT_SHADER);
    // Both programs or neither: the one that linked is deleted and the members stay untouched, so
    // a failed Init leaves nothing half built.
    if (!textured || !solid) {
        if (textured) glDeleteProgram(textured);
        if (solid) glDeleteProgram(solid);
        return false;
    }
    textured_ = {textured, glGetUniformLocation(textured, "projection")};
    solid_ = {solid, glGetUniformLocation(solid, "projection")};
    // A uniform can only be set on the program in use. The sampler's unit is stored in the
    // program, so setting it once here is enough, and the caller's program is then put back.
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(textured);
    glUniform1i(glGetUniformLocation(textured, "image"), 0);
    glUseProgram(GLuint(previousProgram));

    GLint previousVao = 0, previousBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);  // part of the vertex array's state
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    PointAttributes(0);
    // The vertex array is unbound first, so that later buffer bindings do not alter it.
    // GL_ARRAY_BUFFER is not part of its state and is restored separately.
    glBindVertexArray(GLuint(previousVao));
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(previousBuffer));
    return true;
}

void UiGl::Shutdown() {
    if (textured_.program) glDeleteProgram(textured_.program);
    if (solid_.program) glDeleteProgram(solid_.program);
    // Clearing the handles here and below makes a second Shutdown find nothing to delete.
    textured_ = solid_ = {};
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

void UiGl::Render(const ImDrawData& data, int framebufferWidth, int framebufferHeight) {
    if (!ready() || framebufferWidth <= 0 || framebufferHeight <= 0 || data.TotalIdxCount == 0)
        return;
    // Declared after the early return, so an empty frame touches no GL state.
    SavedState saved(framebufferWidth, framebufferHeight);

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that the target's alpha adds up as coverage: white at alpha 0.5
    // over transparent black leaves colour 0.5 and alpha 0.5, where GL_SRC_ALPHA would leave alpha
    // 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);

    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Pixels (y down) to clip space, column by column.
    const float sx = 2.0f / (r - l), sy = 2.0f / (t - b);
    // For a display at (10, 20) sized 200 x 100, sx is 0.01 and sy is -0.02: the left edge gives
    // 0.1 - 1.1 = -1 and the top edge -0.4 + 1.4 = 1, so the top of the display lands at the top
    // of clip space.
    const float projection[16] = {
        sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, -1, 0, -(r + l) / (r - l), -(t + b) / (t - b), 0, 1};
    // Uniforms belong to each program, so both get the matrix now and the draw loop can switch
    // with glUseProgram alone.
    for (const Program* p : {&textured_, &solid_}) {
        glUseProgram(p->program);
        glUniformMatrix4fv(p->projection, 1, GL_FALSE, projection);
    }

    // All lists in one buffer pair, orphaned so that the rasteriser may still read last
    // frame's while this one is written.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.TotalVtxCount) * GLsizeiptr(sizeof(ImDrawVert)),
                 nullptr, GL_STREAM_DRAW);
    // No bind is needed for the index buffer: binding vao_ brought ibo_ with it.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 GLsizeiptr(data.TotalIdxCount) * GLsizeiptr(sizeof(ImDrawIdx)), nullptr,
                 GL_STREAM_DRAW);
    {
        // Running byte offsets for the upload. The draw loop below counts the same starts in
        // elements, so both must visit the lists in the same order, and the totals that sized the
        // buffers must cover every list.
        GLintptr vtx = 0, idx = 0;
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImDrawList& list = *data.CmdLists[n];
            const GLsizeiptr vs = GLsizeiptr(list.VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert));
            const GLsizeiptr is = GLsizeiptr(list.IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx));
            glBufferSubData(GL_ARRAY_BUFFER, vtx, vs, list.VtxBuffer.Data);
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, idx, is, list.IdxBuffer.Data);
            vtx += vs;
            idx += is;
        }
    }

    const ImVec2 clipOffset = data.DisplayPos, clipScale = data.FramebufferScale;
    // ImGui can be built with 16-bit or 32-bit indices; the type drawn follows the one compiled
    // in.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    std::size_t listVtx = 0, listIdx = 0;
    // Zero holds at the start because Init leaves the attributes there and Render returns them
    // there at its end.
    std::size_t boundVertex = 0;  // where the attributes point
    // No linked program is 0, so the first command drawn always selects its program, whichever one
    // the projection loop left in use.
    GLuint program = 0;
    GLuint texture = 0;
    bool premultiplied = false;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value rather than a function and
                // must not be called; it only asks for the reset below.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(&list, &cmd);
                // A callback may have changed GL state, so the remembered program and texture are
                // forgotten and the default blending is set again to match premultiplied = false.
                program = 0;
                texture = 0;
                premultiplied = false;
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
                continue;
            }
            // Clip rectangles are in display coordinates; taking off the display's origin and
            // scaling gives framebuffer pixels.
            const float x0 = (cmd.ClipRect.x - clipOffset.x) * clipScale.x;
            const float y0 = (cmd.ClipRect.y - clipOffset.y) * clipScale.y;
            const float x1 = (cmd.ClipRect.z - clipOffset.x) * clipScale.x;
            const float y1 = (cmd.ClipRect.w - clipOffset.y) * clipScale.y;
            // Also keeps negative sizes from glScissor, which rejects them.
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            // GL measures the scissor box from the bottom: in a framebuffer 600 high, a clip from
            // y 100 to 150 starts at 450 with height 50.
            glScissor(GLint(x0), GLint(float(framebufferHeight) - y1), GLsizei(x1 - x0),
                      GLsizei(y1 - y0));
            const std::intptr_t id = reinterpret_cast<std::intptr_t>(cmd.TextureId);
            const bool solid = id == SOLID_TEXTURE;
            const Program& wanted = solid ? solid_ : textured_;
            if (wanted.program != program) {
                program = wanted.program;
                glUseProgram(program);
            }
            // The id holds a texture name with the PREMULTIPLIED flag mixed in. SOLID_TEXTURE is
            // ruled out first, so its bits are never read as that flag.
            const bool wantPremultiplied = !solid && (id & PREMULTIPLIED) != 0;
            if (wantPremultiplied != premultiplied) {
                premultiplied = wantPremultiplied;
                // Premultiplied colour already contains its alpha: a texel of red 0.5 at alpha 0.5
                // must add 0.5, while GL_SRC_ALPHA would halve it again to 0.25.
                glBlendFuncSeparate(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                    GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            // The flag is stripped to get the GL name. Solid commands leave the binding alone, so
            // the same texture after one needs no new bind.
            if (!solid && GLuint(id & ~PREMULTIPLIED) != texture) {
                texture = GLuint(id & ~PREMULTIPLIED);
                glBindTexture(GL_TEXTURE_2D, texture);
            }
            // Indices count from the command's own first vertex, so the attributes are moved there
            // instead. After a list of 300 vertices, a command with VtxOffset 0 starts at vertex
            // 300.
            const std::size_t first = listVtx + cmd.VtxOffset;
            if (first != boundVertex) {
                PointAttributes(first);
                boundVertex = first;
            }
            // The last argument is a byte offset into the index buffer, hence the multiplication
            // by the index size.
            glDrawElements(
                GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType,
                reinterpret_cast<const void*>((listIdx + cmd.IdxOffset) * sizeof(ImDrawIdx)));
        }
        // Advanced only after the whole list, since its commands' offsets are relative to the
        // list's start.
        listVtx += std::size_t(list.VtxBuffer.Size);
        listIdx += std::size_t(list.IdxBuffer.Size);
    }
    // vao_ remembers its attribute pointers between calls, and the next Render assumes vertex 0.
    // This runs while vao_ and vbo_ are still bound, before saved restores the caller's.
    if (boundVertex != 0) PointAttributes(0);
}

}  // namespace tt
