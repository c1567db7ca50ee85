// PictureCache: pictures that stay put drawn once into textures, then each frame as one quad.
//
// A picture is hundreds of small triangles (fills, anti-aliased fringes, outlines) that a
// software rasteriser pays for one by one. A picture that appears is drawn through the same GL
// path into a texture of premultiplied pixels at once, and from then on as a single textured
// quad at whole pixels; its look stays that of its geometry (to a rounding). A picture on the
// move, and a large one at its first frame, are drawn as geometry until they have stayed put
// for a frame: their texture would be drawn again at once, or its pixels paid twice. Textures
// a frame did not use are freed before the next.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

struct ImDrawList;

namespace tt {

class Sprite;
class UiGl;

class PictureCache {
  public:
    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Draws the sprite's picture into the list: from its texture when cached, else as
    // geometry (and remembers it as a candidate for the next frame). GL must be current.
    void Draw(ImDrawList& list, const std::shared_ptr<Sprite>& sprite, const UiRect& rect,
              Vec4 tint);
    // Before a frame's drawing: frees what the last frame did not use. GL must be current.
    void BeginFrame();
    // Fills the textures made this frame, through gl, before the frame's lists are rendered.
    void RenderNew(UiGl& gl);
    void Clear();                                        // frees every texture; GL must be current
    int texturesMade() const { return textures_made_; }  // pictures drawn into textures so far

  private:
    // Larger pictures stay geometry: their pixels, not their triangles, are their cost.
    static constexpr int MAX_SIDE_ = 2048;
    static constexpr int MAX_TEXELS_ = 1 << 20;
    static constexpr float MAX_TEXELS_AT_ONCE_ = 256.0f * 256.0f;  // larger: geometry first

    enum class State {
        Candidate,  // to be cached when drawn
        Cached,     // has its texture (none when it draws nothing)
        Geometry,   // too large to keep: geometry every frame
    };
    struct Entry {
        std::weak_ptr<Sprite> sprite;  // a sprite gone is never matched, whatever its address
        const Sprite* address = nullptr;
        UiRect rect;
        Vec4 tint{1.0f};
        unsigned texture = 0;
        int x = 0, y = 0, width = 0, height = 0;  // the texture's place on the screen
        State state = State::Candidate;
        bool used = false;  // this frame
    };
    Entry* Find(const Sprite* sprite, const UiRect& rect, Vec4 tint);
    State Place(Entry& e, const ImDrawList& like);  // bounds and texture of a new one
    ImDrawList& Scratch(const ImDrawList& like, const UiRect& clip);
    std::vector<Entry> entries_;
    std::vector<std::size_t> to_render_;  // entries whose textures this frame fills
    unsigned framebuffer_ = 0;
    std::unique_ptr<ImDrawList> scratch_;
    void* atlas_ = nullptr;  // the font atlas's texture id, for the atlas's baked lines
    int flags_ = 0;          // the frame list's drawing flags
    int textures_made_ = 0;
};

}  // namespace tt
