#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/kit/Kit.h"
#include "engine/render/MeshBuilder.h"

namespace {

using engine::Color;

// One draw of several colours: a combined mesh keeps each piece's vertex colours, and a piece
// without them is white (which leaves the material's colour as it is).
TEST(Kit, CombinedKeepsVertexColoursAndWhitensPiecesWithout) {
    const Color red = Color::Rgb8(0xD0, 0x20, 0x20);
    auto box = engine::MeshBuilder::Box({1, 1, 1});
    std::shared_ptr<const engine::Mesh> tinted = content::Tinted(*box, red);
    ASSERT_EQ(tinted->Colors().size(), box->VertexCount());
    EXPECT_TRUE(box->Colors().empty());  // the source is left alone
    EXPECT_NE(tinted->Id(), box->Id());

    std::vector<std::shared_ptr<const engine::Mesh>> parts{tinted, box};
    auto both = content::Combined(parts);
    ASSERT_EQ(both->VertexCount(), 2 * box->VertexCount());
    ASSERT_EQ(both->Colors().size(), both->VertexCount());
    for (size_t i = 0; i < both->VertexCount(); ++i)
        EXPECT_EQ(both->Colors()[i], i < box->VertexCount() ? red : Color::White()) << i;
    EXPECT_EQ(both->IndexCount(), 2 * box->IndexCount());

    // Without any colours there are none to upload.
    std::vector<std::shared_ptr<const engine::Mesh>> plain{box, box};
    EXPECT_TRUE(content::Combined(plain)->Colors().empty());
}

}  // namespace
