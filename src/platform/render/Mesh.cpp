/*
 * Gives each mesh an id from one shared atomic counter and works out its bounds once, in the
 * constructor.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <limits>

namespace tt {

std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // Arvo's method: the new box from the matrix's absolute rotation part.
    Vec3 c = Vec3(m * Vec4(center(), 1.0f));
    Vec3 e = extents();
    Vec3 ne(0.0f);
    // m[j][i] is column j, row i. A quarter turn about y makes extents (1, 2, 3) into (3, 2, 1).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ne[i] += std::abs(m[j][i]) * e[j];
    return Bounds{c - ne, c + ne};
}

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
           std::vector<SubMesh> subMeshes)
    : vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      sub_meshes_(std::move(subMeshes)),
      id_(NextMeshId()) {
    // Without sub-meshes given, one spans all indices.
    if (sub_meshes_.empty())
        sub_meshes_.push_back({0, static_cast<std::uint32_t>(indices_.size())});
    if (vertices_.empty()) return;
    constexpr float INF = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first vertex sets both corners; a mesh without vertices keeps the
    // zero box.
    bounds_ = Bounds{Vec3(INF), Vec3(-INF)};
    for (const Vertex& v : vertices_) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

}  // namespace tt
