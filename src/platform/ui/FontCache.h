// FontCache: one font file baked into the ImGui atlas at every pixel size the screens use, so
// that text stays sharp at any window size. Sizes are quantised to keep the atlas small.
#pragma once

#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace tt {

class FontCache {
  public:
    FontCache(ImFontAtlas& atlas, std::string fontFile);

    // Size key used for a wanted pixel size.
    static int Quantize(float pixelSize);

    // Notes a size the coming frame needs.
    void Want(float pixelSize);
    // Rebakes when a wanted size is missing; true when the atlas changed. A new scale drops
    // the sizes of the old one.
    bool Update(float scale);
    // The baked font nearest to a size (never null once Update ran).
    ImFont* Get(float pixelSize);
    int bakedCount() const { return int(sizes_.size()); }

  private:
    void Bake();
    ImFontAtlas& atlas_;
    std::string file_;
    float scale_ = -1.0f;
    std::vector<int> sizes_;  // baked, ascending
    std::vector<ImFont*> fonts_;
    std::vector<int> wanted_;
};

}  // namespace tt
