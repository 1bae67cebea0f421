// The GL device on a real OpenGL context (a hidden window; run under a virtual X server): what
// render targets hold, what a downsample writes, mipmapped targets, and blending after a pass
// that clears only depth. Without a display every test is skipped.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/gl/GlApi.h"
#include "engine/host/gl/GlRenderer.h"

// After the GPU layer's entry points, which stand for GL's own header.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

using namespace engine;
using namespace engine::gl;

void* LookUp(const char* name) {
    return reinterpret_cast<void*>(glfwGetProcAddress(name));
}

class GlDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!glfwInit()) return;
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        window_ = glfwCreateWindow(kSize, kSize, "gl device test", nullptr, nullptr);
        if (window_ == nullptr) return;
        glfwMakeContextCurrent(window_);
        if (!LoadFunctions(LookUp, nullptr)) window_ = nullptr;
    }
    static void TearDownTestSuite() {
        if (window_ != nullptr) glfwDestroyWindow(window_);
        window_ = nullptr;
        glfwTerminate();
    }
    void SetUp() override {
        if (window_ == nullptr) GTEST_SKIP() << "no display to make an OpenGL context on";
        std::string error;
        gpu = GlRenderer::Create(GlDialect::Desktop330, &error);
        ASSERT_NE(gpu, nullptr) << error;
        gpu->SetSurface(kSize, kSize, kSize, kSize);
    }
    void TearDown() override { gpu.reset(); }

    // A pass into `target` that clears `rect` to `color` and draws nothing.
    void Fill(TextureId target, Rect rect, Color color) {
        CameraPass pass;
        pass.target = target;
        pass.viewport = rect;
        pass.clearColor = color;
        gpu->SetCamera(pass);
    }
    std::array<int, 4> Pixel(TextureId target, int x, int y) {
        const std::vector<uint8_t> p = gpu->ReadRenderTarget(target, x, y, 1, 1);
        if (p.size() != 4) return {-1, -1, -1, -1};
        return {p[0], p[1], p[2], p[3]};
    }
    // A square of side 2 at depth z facing the camera of an identity view (clip space).
    void UploadSquare(MeshId id, float z) {
        MeshData d;
        for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
            GpuVertex v;
            v.position = {c.x, c.y, z};
            v.normal = {0, 0, -1};
            d.vertices.push_back(v);
        }
        // Both windings, so that neither culling nor the face's side decides what is drawn.
        d.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
        gpu->UploadMesh(id, d);
    }

    static constexpr int kSize = 16;
    static GLFWwindow* window_;
    std::unique_ptr<GlRenderer> gpu;
};
GLFWwindow* GlDeviceTest::window_ = nullptr;

// A new target is transparent black; a pass clears and draws only inside its viewport, and what
// it leaves stays for later frames. Made again with the same size it keeps its pixels; with
// another size it starts clear; released, nothing is read from it.
TEST_F(GlDeviceTest, ARenderTargetStartsClearAndKeepsWhatIsOutsideEachPass) {
    constexpr TextureId target = 7;
    gpu->CreateRenderTarget(target, 8, 8);
    EXPECT_EQ(Pixel(target, 3, 3), (std::array<int, 4>{0, 0, 0, 0}));
    gpu->BeginFrame(Color::Black());
    Fill(target, {2, 2, 3, 3}, Color(1, 0, 0, 1));
    gpu->EndFrame();
    gpu->BeginFrame(Color::Black());
    Fill(target, {0, 0, 2, 2}, Color(0, 1, 0, 1));
    gpu->EndFrame();
    EXPECT_EQ(Pixel(target, 2, 2), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(target, 4, 4), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(target, 5, 5), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(target, 1, 1), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(target, 1, 2), (std::array<int, 4>{0, 0, 0, 0}));

    gpu->CreateRenderTarget(target, 8, 8);
    EXPECT_EQ(Pixel(target, 3, 3), (std::array<int, 4>{255, 0, 0, 255}));
    gpu->CreateRenderTarget(target, 8, 8, {true});
    EXPECT_EQ(Pixel(target, 3, 3), (std::array<int, 4>{0, 0, 0, 0}));
    gpu->CreateRenderTarget(target, 9, 8, {true});
    EXPECT_TRUE(gpu->IsRenderTarget(target));
    gpu->ReleaseTexture(target);
    EXPECT_FALSE(gpu->IsRenderTarget(target));
    EXPECT_TRUE(gpu->ReadRenderTarget(target, 0, 0, 1, 1).empty());
}

// Each pixel of the rectangle is its block's colours weighted by their alpha, the alpha the
// block's average; a block with no alpha is clear white; nothing outside the rectangle changes.
TEST_F(GlDeviceTest, ADownsampleAveragesBlocksByCoverageIntoItsRectangleOnly) {
    constexpr TextureId source = 1, target = 2;
    gpu->CreateRenderTarget(source, 4, 2);
    gpu->CreateRenderTarget(target, 4, 4);
    gpu->BeginFrame(Color::Black());
    Fill(target, {0, 0, 4, 4}, Color(0, 0, 1, 1));
    // Block (0, 0): one opaque red texel, one half-covered green one, two clear ones.
    Fill(source, {0, 0, 1, 1}, Color(1, 0, 0, 1));
    Fill(source, {1, 0, 1, 1}, Color(0, 1, 0, 0.5f));
    Fill(source, {0, 1, 2, 1}, Color(0, 0, 0, 0));
    // Block (1, 0): all clear, whatever their colour.
    Fill(source, {2, 0, 2, 2}, Color(0.2f, 0.4f, 0.6f, 0));
    gpu->Downsample(source, 2, target, {1, 2, 2, 1});
    gpu->EndFrame();
    // Red 1 and green 0.5 over alpha 1.5: (2/3, 1/3, 0); alpha 1.5 / 4.
    EXPECT_EQ(Pixel(target, 1, 2), (std::array<int, 4>{170, 85, 0, 96}));
    EXPECT_EQ(Pixel(target, 2, 2), (std::array<int, 4>{255, 255, 255, 0}));
    for (auto [x, y] : {std::pair{0, 2}, std::pair{3, 2}, std::pair{1, 1}, std::pair{2, 3}})
        EXPECT_EQ(Pixel(target, x, y), (std::array<int, 4>{0, 0, 255, 255})) << x << "," << y;
    EXPECT_EQ(gpu->LastFrameStats().drawCalls, 1);
}

// A mipmapped target drawn small samples its smaller levels, made after it was drawn into: a
// red spot in its middle averages away to a sixteenth; an unmipmapped one shows the spot.
TEST_F(GlDeviceTest, AMipmappedTargetIsSampledFromLevelsMadeAfterItWasDrawn) {
    constexpr TextureId mipmapped = 1, plain = 2, out = 3;
    gpu->CreateRenderTarget(mipmapped, 8, 8, {true});
    gpu->CreateRenderTarget(plain, 8, 8);
    gpu->CreateRenderTarget(out, 2, 1);
    gpu->BeginFrame(Color::Black());
    for (TextureId t : {mipmapped, plain}) {
        Fill(t, {0, 0, 8, 8}, Color(0, 0, 0, 1));
        Fill(t, {3, 3, 2, 2}, Color(1, 0, 0, 1));
    }
    CameraPass pass;
    pass.target = out;
    pass.viewport = {0, 0, 2, 1};
    pass.viewProjection = Mat4::Orthographic(0, 2, 0, 1, -1, 1);
    gpu->SetCamera(pass);
    gpu->DrawQuads(std::array{Quad::FromRect({0, 0, 1, 1}, Color::White())},
                   QuadStyle::Textured(mipmapped));
    gpu->DrawQuads(std::array{Quad::FromRect({1, 0, 1, 1}, Color::White())},
                   QuadStyle::Textured(plain));
    gpu->EndFrame();
    EXPECT_NEAR(Pixel(out, 0, 0)[0], 255 / 16, 2);
    EXPECT_GT(Pixel(out, 1, 0)[0], 200);
}

// A pass that clears only depth blends its see-through meshes over what the passes before it
// drew, even where their opaque meshes stood nearer than it.
TEST_F(GlDeviceTest, ATransparentMeshOfAPassThatClearsOnlyDepthBlendsOverThePassBefore) {
    constexpr TextureId target = 5;
    constexpr MeshId nearSquare = 1, farSquare = 2;
    gpu->CreateRenderTarget(target, 4, 4);
    UploadSquare(nearSquare, -0.5f);
    UploadSquare(farSquare, 0.9f);
    gpu->BeginFrame(Color::Black());
    CameraPass first;
    first.target = target;
    first.viewport = {0, 0, 4, 4};
    first.clearColor = Color(0, 0, 0, 1);
    gpu->SetCamera(first);
    MaterialParams opaque;
    opaque.lit = false;
    opaque.color = Color(0, 0, 1, 1);
    gpu->DrawMesh(nearSquare, Mat4::Identity(), opaque);
    CameraPass second = first;
    second.clear = ClearMode::Depth;
    gpu->SetCamera(second);
    MaterialParams sheet;
    sheet.lit = false;
    sheet.transparent = true;
    sheet.color = Color(1, 0, 0, 0.5f);
    gpu->DrawMesh(farSquare, Mat4::Identity(), sheet);
    gpu->EndFrame();
    const std::array<int, 4> p = Pixel(target, 2, 2);
    EXPECT_NEAR(p[0], 128, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[2], 128, 2);
}

}  // namespace
