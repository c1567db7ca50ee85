#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace tt {

namespace {

// Four floats in the compiler's own vector type (GCC and Clang, on any target): a box is tested
// against four planes in one go.
using FloatX4 = float __attribute__((vector_size(16)));

// Six planes with the inside where a x + b y + c z + d >= 0, in two rows of four. The last two
// lanes are planes that every box is inside.
struct Frustum {
    FloatX4 a[2], b[2], c[2], d[2];
    FloatX4 ra[2], rb[2], rc[2];  // |a|, |b|, |c|: how far a box's extents reach along each normal
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 p[8] = {row(3) + row(0),
                           row(3) - row(0),
                           row(3) + row(1),
                           row(3) - row(1),
                           row(3) + row(2),
                           row(3) - row(2),
                           Vec4(0.0f, 0.0f, 0.0f, 1.0f),
                           Vec4(0.0f, 0.0f, 0.0f, 1.0f)};
        // Component k of planes 4r to 4r + 3, and its size.
        auto lanes = [&](int r, int k) {
            return FloatX4{p[4 * r][k], p[4 * r + 1][k], p[4 * r + 2][k], p[4 * r + 3][k]};
        };
        auto sizes = [&](int r, int k) {
            const FloatX4 v = lanes(r, k);
            return FloatX4{std::abs(v[0]), std::abs(v[1]), std::abs(v[2]), std::abs(v[3])};
        };
        for (int r = 0; r < 2; ++r) {
            a[r] = lanes(r, 0), b[r] = lanes(r, 1), c[r] = lanes(r, 2), d[r] = lanes(r, 3);
            ra[r] = sizes(r, 0), rb[r] = sizes(r, 1), rc[r] = sizes(r, 2);
        }
    }
    // Outside when even the box's corner furthest into some plane's inside is behind it.
    bool Intersects(const Bounds& box) const {
        const Vec3 m = box.center(), e = box.extents();
        auto behind = [&](int r) {
            const FloatX4 distance = a[r] * m.x + b[r] * m.y + c[r] * m.z + d[r];
            const FloatX4 reach = e.x * ra[r] + e.y * rb[r] + e.z * rc[r];
            return distance + reach < 0.0f;
        };
        const auto outside = behind(0) | behind(1);
        return (outside[0] | outside[1] | outside[2] | outside[3]) == 0;
    }
};

// Adding an item twice leaves a single entry.
template <class T>
void AddTo(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
// Keeps the order of the rest, which settles ties between cameras of equal depth; an item not in
// the list changes nothing.
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

// A renderer as one frame draws it: placed, bounded, and lit by the point lights chosen for it
// the first time a camera sees it.
struct DrawEntry {
    MeshRenderer* renderer;
    Mat4 model;
    Bounds bounds;
    bool lightsChosen = false;
    int lightCount = 0;
    std::array<int, Light::MAX_POINT_LIGHTS> lights{};
};

// Whether a camera paints every pixel of a rectangle: it clears, or clears depth and fills
// what the opaque surfaces leave with the sky.
bool Paints(const Camera& camera, const Rect& b) {
    if (camera.clearFlags != ClearFlags::SolidColor && camera.clearFlags != ClearFlags::Skybox)
        return false;
    const Rect a = camera.pixelRect();
    constexpr float SLACK = 0.01f;  // pixels
    return a.x <= b.x + SLACK && a.y <= b.y + SLACK && a.x + a.width >= b.x + b.width - SLACK &&
           a.y + a.height >= b.y + b.height - SLACK;
}

// Whether a camera drawn later paints every pixel of the earlier one's viewport.
bool Covers(const Camera& later, const Camera& earlier) {
    return Paints(later, earlier.pixelRect());
}

// Metres from the eye within which opaque surfaces are drawn before all others, their depth
// first.
constexpr float NEAR_FIRST = 5.0f;

// Clamping gives the point of the box closest to p, so the distance is 0 when p lies inside.
float DistanceToBounds(const Vec3& p, const Bounds& b) {
    return glm::length(p - glm::clamp(p, b.min, b.max));
}

// True when t is the ancestor or lies under it. Compares addresses only: a stale one is safe.
bool Within(const Transform& t, const Transform* ancestor) {
    // Starts at t itself, so an object counts as within itself; a null ancestor matches nothing.
    for (const Transform* r = &t; r; r = r->parent())
        if (r == ancestor) return true;
    return false;
}

// What the shaders need of a point or spot light.
PointLightData LightData(const Light& l) {
    PointLightData d{l.transform().position(), l.range, Vec3(l.color) * l.intensity};
    d.mount = Within(l.transform(), l.mount) ? l.mount : nullptr;
    if (l.type == LightType::Spot) {
        const float outer = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f;
        const float inner = std::clamp(l.innerSpotAngle * 0.5f, 0.0f, outer - 0.5f);
        d.direction = l.transform().forward();
        d.cosOuter = std::cos(glm::radians(outer));
        d.invSoft = 1.0f / (std::cos(glm::radians(inner)) - d.cosOuter);
    }
    return d;
}

// Whether a cone from `from` may reach the box (its bounding sphere).
bool ConeReaches(const Vec3& from, const Vec3& direction, float cosOuter, const Bounds& b) {
    const Vec3 v = b.center() - from;
    const float radius = glm::length(b.extents());
    const float along = glm::dot(v, direction);
    const float across = glm::length(v - direction * along);
    const float sinOuter = std::sqrt(std::max(1.0f - cosOuter * cosOuter, 0.0f));
    // Distance from the sphere's centre to the cone's surface, outside positive.
    return across * cosOuter - along * sinOuter <= radius;
}

// Whether a spot light's cones may reach the box; point lights always.
bool InCone(const PointLightData& l, const Bounds& b) {
    if (l.cosOuter < -1.0f) return true;
    return ConeReaches(l.position, l.direction, l.cosOuter, b) ||
           (l.paired && ConeReaches(l.position, l.direction2, l.cosOuter2, b));
}

// Two spots that shine from one place, on one mount, in one colour share a slot: a pixel
// finds its distance and facing to them once.
bool Pairs(const PointLightData& a, const PointLightData& b) {
    constexpr float SAME_PLACE = 1e-3f;  // metres
    return a.cosOuter >= -1.0f && b.cosOuter >= -1.0f && !a.paired && !b.paired &&
           a.mount == b.mount && glm::length(a.position - b.position) < SAME_PLACE &&
           glm::length(a.color) > 0.0f &&
           glm::length(glm::cross(a.color, b.color)) <= 1e-4f * glm::dot(a.color, a.color);
}

void Pair(PointLightData& a, const PointLightData& b) {
    a.paired = true;
    a.direction2 = b.direction;
    a.cosOuter2 = b.cosOuter;
    a.invSoft2 = b.invSoft;
    a.range2 = b.range;
    a.share2 = glm::length(b.color) / glm::length(a.color);
}

// Takes the farther side on each axis, which is the farthest corner. From the origin to a box from
// (1, 0, 0) to (4, 3, 0) that is (4, 3, 0), so 5.
float FarthestInBounds(const Vec3& p, const Bounds& b) {
    return glm::length(glm::max(glm::abs(p - b.min), glm::abs(p - b.max)));
}

// Linear fog leaves everything nearer than its start untouched, so a renderer that lies
// wholly inside that distance is drawn by the program without fog: the same pixels for less
// work per pixel.
FogMode FogFor(const RenderSettings& s, const Vec3& eye, const Bounds& b) {
    if (s.fogMode == FogMode::Linear && FarthestInBounds(eye, b) <= s.fogStart) return FogMode::Off;
    return s.fogMode;
}

// [SECTION] The steps of a frame's draw

// The sun's direction and colour, and every point and spot light that shines.
void GatherLights(FrameLighting& lighting, const std::vector<Light*>& lights, const Light* sun,
                  double time) {
    // Wrapped so that a float keeps its fraction in a long session; the ripples' jump at the
    // wrap comes once an hour.
    lighting.time = static_cast<float>(std::fmod(time, 3600.0));
    lighting.sunDirection = Vec3(0, 1, 0);
    lighting.sunColor = Vec3(0.0f);
    if (sun) {
        lighting.sunDirection = -sun->transform().forward();
        lighting.sunColor = Vec3(sun->color) * sun->intensity;
    }
    std::vector<PointLightData>& points = lighting.points;
    points.clear();
    for (Light* l : lights) {
        if (l->type == LightType::Directional || l->IsDestroyed() || l->intensity <= 0.0f ||
            l->range <= 0.0f)
            continue;
        const PointLightData d = LightData(*l);
        auto partner = std::find_if(points.begin(), points.end(),
                                    [&](const PointLightData& p) { return Pairs(p, d); });
        if (partner != points.end())
            Pair(*partner, d);
        else
            points.push_back(d);
    }
}

// Every renderer with something to draw, placed and bounded once for all cameras.
void GatherEntries(std::vector<DrawEntry>& entries, const std::vector<MeshRenderer*>& renderers) {
    entries.clear();
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || r->materials.empty() || r->mesh->indices().empty()) continue;
        entries.push_back({r, r->transform().localToWorldMatrix(), r->worldBounds()});
    }
}

// The nearest lights that reach the entry (never the lamps of its own car, nor a spot turned
// away from it), at most as many as a program takes.
void ChooseLights(DrawEntry& e, const FrameLighting& lighting,
                  std::vector<std::pair<float, int>>& near) {
    e.lights.fill(-1);
    near.clear();
    for (int i = 0; i < static_cast<int>(lighting.points.size()); ++i) {
        const PointLightData& pl = lighting.points[i];
        float d = DistanceToBounds(pl.position, e.bounds);
        if (d < std::max(pl.range, pl.range2) &&
            !(pl.mount && Within(e.renderer->transform(), pl.mount)) && InCone(pl, e.bounds))
            near.emplace_back(d, i);
    }
    std::size_t n = std::min<std::size_t>(near.size(), Light::MAX_POINT_LIGHTS);
    std::partial_sort(near.begin(), near.begin() + static_cast<long>(n), near.end());
    for (std::size_t i = 0; i < n; ++i) e.lights[i] = near[i].second;
    // A pair goes first: only the first slot shades two cones.
    auto pair = std::find_if(e.lights.begin(), e.lights.begin() + static_cast<long>(n),
                             [&](int li) { return lighting.points[li].paired; });
    if (pair != e.lights.begin() + static_cast<long>(n))
        std::rotate(e.lights.begin(), pair, pair + 1);
    e.lightCount = static_cast<int>(n);
    e.lightsChosen = true;
}

// How the opaque draws right before the eye begin the list: those that stand before it go
// first, nearest first; those around it follow, drawn into depth first.
struct NearDraws {
    std::size_t direct, around;
};

// What one camera sees, as draws in the order they are made: opaque and transparent apart.
NearDraws CollectItems(const Camera& cam, std::vector<DrawEntry>& entries,
                       const FrameLighting& lighting, const RenderSettings& settings,
                       std::vector<std::pair<float, int>>& near, std::vector<DrawItem>& opaque,
                       std::vector<DrawItem>& transparent) {
    Frustum f(cam.viewProjectionMatrix());
    const Vec3 eye = cam.transform().position();
    opaque.clear();
    transparent.clear();
    for (DrawEntry& e : entries) {
        if (!f.Intersects(e.bounds)) continue;
        if (!e.lightsChosen) ChooseLights(e, lighting, near);
        const auto& subs = e.renderer->mesh->subMeshes();
        const float nearest = DistanceToBounds(eye, e.bounds);
        const float centre = glm::length(e.bounds.center() - eye);
        const FogMode fog = FogFor(settings, eye, e.bounds);
        for (std::size_t i = 0; i < subs.size(); ++i) {
            const auto& mats = e.renderer->materials;
            const Material* mat = mats[std::min(i, mats.size() - 1)].get();
            if (!mat || subs[i].indexCount == 0) continue;
            const bool blended = mat->shader()->transparent();
            DrawItem item{e.renderer->mesh.get(),
                          subs[i].firstIndex,
                          subs[i].indexCount,
                          mat,
                          GlDevice::ProgramKey(*mat, e.lightCount, fog),
                          e.model,
                          blended ? centre : nearest,
                          centre,
                          e.lights};
            (blended ? transparent : opaque).push_back(item);
        }
    }
    // What stands right before the eye (a car's own cockpit covers a third of the view)
    // first, nearest first, then what lies around the eye (the car's body, whose parts hide
    // each other), then near to far within each program, so that the depth test rejects
    // hidden pixels before they are shaded (llvmpipe tests depth first when a shader cannot
    // discard).
    // An opaque item's distance is to its bounds' nearest point: 0 when they hold the eye.
    auto rank = [](const DrawItem& d) {
        return d.distance >= NEAR_FIRST ? 2 : d.distance == 0.0f ? 1 : 0;
    };
    std::sort(opaque.begin(), opaque.end(), [&](const DrawItem& a, const DrawItem& b) {
        const int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        if (ra == 0) return a.centre < b.centre;
        return a.program != b.program ? a.program < b.program : a.distance < b.distance;
    });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    auto end = [&](int r) {
        return static_cast<std::size_t>(
            std::partition_point(opaque.begin(), opaque.end(),
                                 [&](const DrawItem& d) { return rank(d) <= r; }) -
            opaque.begin());
    };
    const std::size_t direct = end(0);
    return {direct, end(1) - direct};
}

}  // namespace

struct Renderer::DrawLists {
    FrameLighting lighting;
    std::vector<DrawEntry> entries;
    std::vector<std::pair<float, int>> near;  // lights in range of one entry
    std::vector<Camera*> cameras;
    std::vector<DrawItem> opaque, transparent;
    std::vector<Frustum> frusta;                             // of the visibility pass
    std::vector<std::pair<Ref<MeshRenderer>, bool>> turned;  // renderers it turned visible or not
};

// [SECTION] Set-up

Renderer::Renderer(Scene& scene, Window* window)
    : scene_(scene), window_(window), lists_(std::make_unique<DrawLists>()) {
    if (!window_) return;
    window_->MakeCurrent();
    gl_ = std::make_unique<GlDevice>();
    if (!gl_->Init(error_)) {
        ok_ = false;
        Log("RENDER", "{}", error_);
        gl_.reset();
    }
}

// Components may outlive the renderer. Clearing their back pointers keeps their own destructors
// from calling Remove on a dead object.
Renderer::~Renderer() {
    for (MeshRenderer* r : renderers_) {
        r->renderer_ = nullptr;
        r->slot_ = -1;
    }
    for (Camera* c : cameras_) c->renderer_ = nullptr;
    for (Light* l : lights_) l->renderer_ = nullptr;
    // The device is released with its context current, since GL calls act on the current context.
    if (window_ && gl_) window_->MakeCurrent();
    gl_.reset();
}

bool Renderer::softwareRasterizer() const {
    return gl_ && gl_->software();
}

Size Renderer::screenSize() const {
    return window_ ? window_->drawableSize() : headless_size_;
}

void Renderer::Upload(const Mesh& mesh) {
    if (gl_) gl_->Upload(mesh);
}

void Renderer::Upload(const Texture& texture) {
    if (gl_) gl_->Upload(texture);
}

// [SECTION] Registration

void Renderer::Add(MeshRenderer& r) {
    r.renderer_ = this;
    // A slot of -1 means not listed, so adding again does not duplicate the entry but still
    // readies the mesh and materials.
    if (r.slot_ < 0) {
        r.slot_ = static_cast<int>(renderers_.size());
        renderers_.push_back(&r);
    }
    // Upload now, when the object is made, not when it first comes into view.
    Ready(r, false);
}

void Renderer::Ready(const MeshRenderer& r, bool warm) {
    if (!gl_) return;
    if (r.mesh) gl_->Upload(*r.mesh);
    for (const auto& m : r.materials) {
        if (!m) continue;
        if (m->mainTextureRaw()) gl_->Upload(*m->mainTextureRaw());
        // While lamps shine (at night) the variants for one, two and four lights in range are
        // readied too; by day they are left out, and the memory their programs would hold
        // with them. The variant for eight, which few objects need, links when first drawn.
        const bool lamps = std::any_of(lights_.begin(), lights_.end(), [](const Light* l) {
            return l->type != LightType::Directional && !l->IsDestroyed();
        });
        auto ready = [&](FogMode fog) {
            for (int points : {0, 1, 2, 4}) {
                if (points > 0 && !lamps) break;
                if (warm)
                    gl_->Warm(*m, fog, points);
                else
                    gl_->Prepare(*m, fog, points);
            }
        };
        ready(settings.fogMode);
        // Linear fog draws what lies wholly before its start without fog (FogFor).
        if (settings.fogMode == FogMode::Linear) ready(FogMode::Off);
    }
}

// Makes a throwaway copy of the template under an inactive object, readies all that its mesh
// renderers use, then destroys it, so that later copies find their resources in place.
void Renderer::Prepare(const Template& t) {
    if (!gl_ || !t) return;
    GameObject& root = scene_.CreateObject("prepared");
    root.SetActive(false);
    scene_.Instantiate(t, &root.transform());
    std::vector<MeshRenderer*> found;
    root.GetComponentsInChildren<MeshRenderer>(found, true);
    for (const MeshRenderer* r : found) Ready(*r, true);
    scene_.Destroy(&root);
}

void Renderer::Remove(MeshRenderer& r) {
    // Moves the last entry into the gap: removing B from A, B, C leaves A, C with C in slot 1. The
    // slot of r is cleared last because r may itself be the last entry, whose slot was just
    // rewritten. The list order is therefore not kept.
    if (r.slot_ >= 0) {
        MeshRenderer* last = renderers_.back();
        renderers_[r.slot_] = last;
        last->slot_ = r.slot_;
        renderers_.pop_back();
        r.slot_ = -1;
        // A renderer switched off while seen turns invisible at the next visibility pass.
        if (r.visible_ && !r.IsDestroyed()) dropped_.emplace_back(&r);
    }
    r.renderer_ = nullptr;
}

void Renderer::Add(Camera& c) {
    c.renderer_ = this;
    AddTo(cameras_, c);
}
void Renderer::Remove(Camera& c) {
    RemoveFrom(cameras_, c);
    c.renderer_ = nullptr;
}
void Renderer::Add(Light& l) {
    l.renderer_ = this;
    AddTo(lights_, l);
}
void Renderer::Remove(Light& l) {
    RemoveFrom(lights_, l);
    l.renderer_ = nullptr;
}

// The lowest depth wins among tagged cameras, or among all when none is tagged; on a tie the one
// registered first. Null when there is no live camera.
Camera* Renderer::mainCamera() const {
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    for (Camera* c : cameras_) {
        if (c->IsDestroyed()) continue;
        if (c->gameObject().CompareTag(MAIN_CAMERA_TAG) && (!tagged || c->depth < tagged->depth))
            tagged = c;
        if (!any || c->depth < any->depth) any = c;
    }
    return tagged ? tagged : any;
}

// The brightest live directional light, the first registered on a tie, or null.
Light* Renderer::sun() const {
    Light* best = nullptr;
    for (Light* l : lights_)
        if (l->type == LightType::Directional && !l->IsDestroyed() &&
            (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

void Renderer::DrawnCameras(std::vector<Camera*>& out) const {
    out.clear();
    for (Camera* c : cameras_)
        if (!c->IsDestroyed()) out.push_back(c);
    // Lower depth is drawn first, so later cameras paint over earlier ones; the stable sort keeps
    // registration order for equal depths.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // A menu backdrop left running under the driver's view would cost a whole second frame.
    std::size_t kept = 0;
    // Compacts in place: kept never exceeds i, so the later cameras compared against are still
    // unmoved. One later camera must cover the whole viewport by itself; two that cover half each
    // do not count.
    for (std::size_t i = 0; i < out.size(); ++i) {
        bool covered = false;
        for (std::size_t j = i + 1; j < out.size() && !covered; ++j)
            covered = Covers(*out[j], *out[i]);
        if (!covered) out[kept++] = out[i];
    }
    out.resize(kept);
}

// [SECTION] Visibility

void Renderer::OnAfterUpdate() {
    UpdateVisibility();
}

void Renderer::UpdateVisibility() {
    // Headless runs pay this every frame: the lists keep their storage between frames.
    std::vector<Frustum>& frusta = lists_->frusta;
    frusta.clear();
    if (headless()) {
        if (Camera* m = mainCamera()) frusta.emplace_back(m->viewProjectionMatrix());
    } else {
        std::vector<Camera*>& drawn = lists_->cameras;
        DrawnCameras(drawn);
        for (Camera* c : drawn) frusta.emplace_back(c->viewProjectionMatrix());
    }
    std::vector<std::pair<Ref<MeshRenderer>, bool>>& changes = lists_->turned;
    changes.clear();
    int count = 0;
    for (MeshRenderer* r : renderers_) {
        bool visible = false;
        if (r->mesh && !r->mesh->vertices().empty()) {
            const Bounds& b = r->worldBounds();
            for (const Frustum& f : frusta)
                if (f.Intersects(b)) {
                    visible = true;
                    break;
                }
        }
        count += visible ? 1 : 0;
        if (visible != r->visible_) {
            r->visible_ = visible;
            changes.emplace_back(r, visible);
        }
    }
    stats_.visibleRenderers = count;
    for (Ref<MeshRenderer>& d : dropped_)
        if (d && d->slot_ < 0 && d->visible_) {
            d->visible_ = false;
            changes.emplace_back(d, false);
        }
    dropped_.clear();
    // Callbacks may create or destroy objects; the lists above are not walked any more.
    for (auto& [ref, visible] : changes) {
        if (!ref) continue;
        GameObject& go = ref->gameObject();
        for (std::size_t i = 0; i < go.components().size(); ++i) {
            Component* c = go.components()[i].get();
            if (c->IsDestroyed()) continue;
            if (visible)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
            if (go.IsDestroyed()) break;
        }
    }
    changes.clear();
}

// [SECTION] Drawing

void Renderer::OnDraw() {
    presented_ = !gl_ || !drawGate || !screenshot_path_.empty() || drawGate();
    if (presented_) DrawFrame(!screenshot_path_.empty());
}

void Renderer::DrawFrame(bool still) {
    if (!gl_) return;
    const Size size = screenSize();
    stats_.cameras = stats_.drawCalls = stats_.triangles = stats_.warmUps = 0;
    // The frame's lists keep their storage from frame to frame: no allocation once warm.
    DrawLists& lists = *lists_;
    std::vector<Camera*>& order = lists.cameras;
    DrawnCameras(order);
    // A camera that paints the whole screen leaves nothing of the screen's clear colour to see:
    // clearing only depth spares a software rasteriser a pass over every pixel.
    const Rect screen{0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
    const bool painted = std::any_of(order.begin(), order.end(),
                                     [&](const Camera* c) { return Paints(*c, screen); });
    const bool antialias = settings.antialiasing && (still || !gl_->software());
    gl_->BeginFrame(size, !painted, antialias, stats_);

    FrameLighting& lighting = lists.lighting;
    lighting.settings = &settings;
    lighting.sky = &sky;
    GatherLights(lighting, lights_, sun(), scene_.time.time);
    GatherEntries(lists.entries, renderers_);
    for (Camera* cam : order) {
        const NearDraws near = CollectItems(*cam, lists.entries, lighting, settings, lists.near,
                                            lists.opaque, lists.transparent);
        gl_->DrawCamera(*cam, cam->pixelRect(), lighting, lists.opaque, near.direct, near.around,
                        lists.transparent, stats_);
    }
    gl_->EndCameras(size);
    for (auto& [id, draw] : overlays_)
        if (draw) draw();
}

void Renderer::OnFrameEnd() {
    if (!gl_ || !presented_) return;
    if (!screenshot_path_.empty()) {
        Size s = screenSize();
        if (!WritePng(screenshot_path_, s.width, s.height, ReadPixels()))
            Log("RENDER", "could not write screenshot {}", screenshot_path_);
        screenshot_path_.clear();
    }
    gl_->EndFrame();
    window_->Swap();
}

// [SECTION] Overlays and screenshots

int Renderer::AddOverlay(std::function<void()> draw) {
    // Ids come from a rising counter, so removing an overlay does not free its id for another one.
    overlays_.emplace_back(next_overlay_, std::move(draw));
    return next_overlay_++;
}

void Renderer::RemoveOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                   [id](const auto& o) { return o.first == id; }),
                    overlays_.end());
}

// Only stores the path for OnFrameEnd; a second request before then replaces the first.
void Renderer::RequestScreenshot(std::string path) {
    screenshot_path_ = std::move(path);
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (!gl_) return false;
    DrawFrame(true);
    Size s = screenSize();
    bool ok = WritePng(path, s.width, s.height, ReadPixels());
    if (!ok) Log("RENDER", "could not write screenshot {}", path);
    return ok;
}

std::vector<std::uint8_t> Renderer::ReadPixels() const {
    return gl_ ? gl_->ReadPixels(screenSize()) : std::vector<std::uint8_t>{};
}

}  // namespace tt
