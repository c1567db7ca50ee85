#include "platform/render/GlDevice.h"

#include <algorithm>
#include <cstdio>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Transform.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace tt {

namespace {

// [SECTION] Shader sources
// Without a version line: LinkGlProgram puts it first.

constexpr const char* MESH_VS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMat;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef SUN_PER_VERTEX
uniform vec3 u_sunDir;
out float v_sun;
#endif
invariant gl_Position;  // the depth pass and the shaded pass meet at the same depths
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMat * a_normal;
#ifdef SUN_PER_VERTEX
    v_sun = dot(normalize(v_normal), u_sunDir);
#endif
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// POINTS (0..4) and FOG (0 off, 1 linear, 2 exponential) are fixed per program: llvmpipe
// runs a loop or branch body under a mask even when a uniform would skip it for every pixel,
// so the work a frame does not need is compiled out instead.
constexpr const char* MESH_FS = R"(
const int MAX_POINTS = 4;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
#ifdef SUN_PER_VERTEX
in float v_sun;
#endif
uniform vec4 u_color;
uniform vec3 u_emission;
uniform sampler2D u_mainTex;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec4 u_pointPosRange[MAX_POINTS];  // xyz position, w 1 / range
uniform vec3 u_pointColor[MAX_POINTS];
uniform vec3 u_cameraPos;
uniform vec3 u_fog;  // end, 1 / (end - start), density
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
    vec4 albedo = u_color * v_color;
#ifdef TEXTURED
    albedo *= texture(u_mainTex, v_uv);
#endif
#ifdef TRANSPARENT
    if (albedo.a <= 0.0) discard;
#endif
#ifdef SUN_PER_VERTEX
    vec3 light = u_ambient + u_sunColor * max(gl_FrontFacing ? v_sun : -v_sun, 0.0);
#elif defined(LIT)
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = u_ambient + u_sunColor * max(dot(n, u_sunDir), 0.0);
    for (int i = 0; i < POINTS; ++i) {
        vec3 d = u_pointPosRange[i].xyz - v_world;
        float dist2 = dot(d, d);
        float inv = inversesqrt(dist2 + 1e-12);
        float k = clamp(1.0 - dist2 * inv * u_pointPosRange[i].w, 0.0, 1.0);
        float facing = max(dot(n, d) * inv, 0.0) * 0.75 + 0.25;
        light += u_pointColor[i] * (k * k * facing);
    }
#endif
#ifdef LIT
#ifdef SELF_ILLUMIN
    light = max(light, vec3(1.0));
#endif
#else
    vec3 light = vec3(1.0);
#endif
    vec3 rgb = albedo.rgb * light + u_emission;
#if FOG == 1
    rgb = mix(u_fogColor, rgb, clamp((u_fog.x - length(v_world - u_cameraPos)) * u_fog.y, 0.0, 1.0));
#elif FOG == 2
    rgb = mix(u_fogColor, rgb, exp(-u_fog.z * length(v_world - u_cameraPos)));
#endif
#ifdef TRANSPARENT
    o_color = vec4(rgb, albedo.a);
#else
    o_color = vec4(rgb, 1.0);
#endif
}
)";

// The depth pass writes no colour.
constexpr const char* DEPTH_FS = "void main() {}\n";

// The view ray is found per vertex: on the far plane of a perspective projection the inverse
// keeps w constant, so the ray is affine in screen position and interpolates exactly.
constexpr const char* SKY_VS = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
out vec3 v_ray;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
    v_ray = far.xyz / far.w - u_cameraPos;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

// STARS is a program of its own, for the night.
constexpr const char* SKY_FS = R"(
in vec3 v_ray;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_sunSize;
uniform vec3 u_moonDir;
uniform vec4 u_moonColor;  // rgb, lit fraction
uniform float u_stars;
out vec4 o_color;
// An integer hash of the star cell: a software rasteriser runs sin() as a long polynomial on
// every pixel of the night sky, and integer multiplies cost a fraction of it.
float Hash(vec3 p) {
    uvec3 q = uvec3(ivec3(p) + 1024);
    uint h = (q.x * 1597334677u) ^ (q.y * 3812015801u) ^ (q.z * 2798796415u);
    h = (h ^ (h >> 16)) * 2246822519u;
    h ^= h >> 13;
    return float(h >> 8) * (1.0 / 16777216.0);
}
void main() {
    vec3 dir = normalize(v_ray);
    float up = dir.y;
    vec3 rgb = up >= 0.0 ? mix(u_horizon, u_zenith, sqrt(up))
                         : mix(u_horizon, u_ground, clamp(-up * 6.0, 0.0, 1.0));
    float s = dot(dir, u_sunDir);
    float s2 = max(s, 0.0) * max(s, 0.0), s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    rgb += u_sunColor * (s16 * s16 * s16) * 0.35;  // glow around the sun: s^48
    if (s > u_sunSize && up > -0.02) rgb = max(rgb, u_sunColor * 1.4);
    float m = dot(dir, u_moonDir);
    if (m > 0.99985 && up > -0.02) rgb = mix(rgb, u_moonColor.rgb, 0.25 + 0.75 * u_moonColor.a);
#ifdef STARS
    if (up > 0.0) {
        vec3 cell = floor(dir * 260.0);
        float h = Hash(cell);
        if (h > 0.9975) rgb += vec3(u_stars * (h - 0.9975) * 400.0 * smoothstep(0.0, 0.15, up));
    }
#endif
    o_color = vec4(rgb, 1.0);
}
)";

void Uniform(GLint loc, const Vec3& v) {
    glUniform3fv(loc, 1, glm::value_ptr(v));
}

}  // namespace

// [SECTION] Resources

int GlDevice::ProgramKey(const Material& material, int points, FogMode fog) {
    const Shader& s = *material.shader();
    const bool textured = s.textured() && material.mainTextureRaw();
    if (s.model() != ShaderModel::Lit) points = 0;
    return VariantIndex(s.index(), textured, points, static_cast<int>(fog));
}

int GlDevice::VariantIndex(int shader, bool textured, int points, int fog) {
    return ((shader * 2 + (textured ? 1 : 0)) * POINT_VARIANTS + points) * FOG_VARIANTS + fog;
}

GlDevice::~GlDevice() {
    for (Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    for (const SkyProgram& p : sky_programs_)
        if (p.id) glDeleteProgram(p.id);
    if (depth_program_.id) glDeleteProgram(depth_program_.id);
    if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
    if (white_texture_) glDeleteTextures(1, &white_texture_);
    auto release = [](const GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    };
    release(warm_triangle_);
    for (auto& [id, m] : meshes_) release(m);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    if (frame_fence_) glDeleteSync(frame_fence_);
}

bool GlDevice::Init(std::string& error) {
    // Programs are linked when a material first needs them: a level uses a few dozen of the
    // variants, and each linked program holds over a megabyte of the driver's memory. The
    // richest variant is linked now, so that a driver that cannot build them fails at once.
    programs_.assign(Shader::All().size() * 2 * POINT_VARIANTS * FOG_VARIANTS, Program{});
    const Shader& richest = *Shader::Find("Diffuse");
    if (!LinkMesh(VariantIndex(richest.index(), true, POINT_VARIANTS - 1, 1), error)) return false;
    glGenVertexArrays(1, &empty_vao_);
    const Vertex corners[3] = {};
    const std::uint32_t order[3] = {0, 1, 2};
    warm_triangle_ = UploadGeometry(corners, order);
    depth_program_.id = LinkGlProgram("", MESH_VS, DEPTH_FS, error);
    if (!depth_program_.id) return false;
    depth_program_.model = glGetUniformLocation(depth_program_.id, "u_model");
    depth_program_.viewProj = glGetUniformLocation(depth_program_.id, "u_viewProj");

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_texture_);
    glBindTexture(GL_TEXTURE_2D, white_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

bool GlDevice::LinkMesh(int key, std::string& error) {
    Program& p = programs_.at(key);
    const int fog = key % FOG_VARIANTS;
    const int points = key / FOG_VARIANTS % POINT_VARIANTS;
    const bool textured = key / (FOG_VARIANTS * POINT_VARIANTS) % 2 != 0;
    const Shader& s = Shader::All()[key / (FOG_VARIANTS * POINT_VARIANTS * 2)];
    std::string defines;
    if (s.model() == ShaderModel::Lit) defines += "#define LIT\n";
    // The sun's n.l is constant over a flat face, so found per vertex it is the same as per
    // pixel there, and a pixel lit by no point light does not need its normal.
    if (s.model() == ShaderModel::Lit && points == 0) defines += "#define SUN_PER_VERTEX\n";
    if (s.transparent()) defines += "#define TRANSPARENT\n";
    if (s.selfIllumin()) defines += "#define SELF_ILLUMIN\n";
    if (textured) defines += "#define TEXTURED\n";
    defines += "#define POINTS " + std::to_string(points) + "\n";
    defines += "#define FOG " + std::to_string(fog) + "\n";
    p.id = LinkGlProgram(defines, MESH_VS, MESH_FS, error);
    if (!p.id) {
        p.failed = true;
        error = s.name() + ": " + error;
        return false;
    }
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.model = loc("u_model");
    p.viewProj = loc("u_viewProj");
    p.normalMat = loc("u_normalMat");
    p.color = loc("u_color");
    p.emission = loc("u_emission");
    p.mainTex = loc("u_mainTex");
    p.sunDir = loc("u_sunDir");
    p.sunColor = loc("u_sunColor");
    p.ambient = loc("u_ambient");
    p.pointPosRange = loc("u_pointPosRange");
    p.pointColor = loc("u_pointColor");
    p.cameraPos = loc("u_cameraPos");
    p.fog = loc("u_fog");
    p.fogColor = loc("u_fogColor");
    glUseProgram(p.id);
    glUniform1i(p.mainTex, 0);
    return true;
}

const GlDevice::Program* GlDevice::ProgramFor(int key) {
    Program& p = programs_.at(key);
    if (!p.id && !p.failed) {
        std::string error;
        if (!LinkMesh(key, error)) std::fprintf(stderr, "RENDER: %s\n", error.c_str());
    }
    return p.id ? &p : nullptr;
}

void GlDevice::Prepare(const Material& material, FogMode fog) {
    // Lit by no point light, as everything is by day; the variants for lights at night are
    // linked when first drawn, and a day's level does not hold them.
    ProgramFor(ProgramKey(material, 0, fog));
}

void GlDevice::Warm(const Material& material, FogMode fog) {
    const int key = ProgramKey(material, 0, fog);
    const Program* p = ProgramFor(key);
    if (!p) return;
    // Bound as DrawItems binds it: only a program that samples has a texture.
    const GLuint texture = p->mainTex >= 0 ? TextureFor(material.mainTextureRaw()) : 0;
    if (!warmed_.insert(static_cast<std::uint64_t>(key) << 32 | texture).second) return;
    warm_ups_.push_back({key, texture, material.shader()->transparent()});
}

void GlDevice::DrawWarmUps(RenderStats& stats) {
    if (warm_ups_.empty()) return;
    // The states of DrawCamera's opaque and transparent passes, which the driver's code
    // depends on. The triangle's corners are one point: it covers no pixel.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(warm_triangle_.vao);
    for (const WarmUp& w : warm_ups_) {
        if (w.blended) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
        }
        glUseProgram(programs_[w.program].id);
        if (w.texture) glBindTexture(GL_TEXTURE_2D, w.texture);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    }
    stats.warmUps += static_cast<int>(warm_ups_.size());
    warm_ups_.clear();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

const GlDevice::SkyProgram* GlDevice::SkyProgramFor(bool stars) {
    SkyProgram& u = sky_programs_[stars ? 1 : 0];
    if (u.id || u.failed) return u.id ? &u : nullptr;
    std::string error;
    u.id = LinkGlProgram(stars ? "#define STARS\n" : "", SKY_VS, SKY_FS, error);
    if (!u.id) {
        u.failed = true;
        std::fprintf(stderr, "RENDER: sky: %s\n", error.c_str());
        return nullptr;
    }
    auto sloc = [&](const char* n) { return glGetUniformLocation(u.id, n); };
    u.invViewProj = sloc("u_invViewProj");
    u.cameraPos = sloc("u_cameraPos");
    u.zenith = sloc("u_zenith");
    u.horizon = sloc("u_horizon");
    u.ground = sloc("u_ground");
    u.sunDir = sloc("u_sunDir");
    u.sunColor = sloc("u_sunColor");
    u.sunSize = sloc("u_sunSize");
    u.moonDir = sloc("u_moonDir");
    u.moonColor = sloc("u_moonColor");
    u.stars = sloc("u_stars");
    return &u;
}

void GlDevice::Upload(const Mesh& mesh) {
    MeshFor(mesh);
}

void GlDevice::Upload(const Texture& texture) {
    TextureFor(&texture);
}

const GlDevice::GpuMesh& GlDevice::MeshFor(const Mesh& mesh) {
    auto it = meshes_.find(mesh.id());
    if (it != meshes_.end()) return it->second;
    return meshes_.emplace(mesh.id(), UploadGeometry(mesh.vertices(), mesh.indices()))
        .first->second;
}

GlDevice::GpuMesh GlDevice::UploadGeometry(std::span<const Vertex> vertices,
                                           std::span<const std::uint32_t> indices) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
                 indices.data(), GL_STATIC_DRAW);
    auto attrib = [](GLuint i, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, position));
    attrib(1, 3, offsetof(Vertex, normal));
    attrib(2, 2, offsetof(Vertex, uv));
    attrib(3, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
    return g;
}

GLuint GlDevice::TextureFor(const Texture* texture) {
    if (!texture) return white_texture_;
    GpuTexture& g = textures_[texture->id()];
    if (g.id && g.version == texture->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.version = texture->version();
    // Rows arrive from the top of the picture; GL's v runs from the bottom.
    const int w = texture->width(), h = texture->height();
    std::vector<std::uint8_t> flipped(texture->pixels().size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(texture->pixels().data() + (h - 1 - y) * row, row, flipped.data() + y * row);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    const FilterMode filter = texture->filterMode;
    const bool mip = filter == FilterMode::Mipmapped || filter == FilterMode::Trilinear;
    if (mip) glGenerateMipmap(GL_TEXTURE_2D);
    GLint mag = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = filter == FilterMode::Trilinear   ? GL_LINEAR_MIPMAP_LINEAR
                : filter == FilterMode::Mipmapped ? GL_LINEAR_MIPMAP_NEAREST
                                                  : mag;
    GLint wrap = texture->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

// [SECTION] Drawing

void GlDevice::BeginFrame(Size drawable, bool clearColor, RenderStats& stats) {
    DrawWarmUps(stats);  // their triangle covers no pixel: nothing of them shows
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.width, drawable.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    // Meshes are wound counter-clockwise about their outward normals in engine space; the
    // z mirror of the view turns that into clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

void GlDevice::DrawCamera(const Camera& camera, const Rect& px, const FrameLighting& lighting,
                          std::span<const DrawItem> opaque, std::size_t nearCount,
                          std::span<const DrawItem> transparent, RenderStats& stats) {
    const GLint x = static_cast<GLint>(px.x + 0.5f), y = static_cast<GLint>(px.y + 0.5f);
    const GLsizei w = static_cast<GLsizei>(px.x + px.width + 0.5f) - x;
    const GLsizei h = static_cast<GLsizei>(px.y + px.height + 0.5f) - y;
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case ClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g,
                         camera.backgroundColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Skybox:  // the backdrop follows the opaque geometry
        case ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }
    const Mat4 viewProj = camera.viewProjectionMatrix();
    const Vec3 cameraPos = camera.transform().position();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    nearCount = std::min(nearCount, opaque.size());
    if (nearCount > 0) {
        DrawDepth(opaque.first(nearCount), viewProj);
        glDepthFunc(GL_LEQUAL);  // they pass where their own depth already stands
        DrawItems(opaque.first(nearCount), viewProj, cameraPos, lighting, stats);
        glDepthFunc(GL_LESS);
    }
    DrawItems(opaque.subspan(nearCount), viewProj, cameraPos, lighting, stats);
    // The sky after the opaque surfaces, so that the pixels they cover are not shaded twice.
    if (camera.clearFlags == ClearFlags::Skybox) DrawBackdrop(camera, *lighting.sky);
    // Transparent surfaces: blended, both sides, not writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawItems(transparent, viewProj, cameraPos, lighting, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    ++stats.cameras;
}

void GlDevice::DrawBackdrop(const Camera& camera, const SkyBackdrop& sky) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const SkyProgram* program = SkyProgramFor(sky.stars > 0.0f);
    if (!program) return;
    const SkyProgram& u = *program;
    glUseProgram(u.id);
    Mat4 inv = glm::inverse(camera.viewProjectionMatrix());
    glUniformMatrix4fv(u.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    Uniform(u.cameraPos, camera.transform().position());
    Uniform(u.zenith, Vec3(sky.zenith));
    Uniform(u.horizon, Vec3(sky.horizon));
    Uniform(u.ground, Vec3(sky.ground));
    Uniform(u.sunDir, glm::normalize(sky.sunDirection));
    Uniform(u.sunColor, Vec3(sky.sunColor));
    glUniform1f(u.sunSize, sky.sunSize);
    Uniform(u.moonDir, glm::normalize(sky.moonDirection));
    glUniform4f(u.moonColor, sky.moonColor.r, sky.moonColor.g, sky.moonColor.b, sky.moonPhase);
    glUniform1f(u.stars, sky.stars);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void GlDevice::DrawDepth(std::span<const DrawItem> items, const Mat4& viewProj) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(depth_program_.id);
    glUniformMatrix4fv(depth_program_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const Mesh* boundMesh = nullptr;
    for (const DrawItem& item : items) {
        glUniformMatrix4fv(depth_program_.model, 1, GL_FALSE, glm::value_ptr(item.model));
        if (item.mesh != boundMesh) {
            glBindVertexArray(MeshFor(*item.mesh).vao);
            boundMesh = item.mesh;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(item.firstIndex * sizeof(std::uint32_t)));
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlDevice::DrawItems(std::span<const DrawItem> items, const Mat4& viewProj,
                         const Vec3& cameraPos, const FrameLighting& lighting, RenderStats& stats) {
    const RenderSettings& rs = *lighting.settings;
    const Program* current = nullptr;
    const Material* currentMaterial = nullptr;
    const Mesh* boundMesh = nullptr;
    GLuint boundTexture = 0;
    glActiveTexture(GL_TEXTURE0);
    for (const DrawItem& item : items) {
        const Material& mat = *item.material;
        const Program* found = ProgramFor(item.program);
        if (!found) continue;
        const Program& p = *found;
        if (&p != current) {
            current = &p;
            currentMaterial = nullptr;
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            Uniform(p.cameraPos, cameraPos);
            Uniform(p.sunDir, lighting.sunDirection);
            Uniform(p.sunColor, lighting.sunColor);
            Uniform(p.ambient, Vec3(rs.ambientLight));
            glUniform3f(p.fog, rs.fogEnd, 1.0f / std::max(rs.fogEnd - rs.fogStart, 1e-3f),
                        rs.fogDensity);
            Uniform(p.fogColor, Vec3(rs.fogColor));
        }
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
        if (&mat != currentMaterial) {
            currentMaterial = &mat;
            glUniform4fv(p.color, 1, glm::value_ptr(mat.color));
            Uniform(p.emission, Vec3(mat.emission));
            if (p.mainTex >= 0) {
                GLuint tex = TextureFor(mat.mainTextureRaw());
                if (tex != boundTexture) {
                    glBindTexture(GL_TEXTURE_2D, tex);
                    boundTexture = tex;
                }
            }
        }
        if (p.pointPosRange >= 0) {
            Vec4 posRange[Light::MAX_POINT_LIGHTS];
            Vec3 colors[Light::MAX_POINT_LIGHTS];
            int n = 0;
            for (int li : item.lights) {
                if (li < 0) break;
                const PointLightData& pl = lighting.points[li];
                posRange[n] = Vec4(pl.position, 1.0f / pl.range);
                colors[n] = pl.color;
                ++n;
            }
            glUniform4fv(p.pointPosRange, n, glm::value_ptr(posRange[0]));
            glUniform3fv(p.pointColor, n, glm::value_ptr(colors[0]));
        }
        if (item.mesh != boundMesh) {
            glBindVertexArray(MeshFor(*item.mesh).vao);
            boundMesh = item.mesh;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(item.firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(item.indexCount / 3);
    }
}

void GlDevice::EndFrame() {
#ifdef __EMSCRIPTEN__
    // The browser presents the frame when its callback returns and paces the next one; WebGL
    // allows no waiting on a fence.
    return;
#endif
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (frame_fence_) {
        constexpr GLuint64 SECOND = 1000000000;  // a stuck driver does not hang the game
        glClientWaitSync(frame_fence_, 0, SECOND);
        glDeleteSync(frame_fence_);
    }
    frame_fence_ = fence;
}

void GlDevice::EndCameras(Size drawable) {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, drawable.width, drawable.height);
    glUseProgram(0);
    glBindVertexArray(0);
}

}  // namespace tt
