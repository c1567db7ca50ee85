#include "platform/ui/FontCache.h"
#include "platform/engine/Log.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tt {

namespace {

constexpr int MIN_PIXELS = 6;
constexpr int MAX_PIXELS = 256;
constexpr int FIRST_PIXELS = 16;

// The letters and signs of the game's own texts, English and Russian: basic Latin, the Latin-1
// signs (not its accented letters), the Cyrillic letters of Russian, dashes, quotes, the
// ellipsis, the euro and the numero. Each glyph is baked at every size the screens use.
const ImWchar GLYPH_RANGES[] = {0x0020, 0x007E, 0x00A0, 0x00BF, 0x00D7, 0x00D7, 0x0400, 0x045F,
                                0x2010, 0x2027, 0x20AC, 0x20AC, 0x2116, 0x2116, 0};

}  // namespace

FontCache::FontCache(ImFontAtlas& atlas, std::string fontFile)
    : atlas_(atlas), file_(std::move(fontFile)) {}

int FontCache::Quantize(float px) {
    int p = int(std::lround(px));
    if (p >= 48)
        p = (p + 2) / 4 * 4;
    else if (p >= 20)
        p = (p + 1) / 2 * 2;
    return std::clamp(p, MIN_PIXELS, MAX_PIXELS);
}

void FontCache::Want(float px) {
    const int q = Quantize(px);
    if (std::find(wanted_.begin(), wanted_.end(), q) == wanted_.end()) wanted_.push_back(q);
}

bool FontCache::Update(float scale) {
    if (scale != scale_) {
        scale_ = scale;
        if (!sizes_.empty()) {
            sizes_.clear();  // the new scale's sizes come from wanted_
            if (wanted_.empty()) wanted_.push_back(FIRST_PIXELS);
        }
    }
    if (sizes_.empty() && wanted_.empty()) wanted_.push_back(FIRST_PIXELS);
    bool missing = false;
    for (int w : wanted_)
        if (!std::binary_search(sizes_.begin(), sizes_.end(), w)) missing = true;
    if (!missing && !fonts_.empty()) {
        wanted_.clear();
        return false;
    }
    for (int w : wanted_)
        if (!std::binary_search(sizes_.begin(), sizes_.end(), w)) sizes_.push_back(w);
    std::sort(sizes_.begin(), sizes_.end());
    wanted_.clear();
    Bake();
    return true;
}

void FontCache::Bake() {
    atlas_.Clear();
    fonts_.clear();
    static bool warned = false;
    for (int px : sizes_) {
        ImFontConfig cfg;
        cfg.OversampleH = 1;  // baked at the drawn size: no need to oversample
        cfg.OversampleV = 1;
        cfg.PixelSnapH = true;
        ImFont* f = nullptr;
        if (!file_.empty())
            f = atlas_.AddFontFromFileTTF(file_.c_str(), float(px), &cfg, GLYPH_RANGES);
        if (!f) {
            if (!warned) Log("UI", "no font file, using the built-in font");
            warned = true;
            cfg.SizePixels = float(px);
            f = atlas_.AddFontDefault(&cfg);
        }
        fonts_.push_back(f);
    }
    atlas_.Build();
    // The atlas keeps a copy of the font file for every size; the baked glyphs need none.
    atlas_.ClearInputData();
}

ImFont* FontCache::Get(float px) {
    if (fonts_.empty()) return nullptr;
    const int q = Quantize(px);
    auto it = std::lower_bound(sizes_.begin(), sizes_.end(), q);
    if (it != sizes_.end() && *it == q) return fonts_[it - sizes_.begin()];
    Want(px);
    if (it == sizes_.end()) return fonts_.back();
    return fonts_[it - sizes_.begin()];
}

}  // namespace tt
