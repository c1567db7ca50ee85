// UiSystem: layout of the shown canvases, pointer routing and drawing.
//
// [SECTION] Canvases and layout
// [SECTION] Pointers
// [SECTION] SDL events
// [SECTION] Drawing
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include "platform/render/Gl.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPaths.h"
#else
#include <fontconfig/fontconfig.h>
#endif
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGl.h"
#include "platform/ui/UiPainter.h"

namespace tt {

// The context and fonts come from EnsureContext, the GL parts from InitGraphics, so draw data can
// be built without GL; the painter then gets no picture cache.
struct UiSystem::Graphics {
    ImGuiContext* context = nullptr;
    std::unique_ptr<FontCache> fonts;
    float fontsScale = -1.0f;  // the scale every text's size was last asked for at
    GLuint fontTexture = 0;
    UiGl gl;
    PictureCache pictures;
};

namespace {

// Makes a context current for a scope and puts the previous one back.
class ContextScope {
  public:
    // ImGui's calls act on one current context, so other ImGui users in the process must find
    // theirs as they left it.
    explicit ContextScope(ImGuiContext* c) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(c);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }

  private:
    ImGuiContext* previous_;
};

// The font atlas as one channel, read as white with the glyphs' coverage in alpha: an
// RGBA copy of a large atlas holds four times the memory for the same picture.
GLuint UploadFontAtlas(ImFontAtlas& atlas, GLuint texture) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
#ifdef __EMSCRIPTEN__
    // WebGL has no swizzles: white letters with the coverage as alpha, two bytes a texel.
    std::vector<unsigned char> la(std::size_t(width) * height * 2, 255);
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) la[2 * i + 1] = pixels[i];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, la.data());
#else
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#endif
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)));
    atlas.ClearTexData();  // the texture holds it now
    return texture;
}

// Sibling indexes from the root down to t. Compared as vectors they give the hierarchy's
// depth-first order: {0, 2} comes before its child {0, 2, 1}, and both before {1}.
std::vector<int> HierarchyPath(const Transform& t) {
    std::vector<int> path;
    for (const Transform* p = &t; p; p = p->parent()) path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled()) Register(c);
}

UiSystem::~UiSystem() {
    // The renderer may already be gone with the scene's other services: its overlay list is
    // not touched here.
    overlay_ = 0;
    if (graphics_ && graphics_->context) {
        if (gl_ready_) ShutdownGraphics();
        ImGui::DestroyContext(graphics_->context);
    }
}

// [SECTION] Canvases and layout

void UiSystem::SetScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

float UiSystem::scale() const {
    return Canvas::ScaleFactor(float(width_), float(height_));
}

void UiSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

// Rebuilds layout_ from scratch: the enabled elements of the shown canvases with their pixel
// rectangles, from back to front. HitTest reads the list from the end and BuildDrawData from the
// start, so what is drawn on top also gets the pointer first. Entries hold plain pointers, so they
// are good only until the hierarchy changes or the next call.
const std::vector<UiSystem::Entry>& UiSystem::Layout() {
    struct Ordered {
        Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Ordered> order;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled()) order.push_back({c, HierarchyPath(c->transform())});
    std::stable_sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.path < b.path;
    });

    layout_.clear();
    const float s = scale();
    const UiRect screen{0, 0, float(width_), float(height_)};
    // A lambda cannot name itself, so walk is handed itself as self. An object's own elements go
    // in before its children's, which therefore draw over them; a disabled element is left out but
    // its children are still visited.
    auto walk = [&](auto& self, GameObject& go, const UiRect& rect, int ci) -> void {
        for (auto& comp : go.components()) {
            auto* e = dynamic_cast<UiElement*>(comp.get());
            if (!e || !e->isActiveAndEnabled()) continue;
            if (auto* sel = dynamic_cast<Selectable*>(e)) sel->ApplyVisualState();
            layout_.push_back({e, rect, ci});
        }
        for (Transform* child : go.transform().children()) {
            GameObject& cg = child->gameObject();
            // A nested canvas is walked as a root of its own, with the whole screen as its
            // rectangle and its own place in the order; going into it here would list its elements
            // twice.
            if (!cg.activeSelf() || cg.IsDestroyed() || cg.GetComponent<Canvas>()) continue;
            const auto* rt = cg.GetComponent<RectTransform>();
            self(self, cg, rt ? rt->RectIn(rect, s) : rect, ci);
        }
    };
    for (std::size_t i = 0; i < order.size(); ++i)
        walk(walk, order[i].canvas->gameObject(), screen, int(i));
    return layout_;
}

UiElement* UiSystem::HitTest(float x, float y) {
    Layout();
    const float s = scale();
    for (auto it = layout_.rbegin(); it != layout_.rend(); ++it)
        if (it->element->BlocksPointer() && it->element->HitRect(it->rect, s).Contains(x, y))
            return it->element;
    return nullptr;
}

Selectable* UiSystem::OwnerWidget(UiElement* e) const {
    if (!e) return nullptr;
    if (auto* s = dynamic_cast<Selectable*>(e)) return s;
    // A graphic hands the pointer to the nearest widget it belongs to, up to its canvas.
    for (Transform* t = &e->transform(); t; t = t->parent()) {
        GameObject& go = t->gameObject();
        // A disabled widget is passed over and the search goes on to its parents. The canvas test
        // comes after, so a widget on the canvas object itself is still found.
        if (auto* s = go.GetComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
        if (go.GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Selectable* UiSystem::WidgetAt(float x, float y) {
    return OwnerWidget(HitTest(x, y));
}

// Reads layout_ as last built, so callers lay out first, directly or through WidgetAt. A pressed
// widget that has left the layout keeps the rectangle of its press; a widget found in neither gets
// an empty one.
UiRect UiSystem::RectOf(const Selectable* s) {
    for (const Entry& e : layout_)
        if (e.element == s) return e.rect;
    for (const Press& p : presses_)
        if (p.widget.Get() == s) return p.rect;
    return {};
}

// [SECTION] Pointers

Selectable* UiSystem::PressedBy(std::int64_t id) const {
    for (const Press& p : presses_)
        if (p.id == id) return p.widget.Get();
    return nullptr;
}

void UiSystem::Release(Press& p, Vec2 position, bool click) {
    Press done = p;  // the list may change inside the handlers
    // The press goes before the handlers run, so PressedBy no longer reports it to them. p may
    // refer to the erased entry from here on, which is why only done is used.
    std::erase_if(presses_, [&](const Press& q) { return q.id == done.id; });
    Selectable* w = done.widget.Get();
    if (!w) return;
    // Pairs with the increment in PointerDown. It is a count because two fingers can hold one
    // widget, and it drops to 0 only when both have lifted.
    --w->press_count_;
    const PointerEvent ev{done.id, position, done.rect};
    w->OnPointerUp(ev);
    // OnPointerUp may have destroyed the widget, so the reference is tested again before the
    // click.
    if (click && done.widget) w->OnPointerClick(ev);
}

// Ends the presses whose widget can no longer take them. A destroyed widget has nobody to tell and
// its press is just dropped; a hidden or disabled one still gets OnPointerUp, at the centre of its
// last rectangle and without a click.
void UiSystem::ReleaseGone() {
    for (std::size_t i = 0; i < presses_.size();) {
        Press& p = presses_[i];
        if (!p.widget) {
            presses_.erase(presses_.begin() + std::ptrdiff_t(i));
        } else if (!p.widget->isActiveAndEnabled()) {
            Release(p, p.rect.center(), false);
            i = 0;  // handlers may have changed the list
        } else {
            ++i;
        }
    }
}

void UiSystem::PointerDown(std::int64_t id, float x, float y) {
    ReleaseGone();
    for (Press& p : presses_)
        if (p.id == id) {
            Release(p, {x, y}, false);  // a lost release: end the old press first
            break;
        }
    Selectable* w = WidgetAt(x, y);
    if (!w || !w->interactable || scene_.time.unscaledTime < w->pressableFrom) return;
    const UiRect r = RectOf(w);
    presses_.push_back({id, Ref<Selectable>(w), r});
    ++w->press_count_;
    w->OnPointerDown({id, {x, y}, r});
}

// A drag goes to the widget that took the press, wherever the pointer is now; a move without a
// press reaches no widget, so there is no hovering here.
void UiSystem::PointerMove(std::int64_t id, float x, float y) {
    ReleaseGone();
    for (Press& p : presses_) {
        if (p.id != id) continue;
        // The widget may have moved since the press, so its rectangle is worked out anew.
        Layout();
        p.rect = RectOf(p.widget.Get());
        p.widget->OnPointerDrag({id, {x, y}, p.rect});
        return;
    }
}

void UiSystem::PointerUp(std::int64_t id, float x, float y) {
    ReleaseGone();
    for (Press& p : presses_) {
        if (p.id != id) continue;
        // A click needs the release to be over the pressed widget: pressing A and letting go over
        // B gives A an OnPointerUp and no click, and B nothing.
        Selectable* over = WidgetAt(x, y);
        Selectable* w = p.widget.Get();
        p.rect = RectOf(w);
        Release(p, {x, y}, over == w && w->interactable);
        return;
    }
}

void UiSystem::OnFrameBegin() {
    if (const Renderer* r = scene_.GetService<Renderer>()) {
        const Size size = r->screenSize();
        SetScreenSize(size.width, size.height);
    }
    ReleaseGone();
}

// [SECTION] SDL events

bool UiSystem::HandleEvent(const SDL_Event& e, int windowWidth, int windowHeight) {
    const float kx = windowWidth > 0 ? float(width_) / float(windowWidth) : 1.0f;
    const float ky = windowHeight > 0 ? float(height_) / float(windowHeight) : 1.0f;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                PointerDown(MOUSE_POINTER, float(e.button.x) * kx, float(e.button.y) * ky);
            else
                PointerUp(MOUSE_POINTER, float(e.button.x) * kx, float(e.button.y) * ky);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                PointerMove(MOUSE_POINTER, float(e.motion.x) * kx, float(e.motion.y) * ky);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const std::int64_t id = std::int64_t(e.tfinger.fingerId);
            const float x = e.tfinger.x * float(width_), y = e.tfinger.y * float(height_);
            if (e.type == SDL_FINGERDOWN)
                PointerDown(id, x, y);
            else if (e.type == SDL_FINGERUP)
                PointerUp(id, x, y);
            else
                PointerMove(id, x, y);
            return true;
        }
        default:
            return false;
    }
}

// [SECTION] Drawing

#ifdef __EMSCRIPTEN__
// The page brings its font among its preloaded files: there is no font configuration to ask.
std::string UiSystem::FindFontFile(const char*, const char*) {
    return web::FONT_FILE;
}
#else
std::string UiSystem::FindFontFile(const char* family, const char* language) {
    std::string result;
    // A configuration of our own, released after the look-up, rather than the global one.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (language) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    // The family when it is there, else the nearest font fontconfig offers; with a language,
    // only a font that covers it (the best match may be any font at all).
    FcLangSet* wanted = FcLangSetCreate();
    if (language) FcLangSetAdd(wanted, reinterpret_cast<const FcChar8*>(language));
    if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &res)) {
        for (int i = 0; i < fonts->nfont && result.empty(); ++i) {
            FcPattern* font = fonts->fonts[i];
            FcChar8* file = nullptr;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            std::string f = reinterpret_cast<const char*>(file);
            const auto dot = f.rfind('.');
            const std::string ext = dot == std::string::npos ? "" : f.substr(dot);
            if (ext != ".ttf" && ext != ".otf" && ext != ".TTF") continue;
            FcLangSet* langs = nullptr;
            if (language && (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch ||
                             !FcLangSetContains(langs, wanted)))
                continue;
            result = f;
        }
        FcFontSetDestroy(fonts);
    }
    FcLangSetDestroy(wanted);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return result;
}
#endif

void UiSystem::InitGraphics() {
    if (gl_ready_) return;
    EnsureContext();
    // The font atlas is uploaded by UploadFontAtlas whenever the font sizes change.
    gl_ready_ = graphics_->gl.Init();
    if (!gl_ready_) {
        Log("UI", "the GL drawing did not start");
        return;
    }
    // With a renderer the UI is one of its overlays: after the cameras, before later overlays.
    if (Renderer* r = scene_.GetService<Renderer>())
        overlay_ = r->AddOverlay([this, r] {
            const Size size = r->screenSize();
            Draw(size.width, size.height);
        });
}

void UiSystem::ShutdownGraphics() {
    if (!gl_ready_) return;
    if (overlay_)
        if (Renderer* r = scene_.GetService<Renderer>()) r->RemoveOverlay(overlay_);
    overlay_ = 0;
    graphics_->pictures.Clear();
    graphics_->gl.Shutdown();
    if (graphics_->fontTexture) glDeleteTextures(1, &graphics_->fontTexture);
    graphics_->fontTexture = 0;
    gl_ready_ = false;
}

void UiSystem::EnsureContext() {
    if (graphics_) return;
    graphics_ = std::make_unique<Graphics>();
    Graphics* g = graphics_.get();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    g->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(g->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // large draw lists split
    // The texts are English and Russian: the font must have Cyrillic letters.
    static const std::string fontFile = [] {
        std::string f = UiSystem::FindFontFile("DejaVu Sans", "ru");
        if (f.empty())
            Log("UI",
                "no font with Cyrillic letters found through fontconfig (install "
                "fonts-dejavu-core); Russian texts will show as \"?\"");
        return f;
    }();
    g->fonts = std::make_unique<FontCache>(*io.Fonts, fontFile);
    ImGui::SetCurrentContext(previous);
}

// Works without GL too. The order matters: the layout says which texts are shown, their sizes must
// be baked before NewFrame locks the atlas, and the elements draw between NewFrame and Render. The
// result belongs to the ImGui context and lasts until its next NewFrame.
const ImDrawData* UiSystem::BuildDrawData(int width, int height) {
    SetScreenSize(width, height);
    ReleaseGone();
    Layout();
    EnsureContext();
    ContextScope scope(graphics_->context);
    const float s = scale();
    FontCache& fonts = *graphics_->fonts;
    if (s != graphics_->fontsScale) {
        // Every text the screens hold, shown or not, is baked with the first frame at a scale:
        // a message that appears later would otherwise stall its frame for a rebake.
        graphics_->fontsScale = s;
        for (const Text* t : scene_.FindObjectsOfType<Text>()) fonts.Want(t->fontSize * s);
    }
    // Asked every frame for the laid-out texts, so a changed fontSize or a new text is caught too:
    // 14 units at a scale of 1.5 ask for 21 pixels.
    for (const Entry& e : layout_)
        if (auto* t = dynamic_cast<Text*>(e.element)) fonts.Want(t->fontSize * s);
    if (fonts.Update(s)) {
        ++font_bakes_;
        if (gl_ready_)
            graphics_->fontTexture = UploadFontAtlas(*ImGui::GetIO().Fonts, graphics_->fontTexture);
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width_), float(height_));
    // A fixed step: NewFrame wants a positive one, and no real frame time is passed in here.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    PictureCache* pictures = gl_ready_ ? &graphics_->pictures : nullptr;
    if (pictures) pictures->BeginFrame();
    UiPainter painter(*ImGui::GetBackgroundDrawList(), fonts, s, pictures);
    for (const Entry& e : layout_) e.element->Draw(painter, e.rect);
    ImGui::Render();
    return ImGui::GetDrawData();
}

int UiSystem::pictureTextures() const {
    return graphics_ ? graphics_->pictures.texturesMade() : 0;
}

const ImDrawData* UiSystem::FrameDrawData(int width, int height) {
    const std::int64_t frame = scene_.time.frameCount;
    if (frame_data_ && frame_built_ == frame && width == width_ && height == height_)
        return frame_data_;
    frame_data_ = BuildDrawData(width, height);
    frame_built_ = frame;
    return frame_data_;
}

void UiSystem::Draw(int width, int height) {
    Render(*BuildDrawData(width, height), width, height);
}

void UiSystem::Render(const ImDrawData& data, int width, int height) {
    if (!gl_ready_) return;
    graphics_->pictures.RenderNew(graphics_->gl);
    graphics_->gl.Render(data, width, height);
}

void UiSystem::OnDraw() {
    if (gl_ready_ && !overlay_) Render(*FrameDrawData(width_, height_), width_, height_);
    frame_data_ = nullptr;  // anything after the frame's own draw builds afresh
}

}  // namespace tt
