/*
 * Keeps the built-in shader descriptions in one constant table, from which both the lookup by name
 * and the full list are served.
 */
#include "platform/render/Shader.h"

#include <array>

namespace tt {

namespace {
const std::array<Shader, 6>& Table() {
    // Built on the first call and never moved, so pointers handed out stay valid; a row's last
    // argument must equal its position.
    static const std::array<Shader, 6> table{
        Shader("Diffuse", ShaderModel::Lit, false, false, true, 0),
        Shader("Self-Illumin/Diffuse", ShaderModel::Lit, false, true, true, 1),
        Shader("Transparent/Diffuse", ShaderModel::Lit, true, false, true, 2),
        Shader("Unlit/Texture", ShaderModel::Unlit, false, false, true, 3),
        Shader("Unlit/Color", ShaderModel::Unlit, false, false, false, 4),
        Shader("Unlit/Transparent", ShaderModel::Unlit, true, false, true, 5),
    };
    return table;
}
}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : Table())
        if (s.name() == name) return &s;
    return nullptr;
}

std::span<const Shader> Shader::All() {
    return Table();
}

}  // namespace tt
