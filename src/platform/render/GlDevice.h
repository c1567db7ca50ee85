// GlDevice (internal): GL programs, uploaded meshes and textures, and the drawing of one
// camera's view. Only the renderer uses it, with the window's context current.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/render/Light.h"
#include "platform/render/Shader.h"

namespace tt {

class Mesh;
class Texture;
class Material;
struct RenderSettings;
struct SkyBackdrop;
struct RenderStats;

struct PointLightData {
    Vec3 position;
    float range;
    Vec3 color;  // colour x intensity
};

// Everything one draw of a sub-mesh needs.
struct DrawItem {
    const Mesh* mesh;
    std::uint32_t firstIndex, indexCount;
    const Material* material;
    Mat4 model;
    float distance;  // from the camera, for sorting the transparent ones
    std::array<int, Light::MAX_POINT_LIGHTS>
        lights;  // indices into the frame's point lights, -1 ends
};

struct FrameLighting {
    Vec3 sunDirection{0, 1, 0};  // towards the sun
    Vec3 sunColor{0.0f};
    const RenderSettings* settings = nullptr;
    const SkyBackdrop* sky = nullptr;
    std::vector<PointLightData> points;
};

class GlDevice {
  public:
    GlDevice() = default;
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Compiles every program and creates the fixed resources. False with a reason on error.
    bool Init(std::string& error);

    void Upload(const Mesh& mesh);
    void Upload(const Texture& texture);

    void BeginFrame(Size drawable);
    // Clears per the camera, draws the backdrop, the opaque items, then the transparent ones
    // (sorted far to near by the caller).
    void DrawCamera(const Camera& camera, const Rect& pixels, const FrameLighting& lighting,
                    const std::vector<DrawItem>& opaque, const std::vector<DrawItem>& transparent,
                    RenderStats& stats);
    // Leaves a plain state for overlays (no depth test, full viewport).
    void EndCameras(Size drawable);

  private:
    struct Program {
        GLuint id = 0;
        GLint model, viewProj, normalMat, color, emission, mainTex, sunDir, sunColor, ambient,
            pointCount, pointPosRange, pointColor, cameraPos, fog, fogColor;
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint32_t version = 0;
    };
    const GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture* texture);
    void DrawItems(const std::vector<DrawItem>& items, const Mat4& viewProj, const Vec3& cameraPos,
                   const FrameLighting& lighting, RenderStats& stats);
    void DrawBackdrop(const Camera& camera, const SkyBackdrop& sky);

    std::array<Program, 6> programs_{};
    GLuint sky_program_ = 0;
    GLint sky_inv_view_proj_ = -1, sky_camera_pos_ = -1, sky_zenith_ = -1, sky_horizon_ = -1,
          sky_ground_ = -1, sky_sun_dir_ = -1, sky_sun_color_ = -1, sky_sun_size_ = -1,
          sky_moon_dir_ = -1, sky_moon_color_ = -1, sky_stars_ = -1;
    GLuint empty_vao_ = 0;
    GLuint white_texture_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
};

}  // namespace tt
