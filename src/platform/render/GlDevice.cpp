/*
 * Draws the scene through OpenGL with shader variants, meshes and textures that it caches and
 * frees in the destructor. Init comes first; a frame then runs BeginFrame, DrawCamera per view,
 * EndCameras and EndFrame. A material's traits are packed into an integer key, which leads to a
 * program linked on first use, so the code that packs the key and the code that unpacks it must
 * agree. The methods share GL's global state: the depth and colour masks must be back on before
 * the next clear, which obeys them.
 */
#include "platform/render/GlDevice.h"

#include <algorithm>
#include <cstdio>
#include <glm/gtc/type_ptr.hpp>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Noise.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#ifdef __EMSCRIPTEN__
// Asks the page whether WebGL runs in software. A page that does not define ttSoftwareGl counts as
// hardware: the typeof test yields 0 instead of throwing.
EM_JS(int, tt_software_webgl, (),
      { return typeof Module.ttSoftwareGl == 'function' && Module.ttSoftwareGl() ? 1 : 0; });
#endif

namespace tt {

namespace {

// Debug builds hear every GL error and warning as it happens, with the driver's own words;
// release builds check only after uploads.
void WatchGlInDebugBuilds() {
#if !defined(NDEBUG) && !defined(__EMSCRIPTEN__)
    // Without the extension there is no callback to install, and errors then surface only through
    // the glGetError checks.
    if (!epoxy_has_gl_extension("GL_KHR_debug")) return;
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output makes the driver call back inside the GL call at fault, so a breakpoint
    // in the callback shows that call on the stack.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(
        [](GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
           const void*) {
            // Notifications are the driver's chatter about ordinary work and would bury the real
            // messages.
            if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
            Log("RENDER", "GL {}: {}", type == GL_DEBUG_TYPE_ERROR ? "error" : "note", message);
        },
        nullptr);
#endif
}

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
out vec2 v_sun;  // the sun's n.l and the normal's height
#endif
#ifdef VARY
uniform float u_variation;
float Lattice(vec2 p) {
    uvec2 q = uvec2(ivec2(p) + 65536);
    uint h = (q.x * 1597334677u) ^ (q.y * 3812015801u);
    h = (h ^ (h >> 16)) * 2246822519u;
    return float((h ^ (h >> 13)) >> 8) * (1.0 / 16777216.0);
}
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Lattice(i), Lattice(i + vec2(1.0, 0.0)), f.x),
               mix(Lattice(i + vec2(0.0, 1.0)), Lattice(i + vec2(1.0, 1.0)), f.x), f.y);
}
#endif
invariant gl_Position;  // the depth pass and the shaded pass meet at the same depths
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMat * a_normal;
#ifdef SUN_PER_VERTEX
    vec3 n = normalize(v_normal);
    v_sun = vec2(dot(n, u_sunDir), n.y);
#endif
    v_uv = a_uv;
    // Vertex colours are screen colours like the textures they tint: decoded once per vertex.
    vec3 c = max(a_color.rgb, vec3(0.0));
    v_color = vec4(mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)),
                   a_color.a);
#ifdef VARY
    // Patches some tens of metres across, with smaller ones within them.
    float mottle = Noise(world.xz * (1.0 / 41.0)) * 0.65 + Noise(world.xz * (1.0 / 9.0)) * 0.35;
    v_color.rgb *= 1.0 + u_variation * (mottle - 0.5) * 1.2;
#endif
    gl_Position = u_viewProj * world;
}
)";

// The picture's last step, shared by every program that draws the 3-D view: exposure, the
// filmic curve (a fitted ACES curve: a toe, a straight middle and a shoulder that nears white
// without clipping) and the sRGB encoding, since no sRGB framebuffer is assumed. The curve's
// power part is a polynomial in the square root, within 0.09 of an 8-bit step of the exact
// curve everywhere: pow() costs a software rasteriser a tenth of the frame.
constexpr const char* DISPLAY_FS = R"(
uniform vec2 u_tone;  // exposure, 1 with the filmic curve or 0 clamped
vec3 Encode(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s = sqrt(c);
    vec3 curve = -0.0401027676 + s * (1.5178195111 + s * (-1.4019970158 + s * (2.0299001439 +
                 s * (-1.6220318601 + s * 0.5167383483))));
    return mix(c * 12.92, curve, step(0.0031308, c));
}
vec3 Display(vec3 c) {
    c *= u_tone.x;
    vec3 filmic = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);
    return Encode(mix(c, filmic, u_tone.y));
}
)";

// POINTS (0..MAX_POINTS, which the program's defines set to Light::MAX_POINT_LIGHTS) and FOG (0
// off, 1 linear, 2 exponential) are fixed per program: llvmpipe runs a loop or branch body under a
// mask even when a uniform would skip it for every pixel, so the work a frame does not need is
// compiled out instead. Lighting is linear: colours arrive decoded (textures by the sampler, vertex
// colours above, uniforms on the CPU).
constexpr const char* MESH_FS = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
#ifdef SUN_PER_VERTEX
in vec2 v_sun;
#endif
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_illumination;
uniform sampler2D u_mainTex;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;        // from the sky, above
uniform vec3 u_ambientGround;  // from the ground, below
uniform vec4 u_pointPosRange[MAX_POINTS];  // xyz position, w 1 / range
uniform vec4 u_pointColor[MAX_POINTS];     // rgb colour x intensity, w 1 / the cone's soft band
uniform vec4 u_pointDir[MAX_POINTS];       // xyz where a spot shines, w cosine of its edge
// The first slot may hold a pair of spots from one place (PointLightData::paired).
uniform vec4 u_pairDir;   // xyz where the second shines, w cosine of its edge
uniform vec4 u_pairCone;  // x 1 / its soft band, y 1 / its range, z its share, w 0
uniform vec3 u_cameraPos;
uniform vec3 u_fog;  // end, 1 / (end - start), density
uniform vec3 u_fogColor;
uniform vec4 u_fade;  // linear colour, 1 / distance
uniform float u_time;  // seconds, for the water's ripples
out vec4 o_color;
void main() {
    vec4 albedo = u_color * v_color;
#ifdef TEXTURED
    albedo *= texture(u_mainTex, v_uv);
#endif
#ifdef FADE
    float far = clamp(length(v_world - u_cameraPos) * u_fade.w * (1.0 / 0.6) - (0.4 / 0.6), 0.0, 1.0);
    albedo.rgb = mix(albedo.rgb, u_fade.rgb, far);
#endif
#ifdef SUN_PER_VERTEX
    float up = gl_FrontFacing ? v_sun.y : -v_sun.y;
    vec3 light = mix(u_ambientGround, u_ambient, up * 0.5 + 0.5) +
                 u_sunColor * max(gl_FrontFacing ? v_sun.x : -v_sun.x, 0.0);
#elif defined(LIT)
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = mix(u_ambientGround, u_ambient, n.y * 0.5 + 0.5) +
                 u_sunColor * max(dot(n, u_sunDir), 0.0);
    for (int i = 0; i < POINTS; ++i) {
        vec3 d = u_pointPosRange[i].xyz - v_world;
        float dist2 = dot(d, d);
        float inv = inversesqrt(dist2 + 1e-12);
        float dist = dist2 * inv;
        float k = clamp(1.0 - dist * u_pointPosRange[i].w, 0.0, 1.0);
        float facing = max(dot(n, d) * inv, 0.0) * 0.8 + 0.2;
        // A point light has no direction and an edge below -1: it shines every way.
        float cone = clamp((-dot(u_pointDir[i].xyz, d) * inv - u_pointDir[i].w) * u_pointColor[i].w,
                           0.0, 1.0);
        float strength = k * k * cone * cone;
        if (i == 0) {  // unrolled: only the first slot pays for a pair
            float k2 = clamp(1.0 - dist * u_pairCone.y, 0.0, 1.0);
            float cone2 = clamp((-dot(u_pairDir.xyz, d) * inv - u_pairDir.w) * u_pairCone.x, 0.0, 1.0);
            strength += u_pairCone.z * (k2 * k2 * cone2 * cone2);
        }
        light += u_pointColor[i].rgb * (strength * facing);
    }
#endif
#ifdef LIT
#ifdef SELF_ILLUMIN
    light += vec3(u_illumination);
#endif
#else
    vec3 light = vec3(1.0);
#endif
    vec3 rgb = albedo.rgb * light + u_emission;
#ifdef WATER
    {
        // Three ripples that cross each other, drifting; cosines only on the water's pixels.
        vec2 p = v_world.xz;
        float t = u_time;
        vec2 slope = vec2(0.05, 0.02) * cos(dot(p, vec2(0.21, 0.13)) + t * 0.9) +
                     vec2(-0.02, 0.04) * cos(dot(p, vec2(-0.17, 0.31)) + t * 1.3) +
                     vec2(0.015, 0.015) * cos(dot(p, vec2(0.57, 0.49)) + t * 2.1);
        vec3 wn = normalize(vec3(-slope.x, 1.0, -slope.y));
        vec3 toEye = normalize(u_cameraPos - v_world);
        float c = 1.0 - max(dot(wn, toEye), 0.0);
        float c2 = c * c;
        float fresnel = 0.02 + 0.98 * c2 * c2 * c;
        float g = max(dot(reflect(-toEye, wn), u_sunDir), 0.0);
        g *= g; g *= g; g *= g; g *= g; g *= g; g *= g; g *= g;  // g^128: a small sharp glint
        rgb = mix(rgb, u_fogColor, fresnel) + u_sunColor * (g * 4.0);
    }
#endif
#if FOG == 1
    rgb = mix(u_fogColor, rgb, clamp((u_fog.x - length(v_world - u_cameraPos)) * u_fog.y, 0.0, 1.0));
#elif FOG == 2
    rgb = mix(u_fogColor, rgb, exp(-u_fog.z * length(v_world - u_cameraPos)));
#endif
#ifdef LIT
    rgb = Display(rgb);
#else
    rgb = Encode(rgb);  // unlit pictures show as drawn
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

// STARS, MOON, SUN and CLOUDS are compiled in only where they show: the stars at night, the
// moon when it stands in view, the sun's disc and glow while it is not far below the
// horizon, the clouds until the night is full (they are then too dark to tell).
// Colours are linear.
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
uniform sampler2D u_clouds;  // a tiling noise in red
uniform vec4 u_cloud;        // xy drift, z cover, w 0
uniform vec3 u_cloudColor;
out vec4 o_color;
// An integer hash of the star cell: a software rasteriser runs sin() as a long polynomial on
// every pixel of the night sky, and integer multiplies cost a fraction of it.
uint Hash(vec3 p) {
    uvec3 q = uvec3(ivec3(p) + 1024);
    uint h = (q.x * 1597334677u) ^ (q.y * 3812015801u) ^ (q.z * 2798796415u);
    h = (h ^ (h >> 16)) * 2246822519u;
    return h ^ (h >> 13);
}
const float MOON_RADIUS = 0.0175;  // sine of its drawn angular radius, about 1 degree
void main() {
    vec3 dir = normalize(v_ray);
    float up = dir.y;
    vec3 rgb = up >= 0.0 ? mix(u_horizon, u_zenith, sqrt(up))
                         : mix(u_horizon, u_ground, clamp(-up * 6.0, 0.0, 1.0));
#ifdef SUN
    float s = dot(dir, u_sunDir);
    float s2 = max(s, 0.0) * max(s, 0.0), s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    rgb += u_sunColor * (s16 * s16 * s16 * 0.35 + s4 * 0.04);  // glow and haze around the sun
#endif
#ifdef STARS
    if (up > 0.0) {
        // One star at most per cell, placed within it by its hash and drawn as a soft dot.
        vec3 p = dir * 260.0;
        vec3 cell = floor(p);
        uint h = Hash(cell);
        float bright = float(h >> 8) * (1.0 / 16777216.0);
        vec3 at = cell + 0.25 + 0.5 * vec3(uvec3(h, h >> 3, h >> 6) & 7u) / 7.0;
        vec3 off = p - at;
        float d2 = dot(off, off) - dot(off, dir) * dot(off, dir);
        float star = step(0.9965, bright) * (bright - 0.9965) * 290.0 * exp2(-d2 * 40.0);
        rgb += vec3(u_stars * star * smoothstep(0.0, 0.15, up));
    }
#endif
    // The moon: a disc lit on the side that faces the sun, with a faint halo.
#ifdef MOON
    float m = dot(dir, u_moonDir);
    if (m > 0.99 && up > -0.02) {
        vec3 q = (dir - u_moonDir * m) / MOON_RADIUS;
        float r2 = dot(q, q);
        vec3 normal = q - u_moonDir * sqrt(max(1.0 - r2, 0.0));
        float lit = smoothstep(-0.05, 0.1, dot(normal, u_sunDir));
        float disc = 1.0 - smoothstep(0.85, 1.0, r2);
        rgb = mix(rgb, u_moonColor.rgb * (0.03 + 0.97 * lit), disc);
        rgb += u_moonColor.rgb * (0.02 * u_moonColor.a * smoothstep(0.99, 1.0, m));
    }
#endif
#ifdef CLOUDS
    // A drifting cloud layer, seen as a plane above.
    if (up > 0.0) {
        vec2 at = dir.xz / (up + 0.12) * 0.18 + u_cloud.xy;
        float n = texture(u_clouds, at).r;
        float cover = smoothstep(1.0 - u_cloud.z, 1.2 - u_cloud.z * 0.6, n) * smoothstep(0.0, 0.2, up);
        vec3 cloud = mix(u_horizon * 0.9, u_cloudColor, smoothstep(0.35, 0.9, n));
        rgb = mix(rgb, cloud, cover);
#ifdef SUN
        s *= 1.0 - cover;
#endif
    }
#endif
#ifdef SUN
    if (up > -0.02) rgb = mix(rgb, u_sunColor * 12.0, smoothstep(u_sunSize - 0.00003, u_sunSize, s));
#endif
    o_color = vec4(Display(rgb), 1.0);
}
)";

// The anti-aliasing pass over the 3-D view, after its picture is copied into the window: where
// the brightness changes across an edge, the pixel is blended along the edge's direction. A
// pixel on no edge is discarded and keeps its copy, and llvmpipe skips the rest of the work for
// a block of pixels that are all discarded: the blend's reads are paid on edges only.
constexpr const char* POST_VS = R"(
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// A pixel counts as an edge when its contrast with its four neighbours reaches the larger of 1/12
// and a sixth of the brightest: with a brightest of 0.9 the bar is 0.15, with 0.3 it is 0.083.
// Beside a vertical edge n equals s, so dir is (0, e - w) and points along it; the small divisor
// stretches it to the 8-texel limit, and the reads land 1.33 and 4 texels either way. The wide
// blend b is dropped for a when its brightness leaves the neighbours' range, which means it
// reached past the edge.
constexpr const char* FXAA_FS = R"(
uniform sampler2D u_image;
uniform vec2 u_texel;  // 1 / size
out vec4 o_color;
const float EDGE_MIN = 1.0 / 12.0;  // contrast below this, or below EDGE_REL of the brightest, is flat
const float EDGE_REL = 1.0 / 6.0;
const float REDUCE_MIN = 1.0 / 128.0;
const float REDUCE_MUL = 1.0 / 8.0;
const float SPAN_MAX = 8.0;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(u_image, 0) - 1;
    vec3 m = texelFetch(u_image, p, 0).rgb;
    float n = Luma(texelFetch(u_image, min(p + ivec2(0, 1), last), 0).rgb);
    float s = Luma(texelFetch(u_image, max(p - ivec2(0, 1), ivec2(0)), 0).rgb);
    float e = Luma(texelFetch(u_image, min(p + ivec2(1, 0), last), 0).rgb);
    float w = Luma(texelFetch(u_image, max(p - ivec2(1, 0), ivec2(0)), 0).rgb);
    float lm = Luma(m);
    float lo = min(lm, min(min(n, s), min(e, w)));
    float hi = max(lm, max(max(n, s), max(e, w)));
    if (hi - lo < max(EDGE_MIN, hi * EDGE_REL)) discard;
    // Along the edge: across the brightness gradient.
    vec2 dir = vec2(s - n, e - w);
    float reduce = max((n + s + e + w) * (0.25 * REDUCE_MUL), REDUCE_MIN);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, -SPAN_MAX, SPAN_MAX) * u_texel;
    vec2 uv = gl_FragCoord.xy * u_texel;
    vec3 a = 0.5 * (texture(u_image, uv - dir * (1.0 / 6.0)).rgb +
                    texture(u_image, uv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(u_image, uv - dir * 0.5).rgb +
                               texture(u_image, uv + dir * 0.5).rgb);
    float lb = Luma(b);
    o_color = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

// GL ignores a uniform sent to location -1, which is what a variant reports for a name its
// compiled code does not use. Callers can therefore send the full set without asking which variant
// is bound.
void Uniform(GLint loc, const Vec3& v) {
    glUniform3fv(loc, 1, glm::value_ptr(v));
}

}  // namespace

// [SECTION] Resources

int GlDevice::ProgramKey(const Material& material, int points, FogMode fog) {
    // Turns what a material needs in this light and fog into the index of one program. The
    // material must have a shader. The texture flag needs both a shader that samples and a picture
    // to sample, so a textured shader without a picture takes the cheaper variant.
    const Shader& s = *material.shader();
    const bool textured = s.textured() && material.mainTextureRaw();
    // An unlit shader has no light loop, so all light counts collapse into one variant instead of
    // linking identical programs.
    if (s.model() != ShaderModel::Lit) points = 0;
    // Counts share the variant for one, two, four or eight, the rest of it lit by nothing:
    // fewer programs to link, and to hold, while lights come into range. One is a car's own
    // beams alone, the commonest case at night.
    if (points > 4)
        points = Light::MAX_POINT_LIGHTS;
    else if (points > 2)
        points = 4;
    // Each look is a bit, so they combine freely. Water counts on lit shaders only; the other two
    // depend on the material's values alone, and zero or less turns them off.
    const int looks = (material.variation > 0.0f ? LOOK_VARY : 0) |
                      (material.fadeDistance > 0.0f ? LOOK_FADE : 0) |
                      (material.water && s.model() == ShaderModel::Lit ? LOOK_WATER : 0);
    // With three lights in range the index is built for four, and DrawItems fills the fourth slot
    // with a dark light.
    return VariantIndex(s.index(), textured, points, static_cast<int>(fog), looks);
}

// A mixed-radix number: fog changes fastest, then points, texture, shader and, slowest, looks.
// With P point variants and F fogs, shader 2 with a texture, 4 points, fog 1 and no looks gives
// ((2 * 2 + 1) * P + 4) * F + 1. The points must stay below P and the fog below F, or the index
// runs into a neighbouring variant. LinkMesh divides the same number apart, so a change of order
// here must be made there too.
int GlDevice::VariantIndex(int shader, bool textured, int points, int fog, int looks) {
    // The number of variants within one set of looks. It follows the length of the shader list, so
    // that list must keep its length once Init has sized the table, or existing keys would name
    // other programs.
    const int base = static_cast<int>(Shader::All().size()) * 2 * POINT_VARIANTS * FOG_VARIANTS;
    return looks * base +
           ((shader * 2 + (textured ? 1 : 0)) * POINT_VARIANTS + points) * FOG_VARIANTS + fog;
}

// The GL context that made these objects must still be current here, since every call below goes
// to it.
GlDevice::~GlDevice() {
    // Variants that no material asked for were never linked and still have id 0.
    for (Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    for (const SkyProgram& p : sky_programs_)
        if (p.id) glDeleteProgram(p.id);
    if (depth_program_.id) glDeleteProgram(depth_program_.id);
    if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
    if (white_texture_) glDeleteTextures(1, &white_texture_);
    if (cloud_texture_) glDeleteTextures(1, &cloud_texture_);
    ReleaseTarget();
    if (fxaa_.id) glDeleteProgram(fxaa_.id);
    // The vertex array goes with its two buffers: meshes share neither, so each is released
    // exactly once.
    auto release = [](const GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    };
    release(warm_triangle_);
    for (auto& [id, m] : meshes_) release(m);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    // The last frame may still be on its way through the GPU; GL allows its fence to be deleted
    // without waiting for it.
    if (frame_fence_) glDeleteSync(frame_fence_);
}

// Builds what every frame relies on and leaves the other programs to first use. On false, error
// holds the reason and the device is only partly set up, so it must not draw. It needs a current
// context, since the first GL calls follow at once.
bool GlDevice::Init(std::string& error) {
    WatchGlInDebugBuilds();
#ifdef __EMSCRIPTEN__
    // The browser masks GL_RENDERER; the page has read the unmasked name (web/page.js).
    software_ = tt_software_webgl() != 0;
#else
    // glGetString returns null when it fails; the empty name then matches nothing below and the
    // driver counts as hardware.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    // Searched for anywhere in the name, because drivers add versions and processor details around
    // it.
    software_ = renderer.find("llvmpipe") != std::string::npos ||
                renderer.find("softpipe") != std::string::npos ||
                renderer.find("SwiftShader") != std::string::npos;
#endif
    // Programs are linked when a material first needs them: a level uses a few dozen of the
    // variants, and each linked program holds over a megabyte of the driver's memory. The
    // richest variant is linked now, so that a driver that cannot build them fails at once.
    programs_.assign(Shader::All().size() * 2 * POINT_VARIANTS * FOG_VARIANTS * LOOK_VARIANTS,
                     Program{});
    // The shader list must hold this name, as the pointer is followed without a test.
    const Shader& richest = *Shader::Find("Diffuse");
    // Textured, with the highest point count and fog 1, the linear one. The looks stay 0, so the
    // code for variation, fading and water is first compiled when a material brings it.
    if (!LinkMesh(VariantIndex(richest.index(), true, POINT_VARIANTS - 1, 1, 0), error))
        return false;
    // The core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes. The sky and the smoothing pass bind this empty one and work out their corners
    // from gl_VertexID.
    glGenVertexArrays(1, &empty_vao_);
    // Three identical corners make a triangle without area. DrawWarmUps can send it through a
    // whole program and leave every pixel as it was.
    const Vertex corners[3] = {};
    const std::uint32_t order[3] = {0, 1, 2};
    warm_triangle_ = UploadGeometry(corners, order);
    // Uses the same vertex source as the shaded programs. The second pass over prepassed items
    // tests with GL_LEQUAL against the depths written here, so a position computed another way
    // could differ in the last bit and leave holes in the surface.
    depth_program_.id = LinkGlProgram("", MESH_VS, DEPTH_FS, error);
    if (!depth_program_.id) return false;
    depth_program_.model = glGetUniformLocation(depth_program_.id, "u_model");
    depth_program_.viewProj = glGetUniformLocation(depth_program_.id, "u_viewProj");

    // Stands in where TextureFor is given no picture: a texel of 1.0 in each channel leaves the
    // colour it multiplies unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_texture_);
    glBindTexture(GL_TEXTURE_2D, white_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. A texture with only its base level is
    // incomplete under it and samples as black, so the filter has to be set even for one texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const std::vector<std::uint8_t> noise = TilingNoise(CLOUD_SIZE, 7);
    glGenTextures(1, &cloud_texture_);
    glBindTexture(GL_TEXTURE_2D, cloud_texture_);
    // The picture has one byte per texel and its rows are packed. At GL's default alignment of 4,
    // a width that is no multiple of 4 would make GL skip bytes at each row's end and shear the
    // noise.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, CLOUD_SIZE, CLOUD_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                 noise.data());
    // The minifying filter set next reads the smaller levels, so they must exist. The wrap mode
    // stays at GL's default, GL_REPEAT, which lets a tiling picture continue past its edges.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // One check covers all the calls above, as GL keeps an error flag until it is read. The code
    // does not tell which call raised it.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

// Takes a key apart in the reverse order of VariantIndex and links the program it names. For the
// key ((2 * 2 + 1) * P + 4) * F + 1, the remainder by F gives fog 1, the next by P gives 4 points,
// the odd 5 gives the texture and half of it shader 2. On failure the entry is marked, error gets
// the shader's name in front, and the locations are left unset.
bool GlDevice::LinkMesh(int key, std::string& error) {
    Program& p = programs_.at(key);
    const int fog = key % FOG_VARIANTS;
    const int points = key / FOG_VARIANTS % POINT_VARIANTS;
    const bool textured = key / (FOG_VARIANTS * POINT_VARIANTS) % 2 != 0;
    const int base = static_cast<int>(Shader::All().size()) * 2 * POINT_VARIANTS * FOG_VARIANTS;
    const int looks = key / base;
    const Shader& s = Shader::All()[key % base / (FOG_VARIANTS * POINT_VARIANTS * 2)];
    std::string defines;
    if (s.model() == ShaderModel::Lit) defines += "#define LIT\n";
    // The sun's n.l is constant over a flat face, so found per vertex it is the same as per
    // pixel there, and a pixel lit by no point light does not need its normal.
    if (s.model() == ShaderModel::Lit && points == 0) defines += "#define SUN_PER_VERTEX\n";
    if (s.transparent()) defines += "#define TRANSPARENT\n";
    if (s.selfIllumin()) defines += "#define SELF_ILLUMIN\n";
    if (textured) defines += "#define TEXTURED\n";
    // MAX_POINTS sizes the uniform arrays and is the same in all variants, so DrawItems can upload
    // full arrays to any of them. POINTS only sets how many slots the loop visits.
    defines += "#define MAX_POINTS " + std::to_string(Light::MAX_POINT_LIGHTS) + "\n";
    defines += "#define POINTS " + std::to_string(points) + "\n";
    defines += "#define FOG " + std::to_string(fog) + "\n";
    if (looks & LOOK_VARY) defines += "#define VARY\n";
    if (looks & LOOK_FADE) defines += "#define FADE\n";
    if (looks & LOOK_WATER) defines += "#define WATER\n";
    // GLSL needs a function declared before its use, so the display code with Encode and Display
    // comes ahead of the main shader.
    const std::string fragment = std::string(DISPLAY_FS) + MESH_FS;
    p.id = LinkGlProgram(defines, MESH_VS, fragment.c_str(), error);
    if (!p.id) {
        // Remembered so that ProgramFor does not compile the same broken variant again on every
        // draw.
        p.failed = true;
        error = s.name() + ": " + error;
        return false;
    }
    // A name the compiler dropped gives -1, which is expected here: DrawItems reads a negative
    // mainTex as no sampling, and a negative pointPosRange as no light loop.
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.model = loc("u_model");
    p.viewProj = loc("u_viewProj");
    p.normalMat = loc("u_normalMat");
    p.color = loc("u_color");
    p.emission = loc("u_emission");
    p.illumination = loc("u_illumination");
    p.mainTex = loc("u_mainTex");
    p.sunDir = loc("u_sunDir");
    p.sunColor = loc("u_sunColor");
    p.ambient = loc("u_ambient");
    p.ambientGround = loc("u_ambientGround");
    p.pointPosRange = loc("u_pointPosRange");
    p.pointColor = loc("u_pointColor");
    p.pointDir = loc("u_pointDir");
    p.pairDir = loc("u_pairDir");
    p.pairCone = loc("u_pairCone");
    p.tone = loc("u_tone");
    p.variation = loc("u_variation");
    p.fade = loc("u_fade");
    p.time = loc("u_time");
    p.cameraPos = loc("u_cameraPos");
    p.fog = loc("u_fog");
    p.fogColor = loc("u_fogColor");
    // A sampler's unit is set on the program in use and stays with it, so once is enough. This
    // leaves the new program bound; a caller in the middle of drawing must bind its own
    // afterwards, as DrawItems does when the program changes.
    glUseProgram(p.id);
    glUniform1i(p.mainTex, 0);
    return true;
}

// An entry is unlinked, linked or failed. The first request links it, which can stall for the
// compile; a failure is logged that one time and gives nullptr from then on, so callers must test
// the result. A key outside the table throws from at().
const GlDevice::Program* GlDevice::ProgramFor(int key) {
    Program& p = programs_.at(key);
    if (!p.id && !p.failed) {
        std::string error;
        if (!LinkMesh(key, error)) Log("RENDER", "{}", error);
    }
    return p.id ? &p : nullptr;
}

// Links the variant before it is drawn, so the compile does not fall into a visible frame. The
// light count may be the raw one: ProgramKey rounds it as it does for a draw.
void GlDevice::Prepare(const Material& material, FogMode fog, int points) {
    ProgramFor(ProgramKey(material, points, fog));
}

// Goes further than Prepare: it uploads the texture too and queues a draw with both, for the next
// BeginFrame. Drivers may put off part of their code generation until a program is first drawn
// with a given state, and linking alone does not trigger that.
void GlDevice::Warm(const Material& material, FogMode fog, int points) {
    const int key = ProgramKey(material, points, fog);
    const Program* p = ProgramFor(key);
    if (!p) return;
    // Bound as DrawItems binds it: only a program that samples has a texture.
    const GLuint texture = p->mainTex >= 0 ? TextureFor(material.mainTextureRaw()) : 0;
    // The key fills the upper 32 bits and the texture's name the lower, so program 5 with texture
    // 9 becomes 5 * 2^32 + 9 and no two pairs collide. insert reports whether the pair is new; one
    // that was queued before is not queued again, even after its draw.
    if (!warmed_.insert(static_cast<std::uint64_t>(key) << 32 | texture).second) return;
    warm_ups_.push_back({key, texture, material.shader()->transparent()});
}

// Draws each queued pair once and empties the queue. BeginFrame has bound the frame's target by
// then, and it resets the scissor and viewport afterwards, so this method leaves the scissor test
// on.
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
        // Both branches set all three states, as the queue mixes blended and opaque entries in the
        // order they were asked for.
        if (w.blended) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
        }
        // Warm queues only programs that linked, so the id is a valid one.
        glUseProgram(programs_[w.program].id);
        if (w.texture) glBindTexture(GL_TEXTURE_2D, w.texture);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    }
    stats.warmUps += static_cast<int>(warm_ups_.size());
    warm_ups_.clear();
    // Back to the opaque defaults: a depth mask left off would make the following clear skip the
    // depth buffer.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// The feature bits themselves are the index into the table, one program per combination, linked
// when that sky first appears. A failed combination gives nullptr for good and is logged once; the
// view then has no backdrop.
const GlDevice::SkyProgram* GlDevice::SkyProgramFor(int features) {
    SkyProgram& u = sky_programs_.at(features);
    if (u.id || u.failed) return u.id ? &u : nullptr;
    std::string error;
    std::string defines;
    if (features & SKY_STARS) defines += "#define STARS\n";
    if (features & SKY_MOON) defines += "#define MOON\n";
    if (features & SKY_SUN) defines += "#define SUN\n";
    if (features & SKY_CLOUDS) defines += "#define CLOUDS\n";
    const std::string fragment = std::string(DISPLAY_FS) + SKY_FS;
    u.id = LinkGlProgram(defines, SKY_VS, fragment.c_str(), error);
    if (!u.id) {
        u.failed = true;
        Log("RENDER", "sky: {}", error);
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
    u.clouds = sloc("u_clouds");
    u.cloud = sloc("u_cloud");
    u.cloudColor = sloc("u_cloudColor");
    u.tone = sloc("u_tone");
    // Binds the program to fix its sampler to unit 0, where DrawBackdrop puts the cloud texture.
    // DrawBackdrop binds the program itself after this call, so the change of program does no harm
    // there.
    glUseProgram(u.id);
    glUniform1i(u.clouds, 0);
    return &u;
}

// Fills the cache ahead of the first draw, so that the transfer does not land in that frame. A
// mesh already cached costs one lookup.
void GlDevice::Upload(const Mesh& mesh) {
    MeshFor(mesh);
}

// Also refreshes a cached texture whose version has changed.
void GlDevice::Upload(const Texture& texture) {
    TextureFor(&texture);
}

// Cached by id alone: once uploaded, later changes to the same mesh's vertices or indices do not
// reach the GPU. A different shape needs a mesh with another id.
const GlDevice::GpuMesh& GlDevice::MeshFor(const Mesh& mesh) {
    auto it = meshes_.find(mesh.id());
    if (it != meshes_.end()) return it->second;
    const GpuMesh& uploaded =
        meshes_.emplace(mesh.id(), UploadGeometry(mesh.vertices(), mesh.indices())).first->second;
    CheckUpload("a mesh");
    return uploaded;
}

// Makes a vertex array that remembers its buffers and layout, so a draw has to bind only that. The
// caller owns the three names. GL copies the data within glBufferData, so the spans need to live
// no longer than this call.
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
    // The index buffer's binding is part of the vertex array, so it must be made while the array
    // is bound and must not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
                 indices.data(), GL_STATIC_DRAW);
    // Offsets are bytes from the start of a Vertex, passed as a pointer because GL reads them
    // relative to the bound vertex buffer. The numbers 0 to 3 match the layout locations in
    // MESH_VS, and a change on one side needs the other.
    auto attrib = [](GLuint i, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, position));
    attrib(1, 3, offsetof(Vertex, normal));
    attrib(2, 2, offsetof(Vertex, uv));
    attrib(3, 4, offsetof(Vertex, color));
    // Unbound so that a later buffer binding cannot alter this mesh's layout.
    glBindVertexArray(0);
    return g;
}

// Returns the GL name for a texture, uploading it on first sight or when its version differs from
// the uploaded one. The name stays the same across versions, so pairs remembered by Warm remain
// valid. Filter, wrap and the sRGB flag are read only during an upload, so changing one takes
// effect with the next version. An upload leaves the texture bound on the active unit.
GLuint GlDevice::TextureFor(const Texture* texture) {
    if (!texture) return white_texture_;
    GpuTexture& g = textures_[texture->id()];
    if (g.id && g.version == texture->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.version = texture->version();
    // Rows arrive from the top of the picture; GL's v runs from the bottom.
    const int w = texture->width(), h = texture->height();
    // Flipped into a copy, as the texture's own pixels are read-only here. They must hold four
    // bytes per texel: in a picture 3 rows high, row 0 of the copy takes row 2, row 1 stays and
    // row 2 takes row 0.
    std::vector<std::uint8_t> flipped(texture->pixels().size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(texture->pixels().data() + (h - 1 - y) * row, row, flipped.data() + y * row);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Pictures hold screen colours: the sampler decodes them to linear, before filtering.
    glTexImage2D(GL_TEXTURE_2D, 0, texture->srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.data());
    const FilterMode filter = texture->filterMode;
    // Only these two modes read smaller levels. For the others the minifying filter below equals
    // the magnifying one, so the base level alone makes the texture complete.
    const bool mip = filter == FilterMode::Mipmapped || filter == FilterMode::Trilinear;
    // Must follow the upload of the base level, from which GL builds the rest; after a new version
    // the old small levels would otherwise still show at a distance.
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
    CheckUpload("a texture");
    return g.id;
}

// Reports the first GL error found after an upload and goes on. GL holds a flag until it is read,
// so an error left by an earlier call can show up here under this upload's name.
void GlDevice::CheckUpload(const char* what) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    // GL may hold several flags at once; the rest are emptied so that they are not blamed on the
    // next upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    // One line per device is enough: a lasting fault such as exhausted memory would otherwise fill
    // the log.
    if (upload_error_said_) return;
    upload_error_said_ = true;
    Log("RENDER", "GL error 0x{:04x} uploading {}; it may draw wrong or not at all", error, what);
}

// [SECTION] Drawing

void GlDevice::BeginFrame(Size drawable, bool clearColor, bool antialias, RenderStats& stats) {
    // The 3-D view goes into a picture of its own when it is smoothed after: bound before
    // the warm-up draws, so that the driver builds its code for the same target.
    view_target_ = antialias && ViewTarget(drawable) ? target_.fbo : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, view_target_);
    DrawWarmUps(stats);  // their triangle covers no pixel: nothing of them shows
    // The scissor test limits glClear as well, and both the last camera and the warm-up draws
    // leave it narrowed. Without this line only that small rectangle would be cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.width, drawable.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    // Depth is cleared in both cases. With clearColor false the target's old colours stay until
    // something is drawn over them.
    glClear(clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    // Meshes are wound counter-clockwise about their outward normals in engine space; the
    // z mirror of the view turns that into clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

// Draws one camera into its pixel rectangle. The opaque list has three runs: the first direct
// items are shaded at once, the next prepassed ones get their depth laid down before shading, and
// the rest are shaded last. The sky and the transparent items follow. lighting.settings must be
// set, and lighting.sky too for a camera that clears to the skybox.
void GlDevice::DrawCamera(const Camera& camera, const Rect& px, const FrameLighting& lighting,
                          std::span<const DrawItem> opaque, std::size_t direct,
                          std::size_t prepassed, std::span<const DrawItem> transparent,
                          RenderStats& stats) {
    // Both edges are rounded and the size is their difference, so neighbouring viewports meet
    // without gap or overlap. With a left view 100.5 pixels wide, its right edge rounds to 101 and
    // the right view, starting at 100.5, begins at 101 as well. Rounding the width by itself could
    // break that.
    const GLint x = static_cast<GLint>(px.x + 0.5f), y = static_cast<GLint>(px.y + 0.5f);
    const GLsizei w = static_cast<GLsizei>(px.x + px.width + 0.5f) - x;
    const GLsizei h = static_cast<GLsizei>(px.y + px.height + 0.5f) - y;
    // A viewport that rounds to nothing is skipped before any state changes, and it is not counted
    // as a camera.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, the scissor does: without it this camera's clear would
    // wipe the views drawn before it.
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
        // Keeps the depth of earlier cameras as well, so their surfaces can hide this one's.
        case ClearFlags::Nothing:
            break;
    }
    const Mat4 viewProj = camera.viewProjectionMatrix();
    const Vec3 cameraPos = camera.transform().position();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Clamped so that the runs cannot pass the end of the list. With 10 items, direct 4 and
    // prepassed 8, the second run shrinks to 6 and the last one is empty.
    direct = std::min(direct, opaque.size());
    prepassed = std::min(prepassed, opaque.size() - direct);
    DrawItems(opaque.first(direct), viewProj, cameraPos, lighting, stats);
    if (prepassed > 0) {
        const auto overlapping = opaque.subspan(direct, prepassed);
        // Once the nearest depth is known, the shaded pass rejects hidden pixels before their
        // costly fragment work. The price is a second run over the vertices, which pays off where
        // items overlap.
        DrawDepth(overlapping, viewProj);
        glDepthFunc(GL_LEQUAL);  // they pass where their own depth already stands
        DrawItems(overlapping, viewProj, cameraPos, lighting, stats);
        glDepthFunc(GL_LESS);
    }
    DrawItems(opaque.subspan(direct + prepassed), viewProj, cameraPos, lighting, stats);
    // The sky after the opaque surfaces, so that the pixels they cover are not shaded twice.
    if (camera.clearFlags == ClearFlags::Skybox)
        DrawBackdrop(camera, *lighting.sky, *lighting.settings);
    // Transparent surfaces: blended, both sides, not writing depth. Their shaders discard
    // nothing (a clear texel blends to what is there): a shader that may discard is shaded
    // before the depth test by llvmpipe, over every pixel a quad covers.
    glEnable(GL_BLEND);
    // The new colour counts by its alpha and what is there by the rest, so the result depends on
    // the order. The items are drawn as given, which makes sorting them the caller's task.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawItems(transparent, viewProj, cameraPos, lighting, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    ++stats.cameras;
}

// Covers with one large triangle the pixels that no opaque surface has taken. It runs after the
// opaque items and before the transparent ones, which need the sky behind them to blend with.
void GlDevice::DrawBackdrop(const Camera& camera, const SkyBackdrop& sky,
                            const RenderSettings& settings) {
    const Vec2 tone(settings.exposure, settings.toneMapping ? 1.0f : 0.0f);
    glEnable(GL_DEPTH_TEST);
    // The triangle lies exactly on the far plane at depth 1.0, the value the buffer was cleared
    // to. GL_LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    // The corners (-1,-1), (3,-1), (-1,3) run counter-clockwise, which BeginFrame declares to be
    // the back, so culling would remove the whole sky.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // The moon is drawn where it stands within the view's diagonal, with a margin for its disc.
    const Vec3 forward = camera.transform().forward();
    // The half diagonal has the tangent halfHeight * sqrt(1 + aspect^2). With 60 degrees and 16:9
    // that is 0.577 * 2.04 = 1.18, an angle of 49.7 degrees, and the 0.05 radians on top make it
    // about 52.5. A moon further than that from the forward axis cannot reach a corner.
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView * 0.5f));
    const float aspect = camera.aspect();
    const float reach = std::atan(halfHeight * std::sqrt(1.0f + aspect * aspect)) + 0.05f;
    const Vec3 moon = glm::normalize(sky.moonDirection);
    // A larger cosine means a smaller angle, hence the greater-than. The height limit lies a
    // little below zero, because the upper rim still shows when the centre has just set.
    const bool moonInView = moon.y > -0.03f && glm::dot(moon, forward) > std::cos(reach);
    // A sun colour of exactly black adds no light, so the disc and its glow are compiled out.
    const bool sunShows = Vec3(sky.sunColor) != Vec3(0.0f);
    const SkyProgram* program =
        SkyProgramFor((sky.stars > 0.0f ? SKY_STARS : 0) | (moonInView ? SKY_MOON : 0) |
                      (sunShows ? SKY_SUN : 0));
    // Returning here leaves the depth mask off and the test at GL_LEQUAL; DrawCamera sets the mask
    // itself for its next pass and the test at the start of the next camera.
    if (!program) return;
    const SkyProgram& u = *program;
    glUseProgram(u.id);
    // Takes the corners of the far plane back into the world, where SKY_VS subtracts the camera's
    // position to get the view rays.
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
    glUniform4f(u.cloud, sky.cloudOffset.x, sky.cloudOffset.y, sky.clouds, 0.0f);
    Uniform(u.cloudColor, Vec3(sky.cloudColor));
    glUniform2f(u.tone, tone.x, tone.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cloud_texture_);
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Writes only depth for the items. No material is bound, so each costs a matrix and a draw, plus a
// vertex array when the mesh differs from the one before.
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
    // Must be restored: the mask applies to later draws and colour clears alike, and a forgotten
    // one would leave the picture black or stale.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Draws items in the given order and sends GL only what differs from the item before, so lists
// grouped by program, material and mesh are cheapest. What is bound is tracked for this call
// alone, since other passes bind their own in between. Depth, blend and cull states are the
// caller's.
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
        // The failure was logged when the link was tried; the item is left out and the others
        // still draw.
        if (!found) continue;
        const Program& p = *found;
        if (&p != current) {
            current = &p;
            // Uniforms belong to a program, so the new one holds none of this material's values
            // yet. Forgetting the material makes the block below send them again, even if the same
            // material continues.
            currentMaterial = nullptr;
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            Uniform(p.cameraPos, cameraPos);
            Uniform(p.sunDir, lighting.sunDirection);
            Uniform(p.sunColor, lighting.sunColor);
            Uniform(p.ambient, Vec3(rs.ambientLight));
            Uniform(p.ambientGround, Vec3(rs.ambientGround));
            glUniform2f(p.tone, rs.exposure, rs.toneMapping ? 1.0f : 0.0f);
            // The shader multiplies by the inverse span instead of dividing per pixel. With fog
            // from 100 to 300 it is 0.005, so a point at 250 keeps (300 - 250) * 0.005 = 0.25 of
            // its own colour. The floor of 1e-3 prevents a division by zero when both ends are
            // equal.
            glUniform3f(p.fog, rs.fogEnd, 1.0f / std::max(rs.fogEnd - rs.fogStart, 1e-3f),
                        rs.fogDensity);
            Uniform(p.fogColor, Vec3(rs.fogColor));
            glUniform1f(p.time, lighting.time);
        }
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
        // Normals need the inverse transpose to stay perpendicular under uneven scaling:
        // stretching a model by 2 along x halves the normal's x part. The length changes too,
        // which the shader corrects by normalising.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
        if (&mat != currentMaterial) {
            // The offset is switched only when the flag changes, or when no material is current
            // and the state must be set afresh.
            if (!currentMaterial || mat.decal != currentMaterial->decal) {
                if (mat.decal) {
                    glEnable(GL_POLYGON_OFFSET_FILL);
                    // Negative values pull the decal towards the viewer in depth, so it passes
                    // GL_LESS over the coplanar surface it lies on instead of flickering with it.
                    glPolygonOffset(-1.0f, -4.0f);
                } else {
                    glDisable(GL_POLYGON_OFFSET_FILL);
                }
            }
            currentMaterial = &mat;
            // Screen colours are decoded here because the shader multiplies in linear light: a
            // channel of 0.5 becomes about 0.214.
            const Color color = ToLinear(mat.color);
            glUniform4fv(p.color, 1, glm::value_ptr(color));
            Uniform(p.emission, Vec3(mat.emission));
            glUniform1f(p.illumination, mat.illumination);
            glUniform1f(p.variation, mat.variation);
            const Color fade = ToLinear(mat.fadeColor);
            // The shader fades between 40% and 100% of the distance: with 100 the colour is
            // untouched at 40, half mixed at 70 and gone at 100. A distance of zero sends 0 and
            // avoids the division; ProgramKey picks a variant without fading then.
            glUniform4f(p.fade, fade.r, fade.g, fade.b,
                        mat.fadeDistance > 0.0f ? 1.0f / mat.fadeDistance : 0.0f);
            if (p.mainTex >= 0) {
                GLuint tex = TextureFor(mat.mainTextureRaw());
                if (tex != boundTexture) {
                    glBindTexture(GL_TEXTURE_2D, tex);
                    boundTexture = tex;
                }
            }
        }
        // Negative in variants compiled without the light loop, where building the arrays would be
        // wasted work.
        if (p.pointPosRange >= 0) {
            // Slots past the object's own lights are sent dark: its variant may loop over more.
            Vec4 posRange[Light::MAX_POINT_LIGHTS] = {};
            Vec4 colors[Light::MAX_POINT_LIGHTS] = {};
            Vec4 dirs[Light::MAX_POINT_LIGHTS] = {};
            int n = 0;
            for (int li : item.lights) {
                // The light list ends at the first negative index, so the used slots are
                // contiguous from 0.
                if (li < 0) break;
                const PointLightData& pl = lighting.points[li];
                posRange[n] = Vec4(pl.position, 1.0f / pl.range);
                colors[n] = Vec4(pl.color, pl.invSoft);
                dirs[n] = Vec4(pl.direction, pl.cosOuter);
                ++n;
            }
            // The zero colour is what keeps these slots dark; the w of 1 merely gives them an
            // ordinary inverse range.
            for (int i = n; i < Light::MAX_POINT_LIGHTS; ++i) posRange[i].w = 1.0f;
            constexpr int ALL = Light::MAX_POINT_LIGHTS;
            glUniform4fv(p.pointPosRange, ALL, glm::value_ptr(posRange[0]));
            glUniform4fv(p.pointColor, ALL, glm::value_ptr(colors[0]));
            glUniform4fv(p.pointDir, ALL, glm::value_ptr(dirs[0]));
            // The renderer puts a pair first; an unpaired first slot gets a second cone that
            // lights nothing.
            const PointLightData* first = n > 0 ? &lighting.points[item.lights[0]] : nullptr;
            if (first && first->paired) {
                glUniform4f(p.pairDir, first->direction2.x, first->direction2.y,
                            first->direction2.z, first->cosOuter2);
                glUniform4f(p.pairCone, first->invSoft2, 1.0f / first->range2, first->share2, 0.0f);
            } else {
                // No cosine reaches 2, so the shader's cone term is negative and clamps to 0; the
                // share of 0 would silence it as well. The values must be sent even so, since the
                // program still holds the pair of the object drawn before.
                glUniform4f(p.pairDir, 0.0f, 0.0f, 0.0f, 2.0f);
                glUniform4f(p.pairCone, 1.0f, 1.0f, 0.0f, 0.0f);
            }
        }
        if (item.mesh != boundMesh) {
            glBindVertexArray(MeshFor(*item.mesh).vao);
            boundMesh = item.mesh;
        }
        // GL takes the start of the range in bytes: a part that begins at index 36 starts at byte
        // 144 of the index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(item.firstIndex * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(item.indexCount / 3);
    }
    // The offset is global state and would otherwise shift the depth of whatever is drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Keeps the CPU at most one frame ahead of the GPU: after submitting a frame it waits until the
// one before is finished. Without the wait a driver may queue several frames, and input would show
// that much later. The first frame has nothing to wait for.
void GlDevice::EndFrame() {
#ifdef __EMSCRIPTEN__
    // The browser presents the frame when its callback returns and paces the next one; WebGL
    // allows no waiting on a fence.
    return;
#endif
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The commands and the fence must be on their way before a wait, or the GPU might never reach
    // the signal; the wait below therefore needs no flush flag.
    glFlush();
    if (frame_fence_) {
        constexpr GLuint64 SECOND = 1000000000;  // a stuck driver does not hang the game
        glClientWaitSync(frame_fence_, 0, SECOND);
        glDeleteSync(frame_fence_);
    }
    frame_fence_ = fence;
}

// Returns RGBA rows from the top of the picture, while GL delivers them from the bottom. It reads
// the framebuffer bound at the time: after EndCameras that is the window, before it the view's
// unsmoothed picture when there is one. GL finishes the drawing first, so the call stalls.
std::vector<std::uint8_t> GlDevice::ReadPixels(Size s) const {
    const std::size_t row = static_cast<std::size_t>(s.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * s.height), out(row * s.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    for (int y = 0; y < s.height; ++y)
        std::copy_n(bottomUp.data() + (s.height - 1 - y) * row, row, out.data() + y * row);
    return out;
}

// Makes sure the off-screen picture exists at this size and tells whether it can be used. On false
// BeginFrame draws straight into the window, without smoothing. A failure is final, so it is
// logged once and not tried again each frame.
bool GlDevice::ViewTarget(Size size) {
    if (target_.failed) return false;
    if (target_.fbo && target_.size == size) return true;
    // The program does not depend on the size, so it is linked once and outlives every resize.
    if (!fxaa_.id) {
        std::string error;
        fxaa_.id = LinkGlProgram("", POST_VS, FXAA_FS, error);
        if (!fxaa_.id) {
            target_.failed = true;
            Log("RENDER", "anti-aliasing: {}", error);
            return false;
        }
        fxaa_.image = glGetUniformLocation(fxaa_.id, "u_image");
        fxaa_.texel = glGetUniformLocation(fxaa_.id, "u_texel");
    }
    ReleaseTarget();
    target_.size = size;
    glGenTextures(1, &target_.color);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The smoothing shader reads between texels, and linear filtering makes each such read a blend
    // of its neighbours. Clamping keeps reads near the border from fetching the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &target_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    glGenFramebuffers(1, &target_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // BeginFrame binds the result itself; until then the window stays the target, also when the
    // picture proved unusable.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log("RENDER", "anti-aliasing: the view's picture cannot be drawn into");
        ReleaseTarget();
        target_.failed = true;
    }
    return complete;
}

// Zeroing the names makes a second call harmless and makes ViewTarget build anew. The size and the
// failed mark are left as they are.
void GlDevice::ReleaseTarget() {
    if (target_.fbo) glDeleteFramebuffers(1, &target_.fbo);
    if (target_.color) glDeleteTextures(1, &target_.color);
    if (target_.depth) glDeleteRenderbuffers(1, &target_.depth);
    target_.fbo = target_.color = target_.depth = 0;
}

// Brings the 3-D view into the window and leaves the window bound, with the depth test, culling
// and scissor off for whatever is drawn on top. Without an off-screen picture only these states
// change.
void GlDevice::EndCameras(Size drawable) {
    // Needed before the copy, as the scissor would cut the blit down to the last camera's
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, drawable.width, drawable.height);
    if (view_target_) {
        // Copied whole (every pixel of the window is written: nothing of the last frame is
        // read), then the edges are blended over the copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, view_target_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Both rectangles have the same size, so texels map one to one and GL_NEAREST copies them
        // exactly.
        glBlitFramebuffer(0, 0, drawable.width, drawable.height, 0, 0, drawable.width,
                          drawable.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glUseProgram(fxaa_.id);
        glUniform1i(fxaa_.image, 0);
        glUniform2f(fxaa_.texel, 1.0f / static_cast<float>(drawable.width),
                    1.0f / static_cast<float>(drawable.height));
        glActiveTexture(GL_TEXTURE0);
        // The picture is read as a texture while the window is the target; sampling it while still
        // drawing into it would be undefined.
        glBindTexture(GL_TEXTURE_2D, target_.color);
        glBindVertexArray(empty_vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        // Marks the picture as delivered, so a second call in the same frame does not copy it over
        // what was drawn since.
        view_target_ = 0;
    }
    glUseProgram(0);
    glBindVertexArray(0);
}

}  // namespace tt
