// Camera: draws the scene into a rectangle of the screen. Several cameras draw each frame in
// order of depth (the driver's view first, the mirror on top). Axes: the camera looks along
// its +z with +y up and +x to the right.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Color.h"

namespace tt {

class Renderer;
struct Size;

// Rectangle; for viewports in screen fractions measured from the bottom-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    bool operator==(const Rect&) const = default;
};

enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

inline constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000.0f;
    Rect rect;           // viewport in screen fractions, from the bottom-left
    float depth = 0.0f;  // lower draws first
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // for SolidColor

    // The main camera of the scene: the live camera tagged "MainCamera" with the lowest depth,
    // or else the live camera with the lowest depth; nullptr when there is none.
    static Camera* main(const Scene& scene);

    // The viewport in pixels of the current screen (drawable size), from the bottom-left.
    Rect pixelRect() const;
    float aspect() const;              // of the pixel rectangle
    Mat4 worldToCameraMatrix() const;  // to a right-handed GL eye space looking down -z
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    // World point to viewport fractions (x, y from the bottom-left) and distance along +z.
    Vec3 WorldToViewportPoint(const Vec3& world) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

  private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
};

}  // namespace tt
