// Shader: a built-in shading model looked up by name, as content names them:
//   "Diffuse"               lit by sun, ambient and point lights; colour x main texture x vertex
//   colour "Self-Illumin/Diffuse"  Diffuse plus its own colour as light: glows at night
//   "Transparent/Diffuse"   Diffuse blended by colour alpha; alpha <= 0 draws nothing
//   "Unlit/Texture"         main texture x colour, no lighting
//   "Unlit/Color"           colour only, no lighting
//   "Unlit/Transparent"     Unlit/Texture blended by alpha; alpha <= 0 draws nothing
// Handles are plain descriptions, valid headless; the renderer links a program variant when a
// material first needs it (and the richest one at start, to fail early on a poor driver).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tt {

enum class ShaderModel { Lit, Unlit };

class Shader {
  public:
    // The shader of that name, or nullptr for an unknown name.
    static const Shader* Find(std::string_view name);
    static std::span<const Shader> All();

    const std::string& name() const { return name_; }
    ShaderModel model() const { return model_; }
    bool transparent() const { return transparent_; }  // blended, drawn after opaque, back to front
    bool selfIllumin() const { return self_illumin_; }
    bool textured() const { return textured_; }
    int index() const { return index_; }  // position in All()

    Shader(std::string name, ShaderModel model, bool transparent, bool selfIllumin, bool textured,
           int index)
        : name_(std::move(name)),
          model_(model),
          transparent_(transparent),
          self_illumin_(selfIllumin),
          textured_(textured),
          index_(index) {}

  private:
    std::string name_;
    ShaderModel model_;
    bool transparent_;
    bool self_illumin_;
    bool textured_;
    int index_;
};

}  // namespace tt
