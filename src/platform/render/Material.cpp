/*
 * Holds a shader, looked up as "Diffuse" when built with none, and textures by name.
 */
#include "platform/render/Material.h"

namespace tt {

Material::Material(const Shader* shader, Color c)
    : color(c), shader_(shader ? shader : Shader::Find("Diffuse")) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, Color c) {
    return std::make_shared<Material>(Shader::Find(shaderName), c);
}

void Material::SetShader(const Shader* shader) {
    if (shader) shader_ = shader;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    // Taken before the move below empties `texture`; the map entry keeps the object alive for this
    // raw pointer. A null texture clears both.
    if (name == MAIN_TEX) main_ = texture.get();
    if (texture)
        textures_[std::string(name)] = std::move(texture);
    else if (auto it = textures_.find(name); it != textures_.end())
        textures_.erase(it);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace tt
