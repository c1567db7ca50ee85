// GlDevice (internal): GL programs, uploaded meshes and textures, and the drawing of one
// camera's view. Only the renderer uses it, with the window's context current.
#pragma once

#include "platform/render/Gl.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Window.h"

namespace tt {

class Texture;
class Material;
struct RenderSettings;
struct SkyBackdrop;
struct RenderStats;
enum class FogMode;

struct PointLightData {
    Vec3 position;
    float range;
    Vec3 color;                        // colour x intensity
    Vec3 direction{0.0f};              // spot lights: where the cone points
    float cosOuter = -2.0f;            // spot lights: cosine of the cone's half angle
    float invSoft = 1.0f;              // 1 / (cos inner - cos outer)
    const Transform* mount = nullptr;  // left unlit with all under it (Light::mount)
    // A second spot from the same place, mount and colour (a car's dipped and full beams),
    // shaded in the same slot: the two share the distance and facing terms of a pixel.
    bool paired = false;
    Vec3 direction2{0.0f};
    float cosOuter2 = 2.0f, invSoft2 = 1.0f;
    float range2 = 0.0f;
    float share2 = 0.0f;  // its intensity over the first's
};

// Everything one draw of a sub-mesh needs.
struct DrawItem {
    const Mesh* mesh;
    std::uint32_t firstIndex, indexCount;
    const Material* material;
    int program;  // GlDevice::ProgramKey, the first sort key
    Mat4 model;
    float distance;  // from the camera: opaque near to far, transparent far to near
    float centre;    // from the camera to its bounds' centre
    std::array<int, Light::MAX_POINT_LIGHTS>
        lights;  // indices into the frame's point lights, -1 ends
};

struct FrameLighting {
    Vec3 sunDirection{0, 1, 0};  // towards the sun
    Vec3 sunColor{0.0f};
    const RenderSettings* settings = nullptr;
    const SkyBackdrop* sky = nullptr;
    std::vector<PointLightData> points;
    float time = 0.0f;  // seconds of game time, wrapped: what moves the water
};

class GlDevice {
  public:
    GlDevice() = default;
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Compiles every program and creates the fixed resources. False with a reason on error.
    bool Init(std::string& error);
    // Whether the GL is a software rasteriser (Mesa's llvmpipe or softpipe, SwiftShader).
    bool software() const { return software_; }

    // The program variant that draws this material lit by `points` point and spot lights (0 to
    // Light::MAX_POINT_LIGHTS) under that fog; items are sorted by it so each variant is set up
    // once per camera.
    static int ProgramKey(const Material& material, int points, FogMode fog);

    // Links the program a material is drawn with under this fog with that many point lights
    // near, so that objects made while a level is built do not link during its frames.
    void Prepare(const Material& material, FogMode fog, int points);
    // Prepare, and also has the driver build the code it runs for that program with the
    // material's texture and blending: a software rasteriser builds it at the first draw with
    // them, several milliseconds each. The draw is made at the next frame's start, into one
    // pixel that the frame's clear then paints over.
    void Warm(const Material& material, FogMode fog, int points);
    void Upload(const Mesh& mesh);
    void Upload(const Texture& texture);

    // Makes the draws Warm queued, then clears the frame's depth, and its colour to black
    // when clearColor. With antialias the cameras draw into a picture of the view that
    // EndCameras smooths into the window (drawn straight into it when that cannot be made).
    void BeginFrame(Size drawable, bool clearColor, bool antialias, RenderStats& stats);
    // Clears per the camera, draws the opaque items, the backdrop, then the transparent ones
    // (sorted far to near by the caller). Of the opaque items, the first `direct` are drawn
    // as they come (near to far); the `prepassed` after them, which overlap themselves, are
    // drawn into depth alone first: their shading then skips every pixel they hide.
    void DrawCamera(const Camera& camera, const Rect& pixels, const FrameLighting& lighting,
                    std::span<const DrawItem> opaque, std::size_t direct, std::size_t prepassed,
                    std::span<const DrawItem> transparent, RenderStats& stats);
    // Smooths the view's picture into the window when BeginFrame drew into one, and leaves a
    // plain state for overlays (no depth test, full viewport), which draw sharp over it.
    void EndCameras(Size drawable);
    // Ends the frame's commands and waits until the frame before it is drawn, so that at most
    // one frame is queued behind the one being drawn. A window's swap paces frames like
    // this; an off-screen surface does not, and the driver would queue many frames ahead
    // and hold the memory of every one.
    void EndFrame();
    // The drawn picture of the window's `size`, rows top to bottom, 4 bytes (RGBA) a pixel.
    std::vector<std::uint8_t> ReadPixels(Size size) const;

  private:
    // After an upload: a GL error is said once (RENDER line), then cleared.
    void CheckUpload(const char* what);
    bool upload_error_said_ = false;

    struct Program {
        GLuint id = 0;
        bool failed = false;  // linking failed once; not tried again
        GLint model, viewProj, normalMat, color, emission, illumination, mainTex, sunDir, sunColor,
            ambient, ambientGround, pointPosRange, pointColor, pointDir, pairDir, pairCone,
            cameraPos, fog, fogColor, tone, variation, fade, time;
    };
    struct SkyProgram {
        GLuint id = 0;
        bool failed = false;
        GLint invViewProj, cameraPos, zenith, horizon, ground, sunDir, sunColor, sunSize, moonDir,
            moonColor, stars, clouds, cloud, cloudColor, tone;
    };
    static constexpr int POINT_VARIANTS = Light::MAX_POINT_LIGHTS + 1;
    static constexpr int CLOUD_SIZE = 128;  // texels along each side of the cloud noise
    static constexpr int FOG_VARIANTS = 3;  // FogMode Off, Linear, Exponential
    static constexpr int LOOK_VARY = 1, LOOK_FADE = 2, LOOK_WATER = 4;  // Material looks
    static constexpr int LOOK_VARIANTS = 8;
    static int VariantIndex(int shader, bool textured, int points, int fog, int looks);
    bool LinkMesh(int key, std::string& error);
    // The program of a variant, linked on first use; nullptr when it cannot be built.
    const Program* ProgramFor(int key);
    static constexpr int SKY_STARS = 1, SKY_MOON = 2, SKY_SUN = 4, SKY_CLOUDS = 8;  // variants
    const SkyProgram* SkyProgramFor(int features);
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint32_t version = 0;
    };
    const GpuMesh& MeshFor(const Mesh& mesh);
    static GpuMesh UploadGeometry(std::span<const Vertex> vertices,
                                  std::span<const std::uint32_t> indices);
    GLuint TextureFor(const Texture* texture);
    void DrawItems(std::span<const DrawItem> items, const Mat4& viewProj, const Vec3& cameraPos,
                   const FrameLighting& lighting, RenderStats& stats);
    void DrawDepth(std::span<const DrawItem> items, const Mat4& viewProj);
    void DrawBackdrop(const Camera& camera, const SkyBackdrop& sky, const RenderSettings& settings);
    void DrawWarmUps(RenderStats& stats);

    std::vector<Program> programs_;  // by VariantIndex; combinations no material uses stay 0
    std::array<SkyProgram, 16> sky_programs_{};  // by SKY_ feature bits
    struct DepthProgram {
        GLuint id = 0;
        GLint model = -1, viewProj = -1;
    } depth_program_;
    // Draws queued by Warm, and every (program, texture) pair ever queued.
    struct WarmUp {
        int program;
        GLuint texture;
        bool blended;
    };
    std::vector<WarmUp> warm_ups_;
    std::unordered_set<std::uint64_t> warmed_;
    GpuMesh warm_triangle_;
    GLuint empty_vao_ = 0;
    GLuint white_texture_ = 0;
    GLuint cloud_texture_ = 0;  // the sky's tiling noise
    // The view's picture for the anti-aliasing pass, made at the drawable's size.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        Size size{0, 0};
        bool failed = false;  // not tried again
    } target_;
    struct FxaaProgram {
        GLuint id = 0;
        GLint image = -1, texel = -1;
    } fxaa_;
    bool software_ = false;
    GLuint view_target_ = 0;  // the framebuffer this frame's cameras draw into
    bool ViewTarget(Size size);
    void ReleaseTarget();
    GLsync frame_fence_ = nullptr;  // the previous frame's end
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
};

}  // namespace tt
