/*
 * Registers each enabled camera with the scene's Renderer and turns its transform, lens fields and
 * screen rectangle into matrices and viewport points. Nothing is cached here: each call reads the
 * transform and the screen size anew. Without a Renderer the screen counts as 1280 by 720.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Renderer.h"

namespace tt {

Camera* Camera::main(const Scene& scene) {
    auto* r = scene.GetService<Renderer>();
    return r ? r->mainCamera() : nullptr;
}

void Camera::OnEnable() {
    if (auto* r = scene().GetService<Renderer>()) r->Add(*this);
}

void Camera::OnDisable() {
    if (renderer_) renderer_->Remove(*this);
}

Camera::~Camera() {
    if (renderer_) renderer_->Remove(*this);
}

Rect Camera::pixelRect() const {
    auto* r = scene().GetService<Renderer>();
    Size s = r ? r->screenSize() : Size{1280, 720};
    return Rect{rect.x * s.width, rect.y * s.height, rect.width * s.width, rect.height * s.height};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    // The engine's eye space looks along +z (left-handed); GL's looks along -z, so mirror z.
    Mat4 eye =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(eye);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 eye = worldToCameraMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * eye;
    // The perspective w equals the distance along +z. At w = 0 the point lands on the viewport
    // centre (0.5, 0.5); behind the camera z comes out negative while x and y still hold numbers,
    // so z tells whether they mean anything.
    Vec3 ndc = clip.w != 0.0f ? Vec3(clip) / clip.w : Vec3(0.0f);
    return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z);
}

}  // namespace tt
