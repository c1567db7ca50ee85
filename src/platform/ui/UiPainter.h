// UiPainter: what a UiElement draws with during one frame: the frame's ImGui draw list, the
// canvas scale and the font at crisp pixel sizes.
#pragma once

#include <string_view>

#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

struct ImDrawList;
struct ImFont;

namespace tt {

class FontCache;
class PictureCache;

class UiPainter {
  public:
    // pictures: where pictures that stay put are kept as textures; null without GL.
    UiPainter(ImDrawList& list, FontCache& fonts, float scale, PictureCache* pictures = nullptr)
        : list_(list), fonts_(fonts), scale_(scale), pictures_(pictures) {}

    ImDrawList& list() { return list_; }
    PictureCache* pictures() { return pictures_; }
    float scale() const { return scale_; }  // pixels per reference unit
    // The font baked nearest to a pixel size (asks for that size to be baked for next frames).
    ImFont* Font(float pixelSize);

  private:
    ImDrawList& list_;
    FontCache& fonts_;
    float scale_;
    PictureCache* pictures_;
};

// Shapes added while it lives are filled with their vertex colours alone, without the font
// atlas (UiGl then skips the texture fetch for them): fills, and lines anti-aliased by their
// geometry. Not for text, nor for the thin whole-pixel lines ImGui draws from the atlas's baked
// lines (UsesAtlasLines).
class SolidShapes {
  public:
    explicit SolidShapes(ImDrawList& list);
    ~SolidShapes();
    SolidShapes(const SolidShapes&) = delete;
    SolidShapes& operator=(const SolidShapes&) = delete;

  private:
    ImDrawList& list_;
};

// Whether ImGui draws a polyline of this thickness from the atlas's baked anti-aliased lines.
bool UsesAtlasLines(const ImDrawList& list, float thickness);

// ImGui packs colours as 0xAABBGGRR.
unsigned PackColor(Vec4 c);

}  // namespace tt
