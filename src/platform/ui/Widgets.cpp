// Widget behaviour and drawing: selectables, slider, toggle, image, text.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Color.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiGl.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace tt {

// [SECTION] Painter

unsigned PackColor(Vec4 c) {
    auto b = [](float v) { return unsigned(UnitToByte(v)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

ImFont* UiPainter::Font(float pixelSize) {
    return fonts_.Get(pixelSize);
}

// Shapes added while this object lives use the solid texture. The destructor pops it again, so let
// the object end before adding text, which needs the font's texture.
SolidShapes::SolidShapes(ImDrawList& list) : list_(list) {
    list_.PushTextureID(reinterpret_cast<ImTextureID>(UiGl::SOLID_TEXTURE));
}

SolidShapes::~SolidShapes() {
    list_.PopTextureID();
}

bool UsesAtlasLines(const ImDrawList& list, float thickness) {
    // ImGui's own rule for its textured lines.
    const int flags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedLinesUseTex;
    // Thin lines count as one pixel: 0.4 becomes 1 and can pass, while 2.5 leaves a fraction of
    // 0.5 and fails the test below.
    thickness = std::max(thickness, 1.0f);
    const int whole = int(thickness);
    return (list.Flags & flags) == flags && whole < IM_DRAWLIST_TEX_LINES_WIDTH_MAX &&
           thickness - float(whole) <= 0.00001f && list._FringeScale == 1.0f;
}

// [SECTION] Selectable

void Selectable::ApplyVisualState() {
    // An assigned target wins over a Graphic on the same object; with neither, there is nothing to
    // tint.
    Graphic* g = targetGraphic.Get();
    if (!g) g = gameObject().GetComponent<Graphic>();
    if (!g) return;
    // Disabled is tested first, so a widget switched off while pressed shows the disabled colour.
    g->stateTint = !interactable ? disabledColor : isPressed() ? pressedColor : normalColor;
}

// [SECTION] Slider

float Slider::normalizedValue() const {
    // An empty range gives 0 instead of dividing by zero.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs its low bound first, so the ends are put in order in case the range runs
    // backwards.
    value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float v) {
    const float old = value_;
    SetValueWithoutNotify(v);
    // The comparison is made after clamping, so pushing past an end already reached tells
    // listeners nothing.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetFromPointer(const PointerEvent& e) {
    if (e.rect.width <= 0) return;
    // Near either end the value snaps to that end. The cap of a quarter of the width keeps at
    // least the middle half free for other values. With x 100, width 200 and a snap of 10, a
    // pointer at 108 gives 0, at 150 gives 0.25 and at 290 gives 1.
    const float snap = std::min(endSnap * handleRadius * scale_, e.rect.width * 0.25f);
    float t = (e.position.x - e.rect.x) / e.rect.width;
    if (e.position.x <= e.rect.x + snap) t = 0.0f;
    if (e.position.x >= e.rect.xMax() - snap) t = 1.0f;
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The scale is taken at the press and kept in scale_ for the snap distance of the drags that
    // follow.
    if (const UiSystem* ui = scene().GetService<UiSystem>()) scale_ = ui->scale();
    // Fires before the value moves, so a listener can still read the old value.
    onPointerDown.Invoke();
    SetFromPointer(e);
}

void Slider::StepByKey(int direction) {
    if (!interactable || direction == 0) return;
    // The step is wrapped in the same down and up events as a pointer press; only the sign of
    // direction matters, not its size.
    onPointerDown.Invoke();
    const float step = (maxValue - minValue) * keyStep * (direction < 0 ? -1.0f : 1.0f);
    SetValue(value_ + step);
    onPointerUp.Invoke();
}

// The handle's centre reaches both ends of the track, so the area grows by one radius on each side
// and is at least as tall as the handle. A 100 by 4 rect at y 10 with radius 8 becomes 116 wide
// and 16 tall, from y 4.
UiRect Slider::HitRect(const UiRect& r, float scale) const {
    const float radius = handleRadius * scale;
    UiRect hit = r;
    hit.x -= radius;
    hit.width += 2 * radius;
    if (hit.height < 2 * radius) {
        hit.y = r.y + r.height * 0.5f - radius;
        hit.height = 2 * radius;
    }
    return hit;
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    // A slider disabled in the middle of a drag keeps its value, though the release still fires
    // onPointerUp.
    if (interactable) SetFromPointer(e);
}

void Slider::OnPointerUp(const PointerEvent&) {
    onPointerUp.Invoke();
}

void Slider::Draw(UiPainter& p, const UiRect& r) {
    const Vec4 tint = !interactable ? disabledColor : isPressed() ? pressedColor : normalColor;
    const float s = p.scale();
    const float cy = r.y + r.height * 0.5f, half = trackThickness * s * 0.5f;
    // normalizedValue does not clamp, so this keeps the handle on the track if the range shrank
    // after the value was set.
    const float hx = r.x + r.width * std::clamp(normalizedValue(), 0.0f, 1.0f);
    ImDrawList& l = p.list();
    SolidShapes solid(l);
    l.AddRectFilled({r.x, cy - half}, {r.xMax(), cy + half}, PackColor(trackColor * tint), half);
    if (hx > r.x)
        l.AddRectFilled({r.x, cy - half}, {hx, cy + half}, PackColor(fillColor * tint), half);
    l.AddCircleFilled({hx, cy}, handleRadius * s, PackColor(handleColor * tint));
    if (focused)
        l.AddCircle({hx, cy}, (handleRadius + 4) * s, PackColor(focusColor * tint), 0, 2.5f * s);
}

// [SECTION] Toggle

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(is_on_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    is_on_ = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == is_on_) {
        // Setting the same state again fires no event but still brings the graphic back in step
        // with it.
        ShowGraphic();
        return;
    }
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

// [SECTION] Image

void Image::Draw(UiPainter& p, const UiRect& rect) {
    const Vec4 c = drawColor();
    if (c.a <= 0) return;
    ImDrawList& l = p.list();
    if (!sprite) {
        SolidShapes solid(l);
        l.AddRectFilled({rect.x, rect.y}, {rect.xMax(), rect.yMax()}, PackColor(c),
                        cornerRadius * p.scale());
        return;
    }
    UiRect r = rect;
    const bool scaled = (preserveAspect || cover) && sprite->width() > 0 && sprite->height() > 0;
    if (scaled) {
        const float kx = rect.width / sprite->width(), ky = rect.height / sprite->height();
        // Cover fills the rect and fit stays inside it; cover wins if both are set. A 200 by 100
        // sprite in a 100 by 100 rect has factors 0.5 and 1: cover draws it 200 wide, starting 50
        // left of the rect, and fit draws it 100 by 50, 25 down.
        const float k = cover ? std::max(kx, ky) : std::min(kx, ky);
        r.width = sprite->width() * k;
        r.height = sprite->height() * k;
        r.x = rect.x + (rect.width - r.width) * 0.5f;
        r.y = rect.y + (rect.height - r.height) * 0.5f;
    }
    // Cuts off what cover lets stick out, within the clip already in force. The pop at the end
    // must keep the same condition.
    if (cover) l.PushClipRect({rect.x, rect.y}, {rect.xMax(), rect.yMax()}, true);
    if (const Picture* pic = sprite->picture()) {
        if (PictureCache* cache = p.pictures())
            cache->Draw(l, sprite, r, c);
        else
            pic->Draw(l, r, c);
    } else if (sprite->texture()) {
        const ImTextureID id = reinterpret_cast<ImTextureID>(std::intptr_t(sprite->texture()));
        l.AddImage(id, {r.x, r.y}, {r.xMax(), r.yMax()}, {sprite->uv0().x, sprite->uv0().y},
                   {sprite->uv1().x, sprite->uv1().y}, PackColor(c));
    }
    if (cover) l.PopClipRect();
}

// [SECTION] Text

void Text::SetText(std::string s) {
    if (s == text_) return;
    text_ = std::move(s);
    runs_dirty_ = true;
}

const std::vector<TextRun>& Text::runs() const {
    // The colour and the rich text flag can change without SetText, so they are compared with the
    // values the cached runs were built from.
    if (runs_dirty_ || runs_color_ != color || runs_rich_ != richText) {
        if (richText)
            runs_ = ParseRichText(text_, color);
        else
            runs_ = text_.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text_, color}};
        runs_color_ = color;
        runs_rich_ = richText;
        runs_dirty_ = false;
    }
    return runs_;
}

namespace {

// A span runs to the begin of the next one, or to the end of the line for the last.
struct ColorSpan {
    std::size_t begin;  // offset into the line
    Vec4 color;
};

struct LogicalLine {
    std::string text;
    std::vector<ColorSpan> spans;
};

// A run may cross lines and a line may hold several runs: "ab\nc" in red then "d" in blue gives
// "ab" with one span and "cd" with spans at 0 and 1. There is at least one line, even for no runs.
void SplitLines(const std::vector<TextRun>& runs, std::vector<LogicalLine>& lines) {
    lines.clear();
    lines.emplace_back();
    for (const TextRun& run : runs) {
        std::size_t i = 0;
        while (i <= run.text.size()) {
            const std::size_t nl = run.text.find('\n', i);
            const std::size_t end = nl == std::string::npos ? run.text.size() : nl;
            LogicalLine& line = lines.back();
            if (end > i) {
                line.spans.push_back({line.text.size(), run.color});
                line.text.append(run.text, i, end - i);
            }
            if (nl == std::string::npos) break;
            lines.emplace_back();
            i = nl + 1;
        }
    }
}

}  // namespace

void Text::Draw(UiPainter& p, const UiRect& rect) {
    const auto& rs = runs();
    if (rs.empty()) return;
    const float px = fontSize * p.scale();
    ImFont* font = p.Font(px);
    if (!font || px <= 0) return;
    // Word wrapping takes a scale relative to the font's own size, while measuring and drawing
    // take px.
    const float k = px / font->FontSize;

    // Both buffers keep their storage between calls. The visuals point into lines, so lines must
    // not change until drawing is done.
    thread_local std::vector<LogicalLine> lines;
    struct Visual {
        const LogicalLine* line;
        std::size_t begin, end;
        float width;
    };
    thread_local std::vector<Visual> visuals;
    SplitLines(rs, lines);
    visuals.clear();
    for (const LogicalLine& line : lines) {
        const char* s = line.text.data();
        const char* e = s + line.text.size();
        const char* cur = s;
        // The body runs once even for an empty line, so blank lines keep their height.
        do {
            const char* cut = e;
            if (wrap && rect.width > 0) cut = font->CalcWordWrapPositionA(k, cur, e, rect.width);
            if (cut == cur && cur < e) cut = cur + 1;  // one glyph wider than the box
            const float w = font->CalcTextSizeA(px, FLT_MAX, 0, cur, cut).x;
            visuals.push_back({&line, std::size_t(cur - s), std::size_t(cut - s), w});
            cur = cut;
            while (cur < e && *cur == ' ') ++cur;  // a wrapped line starts at its word
        } while (cur < e);
    }

    const float lineH = px * lineSpacing;
    // The last line counts without extra spacing: three lines at 20 px and spacing 1.5 make 2 × 30
    // + 20 = 80. There is at least one visual, so the subtraction cannot wrap round.
    const float total = lineH * float(visuals.size() - 1) + px;
    const int a = int(alignment);
    // Alignment counts row by row in threes: 5 gives column 2 and row 1, so right and middle.
    const int col = a % 3, row = a / 3;
    float y = row == 0   ? rect.y
              : row == 1 ? rect.y + (rect.height - total) * 0.5f
                         : rect.yMax() - total;
    ImDrawList& l = p.list();
    for (const Visual& v : visuals) {
        float x = col == 0   ? rect.x
                  : col == 1 ? rect.x + (rect.width - v.width) * 0.5f
                             : rect.xMax() - v.width;
        x = std::round(x);
        const auto& spans = v.line->spans;
        const char* base = v.line->text.data();
        for (std::size_t i = 0; i < spans.size(); ++i) {
            // Draws only the part of the span inside this visual line. With spans at 0 and 3 and a
            // visual of 4 to 6, the first gives 4 to 3 and is skipped, the second 4 to 6.
            const std::size_t sb = std::max(spans[i].begin, v.begin);
            const std::size_t se =
                std::min(i + 1 < spans.size() ? spans[i + 1].begin : v.line->text.size(), v.end);
            if (sb >= se) continue;
            const ImU32 c = PackColor(spans[i].color * stateTint);
            l.AddText(font, px, {x, std::round(y)}, c, base + sb, base + se);
            // The next colour starts where this piece ends.
            x += font->CalcTextSizeA(px, FLT_MAX, 0, base + sb, base + se).x;
        }
        // y keeps its fraction and is rounded only when drawn, so rounding errors do not add up
        // over the lines.
        y += lineH;
    }
}

}  // namespace tt
