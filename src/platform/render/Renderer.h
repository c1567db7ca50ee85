// Renderer: the drawing service. After Update it computes every MeshRenderer's visibility on
// the CPU against the frusta of the cameras it draws (headless: the main camera's) and sends
// OnBecameVisible / OnBecameInvisible to all components of the renderer's object. In OnDraw
// it draws the cameras by depth, then the overlays (the UI), and swaps at the frame's end. A
// camera that a later, clearing camera covers completely is not drawn and sees nothing.
//
// Headless (no window): the same components and visibility, no GL at all.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Service.h"
#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/render/Window.h"

namespace tt {

class Scene;
struct Template;
class Mesh;
class Texture;
class MeshRenderer;
class Light;
class GlDevice;

enum class FogMode { Off, Linear, Exponential };

// Scene-wide lighting, set by the sky every frame. Light colours are linear.
struct RenderSettings {
    // Hemispheric ambient: what a face turned to the sky gets, and one turned to the ground;
    // faces between get a blend by their normal's height.
    Color ambientLight{0.12f, 0.14f, 0.17f, 1.0f};
    Color ambientGround{0.05f, 0.05f, 0.045f, 1.0f};
    // The picture's exposure (light x exposure before the tone curve), and whether the filmic
    // curve shapes it; without it the light is clamped at 1.
    float exposure = 1.0f;
    bool toneMapping = true;
    // Edges of the 3-D view smoothed by a pass over its picture; the overlays stay sharp. On a
    // software rasteriser the pass reads the picture five times over, a third of a frame's
    // work: there only stills (screenshots) are smoothed.
    bool antialiasing = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.65f, 0.75f, 0.85f, 1.0f};
    float fogStart = 150.0f;  // Linear: metres
    float fogEnd = 600.0f;
    float fogDensity = 0.003f;  // Exponential
};

// The sky behind everything, drawn by cameras that clear to the skybox.
// Colours are linear.
struct SkyBackdrop {
    Color zenith{0.25f, 0.45f, 0.85f, 1.0f};
    Color horizon{0.70f, 0.82f, 0.95f, 1.0f};
    Color ground{0.35f, 0.35f, 0.33f, 1.0f};
    Vec3 sunDirection{0.0f, 1.0f, 0.0f};  // towards the sun, world space
    Color sunColor{1.0f, 0.95f, 0.85f, 1.0f};
    float sunSize = 0.9996f;                // cosine of the disc's angular radius
    Vec3 moonDirection{0.0f, -1.0f, 0.0f};  // towards the moon
    Color moonColor{0.85f, 0.87f, 0.92f, 1.0f};
    float moonPhase = 1.0f;                     // lit fraction 0..1
    float stars = 0.0f;                         // star visibility 0..1
    float clouds = 0.5f;                        // cloud cover 0..1
    Vec2 cloudOffset{0.0f};                     // the cloud layer's drift, in units of its pattern
    Color cloudColor{0.9f, 0.9f, 0.92f, 1.0f};  // lit side of the clouds
};

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int visibleRenderers = 0;
    int warmUps = 0;  // draws that had the driver build a program's code (Prepare)
};

class Renderer : public Service {
  public:
    // Windowed when window is given (it must outlive the scene), headless otherwise.
    // Compiles every shader at once; check ok() before running.
    Renderer(Scene& scene, Window* window);
    ~Renderer() override;

    bool headless() const { return window_ == nullptr; }
    bool ok() const { return ok_; }  // GL set up (always true headless)
    const std::string& error() const { return error_; }
    Scene& scene() const { return scene_; }
    Window* window() const { return window_; }

    // The drawable size in pixels (HiDPI); headless, the size given by SetHeadlessSize.
    Size screenSize() const;
    void SetHeadlessSize(Size size) { headless_size_ = size; }

    RenderSettings settings;
    SkyBackdrop sky;

    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }  // live, unordered
    const std::vector<Light*>& lights() const { return lights_; }
    // The directional light that lights the world: the brightest live one.
    Light* sun() const;

    // Uploads now so that the first frame that shows them does not stall; no-op headless.
    void Upload(const Mesh& mesh);
    void Upload(const Texture& texture);
    // Readies everything the template's objects draw with: meshes and textures uploaded,
    // programs linked and the driver's code for them built. Call it while a level is set up
    // for what the level lays later, so that the frame that first lays or shows it does not
    // stall. The template is built once under a switched-off root, which wakes nothing in
    // it, and thrown away. No-op headless.
    void Prepare(const Template& t);

    // Asked before each windowed frame is drawn: false leaves the last picture on the screen,
    // nothing drawn and nothing swapped (a screenshot asked for is drawn all the same).
    // Unset, every frame is drawn.
    std::function<bool()> drawGate;
    bool presented() const { return presented_; }  // the last frame was drawn and swapped

    // Overlay drawn after all cameras, in order of registration (the UI). Returns an id.
    int AddOverlay(std::function<void()> draw);
    void RemoveOverlay(int id);

    // Writes the frame being drawn as PNG when it is complete (before the swap).
    void RequestScreenshot(std::string path);
    // Draws the scene now and writes it as PNG. False headless or on failure.
    bool SaveScreenshot(const std::string& path);
    // The current back buffer, RGBA rows from the top; empty headless.
    std::vector<std::uint8_t> ReadPixels() const;

    // Draws every camera and overlay into the back buffer (what OnDraw does). A still is a
    // frame kept as a picture, drawn at the best quality whatever it costs.
    void DrawFrame(bool still = false);
    // Whether the GL draws in software (Mesa's llvmpipe, SwiftShader); false headless.
    bool softwareRasterizer() const;
    // Visibility pass (what OnAfterUpdate does).
    void UpdateVisibility();

    const RenderStats& stats() const { return stats_; }

    void OnAfterUpdate() override;
    void OnDraw() override;
    void OnFrameEnd() override;

  private:
    friend class MeshRenderer;
    friend class Camera;
    friend class Light;
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Light& l);
    void Remove(Light& l);
    // Uploads what the renderer draws with and links its programs; `warm` also has the
    // driver build their code (GlDevice::Warm).
    void Ready(const MeshRenderer& r, bool warm);
    // The live cameras in drawing order, without those whose whole picture a later camera
    // draws over: nothing they draw would reach the screen.
    void DrawnCameras(std::vector<Camera*>& out) const;

    Scene& scene_;
    Window* window_;
    bool ok_ = true;
    std::string error_;
    Size headless_size_{1280, 720};
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<std::pair<int, std::function<void()>>> overlays_;
    int next_overlay_ = 1;
    std::string screenshot_path_;
    bool presented_ = true;
    std::vector<Ref<MeshRenderer>> dropped_;  // switched off while visible
    RenderStats stats_;
    struct DrawLists;  // the frame's working lists, kept between frames
    std::unique_ptr<DrawLists> lists_;
    std::unique_ptr<GlDevice> gl_;
};

// Writes RGBA rows (from the top) as PNG. False on failure.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace tt
