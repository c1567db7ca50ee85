// Material: a shader with its colour, textures and emission. Shared between renderers and
// changed in place (a fading marker changes its colour's alpha every step).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Color.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace tt {

inline constexpr std::string_view MAIN_TEX = "_MainTex";

class Material {
  public:
    explicit Material(const Shader* shader = Shader::Find("Diffuse"), Color color = WHITE);
    static std::shared_ptr<Material> Create(std::string_view shaderName, Color color = WHITE);

    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* shader);  // nullptr keeps the current one

    Color color = WHITE;         // alpha is not clamped: a transparent shader fades by it
    Color emission{0, 0, 0, 1};  // extra light of its own (rgb, linear), added by every lit shader
    // How strongly a self-illuminated shader glows: its colour x texture x this, linear, on top
    // of the light it gets. 0 leaves it lit like Diffuse (a dashboard around lit dials).
    float illumination = 1.0f;
    // Drawn pulled toward the eye by the depth buffer's own steps (glPolygonOffset): paint
    // lying flat on a road stays on top at any distance.
    bool decal = false;
    // Ground surfaces: a slow world-space variation of this strength (0..1) over the surface
    // colour, so that a repeated texture does not show its repeats. Per vertex: vertices
    // a few metres apart carry it.
    float variation = 0.0f;
    // Thin surfaces that break into fragments far away (lane marks): beyond 40 % of this
    // distance the colour fades to fadeColor (a screen colour), reached at the distance.
    // 0 fades nothing.
    float fadeDistance = 0.0f;
    Color fadeColor = BLACK;
    // Open water: gentle moving ripples that mirror the sky more toward the horizon (a
    // fresnel edge) and glint where they turn the sun's light to the eye.
    bool water = false;

    // Textures by property name; "_MainTex" is the main texture.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(MAIN_TEX); }
    void SetMainTexture(std::shared_ptr<Texture> texture) {
        SetTexture(MAIN_TEX, std::move(texture));
    }
    const Texture* mainTextureRaw() const { return main_; }  // cached pointer for drawing

  private:
    const Shader* shader_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    const Texture* main_ = nullptr;
};

}  // namespace tt
