#include "platform/ui/PictureCache.h"

#include <imgui.h>
#include "platform/render/Gl.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/ui/Picture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiGl.h"
#include "platform/ui/UiPainter.h"

namespace tt {

namespace {

// Floats are compared exactly, so a shift by a fraction of a pixel counts as a move: the texture
// holds the picture's anti-aliasing for one position only.
bool SamePlace(const UiRect& a, const UiRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

PictureCache::PictureCache() = default;
PictureCache::~PictureCache() = default;  // GL objects go in Clear, while GL is current

PictureCache::Entry* PictureCache::Find(const Sprite* sprite, const UiRect& rect, Vec4 tint) {
    for (Entry& e : entries_)
        if (e.address == sprite && !e.sprite.expired() && SamePlace(e.rect, rect) && e.tint == tint)
            return &e;
    return nullptr;
}

void PictureCache::Draw(ImDrawList& list, const std::shared_ptr<Sprite>& sprite, const UiRect& rect,
                        Vec4 tint) {
    const Picture& picture = *sprite->picture();
    // Kept for Scratch: RenderNew is not given the frame's list, yet must draw with the same atlas
    // and flags.
    atlas_ = list._CmdHeader.TextureId;
    flags_ = list.Flags;
    Entry* e = Find(sprite.get(), rect, tint);
    if (!e) {
        // Seen for the first time here: cached at once, unless it moved since the last frame
        // or is large; those are geometry this frame and cached if they stay.
        const bool moving = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& o) {
            return o.address == sprite.get() && !o.used && !SamePlace(o.rect, rect);
        });
        entries_.push_back({sprite, sprite.get(), rect, tint});
        e = &entries_.back();
        e->used = true;  // kept for the next frame, drawn either way
        // A new 300 x 200 picture (60000 pixels) goes on to Place now; one of 300 x 300 (90000) is
        // over the limit of 65536 and is placed next frame if the same key comes again.
        if (moving || rect.width * rect.height > MAX_TEXELS_AT_ONCE_) {
            picture.Draw(list, rect, tint);
            return;
        }
    }
    e->used = true;
    if (e->state == State::Candidate) e->state = Place(*e, list);
    if (e->state == State::Geometry) {
        picture.Draw(list, rect, tint);
        return;
    }
    // Cached without a texture means Place found no area to draw, so no quad is added.
    if (!e->texture) return;
    // GL draws the texture's first row at the bottom: v runs upwards.
    const std::intptr_t id = std::intptr_t(e->texture) | UiGl::PREMULTIPLIED;
    list.AddImage(reinterpret_cast<ImTextureID>(id), {float(e->x), float(e->y)},
                  {float(e->x + e->width), float(e->y + e->height)}, {0, 1}, {1, 0},
                  IM_COL32_WHITE);
}

PictureCache::State PictureCache::Place(Entry& e, const ImDrawList& like) {
    // The whole pixels its geometry touches.
    ImDrawList& scratch = Scratch(like, e.rect);
    e.sprite.lock()->picture()->Draw(scratch, e.rect, e.tint);
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (const ImDrawVert& v : scratch.VtxBuffer) {
        x0 = std::min(x0, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        x1 = std::max(x1, v.pos.x);
        y1 = std::max(y1, v.pos.y);
    }
    if (x1 <= x0 || y1 <= y0) return State::Cached;  // nothing to draw: no texture
    // Rounded outwards: geometry from 10.3 to 20.2 gives x = 10 and width = 21 - 10 = 11, so
    // partly covered edge pixels are kept.
    e.x = int(std::floor(x0));
    e.y = int(std::floor(y0));
    e.width = int(std::ceil(x1)) - e.x;
    e.height = int(std::ceil(y1)) - e.y;
    // The sides are tested first, so the product stays within 2048 x 2048 and cannot overflow an
    // int. 2048 x 512 is exactly MAX_TEXELS_ and is still cached.
    if (e.width > MAX_SIDE_ || e.height > MAX_SIDE_ || e.width * e.height > MAX_TEXELS_)
        return State::Geometry;
    glGenTextures(1, &e.texture);  // filled by RenderNew before the frame is drawn
    // An index rather than a pointer, because a later Draw in the same frame may grow entries_ and
    // move its elements.
    to_render_.push_back(std::size_t(&e - entries_.data()));
    return State::Cached;
}

ImDrawList& PictureCache::Scratch(const ImDrawList& like, const UiRect& clip) {
    if (!scratch_) scratch_ = std::make_unique<ImDrawList>(like._Data);
    // The reset empties the list along with its texture and clip stacks and its flags, so all
    // three are set again after it. The returned list is shared: its contents last only until the
    // next call.
    scratch_->_ResetForNewFrame();
    scratch_->Flags = flags_;
    scratch_->PushTextureID(atlas_);
    scratch_->PushClipRect({clip.x, clip.y}, {clip.xMax(), clip.yMax()});
    return *scratch_;
}

void PictureCache::RenderNew(UiGl& gl) {
    if (to_render_.empty() || !scratch_) return;
    // The clear colour is left as this sets it: every clear of the renderer sets its own, and
    // reading it back waits, in a browser, for the GPU to finish all the drawing before it.
    GLint drawFramebuffer = 0, readFramebuffer = 0, activeTexture = 0, texture = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    for (std::size_t i : to_render_) {
        Entry& e = entries_[i];
        glBindTexture(GL_TEXTURE_2D, e.texture);
        // Drawn at whole pixels, texel for pixel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // The same geometry through the same blending over transparent black leaves the
        // picture premultiplied by its coverage.
        ImDrawList& scratch =
            Scratch(*scratch_, {float(e.x), float(e.y), float(e.width), float(e.height)});
        const std::shared_ptr<Sprite> sprite = e.sprite.lock();
        if (sprite && sprite->picture()) sprite->picture()->Draw(scratch, e.rect, e.tint);
        ImDrawList* lists[] = {&scratch};
        ImDrawData data;
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.TotalVtxCount = scratch.VtxBuffer.Size;
        data.TotalIdxCount = scratch.IdxBuffer.Size;
        data.DisplayPos = ImVec2(float(e.x), float(e.y));
        data.DisplaySize = ImVec2(float(e.width), float(e.height));
        data.FramebufferScale = ImVec2(1, 1);
        gl.Render(data, e.width, e.height);
        ++textures_made_;
    }
    to_render_.clear();
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glActiveTexture(GLenum(activeTexture));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void PictureCache::BeginFrame() {
    for (std::size_t i : to_render_) {  // drawn into lists that were never rendered
        Entry& e = entries_[i];
        glDeleteTextures(1, &e.texture);
        e.texture = 0;
        // Back to Candidate, so the next Draw with this key measures it again and gives it a new
        // texture.
        e.state = State::Candidate;
    }
    // Emptied before the erase below, which shifts entries and would leave these indices pointing
    // at others.
    to_render_.clear();
    std::erase_if(entries_, [](const Entry& e) {
        if (e.used) return false;
        if (e.texture) glDeleteTextures(1, &e.texture);
        return true;
    });
    // From here on, used is set again only by Draw, which is how Draw tells an entry left from the
    // last frame from one already drawn in this one.
    for (Entry& e : entries_) e.used = false;
}

void PictureCache::Clear() {
    for (Entry& e : entries_)
        if (e.texture) glDeleteTextures(1, &e.texture);
    entries_.clear();
    to_render_.clear();
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
}

}  // namespace tt
