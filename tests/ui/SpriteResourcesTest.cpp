#include "ui/SpriteResources.h"

#include <gtest/gtest.h>

#include "engine/host/headless/HeadlessHost.h"

namespace {

TEST(SpriteResources, BuildsOnFirstUseSharesAndFallsBackToItsFolder) {
    engine::HeadlessHost host;
    PaxLib::SpriteResources& sprites = PaxLib::SpriteResources::Of(host.GetEngine());
    int built = 0, folderAsks = 0;
    auto make = [] {
        return std::shared_ptr<const engine::Sprite>(std::make_shared<engine::Sprite>());
    };
    sprites.Register("Icons/a", [&] {
        ++built;
        return make();
    });
    sprites.RegisterFolder("Icons/", [&](std::string_view path) {
        ++folderAsks;
        return path == "Icons/b" ? make() : nullptr;
    });
    EXPECT_EQ(built, 0);
    const auto a = sprites.Load("Icons/a");
    EXPECT_EQ(sprites.Load("Icons/a"), a);
    EXPECT_EQ(built, 1);
    const auto b = sprites.Load("Icons/b");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(sprites.Load("Icons/b"), b);
    // A path nobody serves is asked for once, then known to be missing.
    EXPECT_EQ(sprites.Load("Icons/c"), nullptr);
    EXPECT_EQ(sprites.Load("Icons/c"), nullptr);
    EXPECT_EQ(sprites.Load("Other/d"), nullptr);
    EXPECT_EQ(folderAsks, 2);
    // Registering again forgets what was built.
    sprites.Register("Icons/a", make);
    EXPECT_NE(sprites.Load("Icons/a"), a);
}

}  // namespace
