// UiSystem: the service that lays out the canvases, routes pointers to widgets and draws them.
//
// Pointers come in as plain calls (PointerDown/Move/Up with screen pixels), so SDL events,
// the input layer and tests feed it alike; HandleEvent translates an SDL mouse or finger
// event into them. The widget under a pointer is the topmost one that blocks pointers, in draw
// order; each finger presses its own widget.
//
// Headless the system lays out and routes without drawing. InitGraphics (with a GL context
// current) turns on drawing: every shown canvas is drawn over the cameras through Dear ImGui's
// draw lists and UiGl, as one of the Renderer's overlays when the scene has a
// Renderer (else in OnDraw); pictures that stay put come from textures (PictureCache).
// BuildDrawData fills the draw lists alone (touching GL only once graphics are on).
//
// With a Renderer the screen size follows its drawable size at every frame's start, so the UI
// and the cameras share one screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Service.h"
#include "platform/ui/RectTransform.h"

union SDL_Event;
struct ImDrawData;

namespace tt {

class Scene;
class Canvas;
class UiElement;
class Selectable;

class UiSystem : public Service {
  public:
    static constexpr std::int64_t MOUSE_POINTER = -1;

    explicit UiSystem(Scene& scene);  // takes in canvases already switched on
    ~UiSystem() override;

    // [SECTION] Screen
    void SetScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    float scale() const;  // pixels per reference unit

    // [SECTION] Pointers (screen pixels, top-left origin)
    void PointerDown(std::int64_t id, float x, float y);
    void PointerMove(std::int64_t id, float x, float y);
    void PointerUp(std::int64_t id, float x, float y);
    // Feeds a mouse-button, mouse-motion or finger event; false for any other event. Finger
    // positions are fractions of the window, mouse positions are window points scaled to the
    // screen size given by SetScreenSize (windowWidth/Height: the window's size in points).
    bool HandleEvent(const SDL_Event& event, int windowWidth, int windowHeight);
    // The topmost element that blocks pointers at a point, and the widget it belongs to.
    UiElement* HitTest(float x, float y);
    Selectable* WidgetAt(float x, float y);
    Selectable* PressedBy(std::int64_t id) const;
    int pressedCount() const { return static_cast<int>(presses_.size()); }

    // [SECTION] Drawing
    void InitGraphics();      // a GL 3.3 (or GLES 3) context must be current
    void ShutdownGraphics();  // before the context goes
    bool graphicsReady() const { return gl_ready_; }
    // Lays out and fills the draw lists of one frame at this size (without GL while graphics
    // are off; with them on, the GL context must be current).
    const ImDrawData* BuildDrawData(int width, int height);
    // The same, at most once per scene frame and size: a look at this frame's picture before it
    // is drawn (to tell whether anything changed) costs no second build when it is drawn.
    const ImDrawData* FrameDrawData(int width, int height);
    // Times the font atlas was baked: each bake stalls its frame (tens of milliseconds).
    int fontBakes() const { return font_bakes_; }
    int pictureTextures() const;  // pictures drawn into textures so far (PictureCache)
    // BuildDrawData, then renders through GL when graphics are on.
    void Draw(int width, int height);
    void OnDraw() override;
    void OnFrameBegin() override;  // follows the Renderer's size; releases presses of gone widgets

    // The font file for a family through fontconfig, else of the nearest font it offers; with
    // a language (a tag such as "ru"), only a font that covers it. Empty when none is found.
    static std::string FindFontFile(const char* family, const char* language = nullptr);

    // Called by Canvas.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // One laid-out element in draw order.
    struct Entry {
        UiElement* element;
        UiRect rect;
        int canvas;  // index into the frame's canvas list
    };
    // Layout of the shown canvases at the current screen size, in draw order.
    const std::vector<Entry>& Layout();

  private:
    void Render(const ImDrawData& data, int width, int height);  // through GL, when it is on
    struct Press {
        std::int64_t id;
        Ref<Selectable> widget;
        UiRect rect;
    };
    struct Graphics;
    void EnsureContext();
    void ReleaseGone();
    void Release(Press& p, Vec2 position, bool click);
    Selectable* OwnerWidget(UiElement* e) const;
    UiRect RectOf(const Selectable* s);

    Scene& scene_;
    int width_ = 640, height_ = 480;
    std::vector<Canvas*> canvases_;
    std::vector<Entry> layout_;
    std::vector<Press> presses_;
    std::unique_ptr<Graphics> graphics_;
    bool gl_ready_ = false;
    int font_bakes_ = 0;
    int overlay_ = 0;                         // the Renderer's overlay id while drawing through it
    const ImDrawData* frame_data_ = nullptr;  // FrameDrawData's, of frame frame_built_
    std::int64_t frame_built_ = -1;
};

}  // namespace tt
