// Roadside billboards: the poster stands clear of the board behind it.
#include <gtest/gtest.h>

#include "content/scenery/Scenery.h"
#include "platform/engine/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace tt {
namespace {

// The depth buffer of the driver's view (24 bits, near plane 5 cm) tells surfaces apart by
// d² / (0.05 m × 2²⁴): 4.8 cm at 200 m. A poster closer than that to the board's front
// face flickers through it.
TEST(Billboard, PosterStandsClearOfTheBoardBehindIt) {
    Scene scene;
    const auto assets = MakeSceneryAssets();
    GameObject& tile = scene.CreateObject("tile");
    GameObject& billboard = AddBillboard(tile, *assets, Vec3(10, 0, 50), 0);
    Transform* board = billboard.transform().Find("billboard-board");
    ASSERT_NE(board, nullptr);
    Transform* frame = board->Find("billboard-frame");
    ASSERT_NE(frame, nullptr);
    const MeshRenderer* poster = board->gameObject().GetComponent<MeshRenderer>();
    const MeshRenderer* back = frame->gameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(poster && poster->mesh && back && back->mesh);

    // In the board's own frame, its face looks along +z.
    const float posterZ = poster->mesh->bounds().min.z;
    const float frameFront = frame->localPosition().z + back->mesh->bounds().max.z;
    EXPECT_GE(posterZ - frameFront, 0.05f);
    // The frame still surrounds the poster.
    EXPECT_GT(back->mesh->bounds().max.x, poster->mesh->bounds().max.x);
    EXPECT_GT(back->mesh->bounds().max.y, poster->mesh->bounds().max.y);
}

}  // namespace
}  // namespace tt
