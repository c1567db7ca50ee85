// UiGl: draws a frame's ImGui draw data through GL 3.3 core (or GLES 3) as the last overlay.
//
// Made for a software rasteriser, where every fragment counts: draw commands whose texture is
// SOLID_TEXTURE are filled with the vertex colour alone (no texture fetch), the rest read their
// texture (the font atlas: white with coverage in alpha; cached pictures, premultiplied; other
// GL textures). Vertex
// and index buffers are kept and orphaned each frame rather than made again. The GL state it
// changes is put back afterwards.
#pragma once

#include <cstdint>

struct ImDrawData;

namespace tt {

class UiGl {
  public:
    // The texture id of draw commands that need no texture; their vertices' uv are ignored.
    static constexpr std::intptr_t SOLID_TEXTURE = -1;
    // Set in a texture id (a GL texture name below it): the texture holds premultiplied colour.
    static constexpr std::intptr_t PREMULTIPLIED = std::intptr_t(1) << 30;

    UiGl() = default;
    UiGl(const UiGl&) = delete;
    UiGl& operator=(const UiGl&) = delete;
    ~UiGl();

    bool Init();      // a GL context must be current; false (with a message) if shaders fail
    void Shutdown();  // before the context goes
    bool ready() const { return textured_.program != 0; }

    // Draws the lists over the framebuffer bound now, framebufferWidth x framebufferHeight
    // pixels for the draw data's display size.
    void Render(const ImDrawData& data, int framebufferWidth, int framebufferHeight);

  private:
    struct Program {
        unsigned program = 0;
        int projection = -1;
    };
    Program textured_, solid_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace tt
