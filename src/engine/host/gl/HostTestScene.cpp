/*
 * Draws a fixed demonstration picture and plays sounds, to exercise the renderer, touch input and
 * audio together. The constructor uploads the meshes and textures once under the constant ids
 * below, and Frame then refers to them only by id. Each Frame call reads the touches first, since
 * they turn the box, then issues three camera passes between BeginFrame and EndFrame: the side
 * view into a texture, the main view, and the flat UI that shows that texture. Between frames it
 * keeps only the drag angle, the last box angle and the sound objects.
 */
#include "engine/host/gl/HostTestScene.h"

#include <cmath>
#include <vector>

#include "engine/host/gl/PrimitiveMeshes.h"
#include "engine/math/Quat.h"

namespace engine::gl {
namespace {

constexpr MeshId kBox = 1, kCylinder = 2, kFloor = 3, kGlassBox = 4;
constexpr TextureId kChecker = 100, kSideView = 200;
constexpr int kSideViewSize = 256;

// Integer division gives each pixel its cell, and the parity of column plus row picks the shade.
// With size 64 and cells 8 a cell is 8 pixels wide: x = 7, y = 0 gives 0 + 0, dark, while x = 8
// gives 1 + 0, light.
std::vector<uint8_t> Checker(int size, int cells) {
    std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool dark = ((x * cells / size) + (y * cells / size)) % 2 == 0;
            uint8_t* p = &px[static_cast<size_t>((y * size + x) * 4)];
            p[0] = dark ? 0x8A : 0xE8;
            p[1] = dark ? 0x5A : 0xD2;
            p[2] = dark ? 0x3C : 0xA8;
            p[3] = 255;
        }
    return px;
}

}  // namespace

HostTestScene::HostTestScene(Engine& engine, GlRenderer& renderer, const std::string& resources) {
    const std::string sounds = resources + "/Sounds/";
    click_ = AudioClip::LoadWav(sounds + "pin_click.wav");
    auto& speaker = engine.CreateObject("HostTestSpeaker").AddComponent<AudioSource>();
    speaker.clip = AudioClip::LoadWav(sounds + "music.wav");
    speaker.loop = true;
    speaker.volume = 0.6f;
    speaker.Play();
    // Frame tests this handle before it plays a click through the speaker.
    speaker_ = speaker;

    renderer.UploadMesh(kBox, MakeBox({1, 1, 1}));
    renderer.UploadMesh(kCylinder, MakeCylinder(0.45f, 1.2f, 24));
    renderer.UploadMesh(kFloor, MakeQuad({6, 6}));
    renderer.UploadMesh(kGlassBox, MakeBox({0.7f, 0.7f, 0.7f}));
    const std::vector<uint8_t> checker = Checker(64, 8);
    renderer.UploadTexture(kChecker, 64, 64, checker.data(), 0, {false, true, false});
    // The size must match the viewport of the side-view pass in Frame; both use kSideViewSize.
    renderer.CreateRenderTarget(kSideView, kSideViewSize, kSideViewSize);
}

void HostTestScene::Frame(Engine& engine, GlRenderer& renderer, int width, int height) {
    const Input& input = engine.GetInput();
    const float t = static_cast<float>(engine.Time().time);
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        // Only finger 0 turns the box, while a touch by any finger clicks when it begins.
        if (touch.fingerId == 0 && touch.phase == TouchPhase::Moved)
            dragYaw_ -= touch.deltaPosition.x * 0.4f;
        if (touch.phase == TouchPhase::Began && speaker_) speaker_->PlayOneShot(click_);
    }
    // The angle is worked out afresh from the clock, so the spin does not depend on the frame
    // rate; only the drag accumulates. At t = 3 after a drag of 100 pixels to the right it is 30 +
    // 60 - 40 = 50 degrees.
    boxYaw_ = 30 + 20 * t + dragYaw_;

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    renderer.BeginFrame(Color::Rgb8(0x2B, 0x22, 0x30));

    // The side view: a camera looking at the cylinder, drawn into a texture.
    {
        const Vec3 eye{0, 0.3f, -2.4f};
        CameraPass pass;
        pass.viewProjection =
            Mat4::Perspective(45, 1, 0.1f, 50) * Mat4::LookTo(eye, Quat::Euler(5, 0, 0));
        pass.cameraPosition = eye;
        pass.viewport = {0, 0, kSideViewSize, kSideViewSize};
        // This pass comes before the UI pass that samples the texture, so the panel shows the
        // cylinder as it stands in this frame.
        pass.target = kSideView;
        pass.clearColor = Color::Rgb8(0x1E, 0x3A, 0x5C);
        renderer.SetCamera(pass);
        MaterialParams brass;
        brass.color = Color::Rgb8(0xE0, 0xB0, 0x40);
        renderer.DrawMesh(kCylinder, Mat4::TRS({0, 0, 0}, Quat::Euler(90, t * 40, 0), Vec3::One()),
                          brass);
    }

    // The main camera, above and in front of the table.
    const Vec3 eye{0, 3.4f, -7.2f};
    const Quat look = Quat::Euler(24, 0, 0);
    CameraPass main;
    // The aspect ratio follows the drawing size, so height must not be zero.
    main.viewProjection = Mat4::Perspective(50, w / h, 0.3f, 100) * Mat4::LookTo(eye, look);
    main.cameraPosition = eye;
    // Turned by the same rotation as the view matrix, so the two agree on where the camera looks.
    main.cameraForward = look * Vec3::Forward();
    main.viewport = {0, 0, w, h};
    main.clearColor = Color::Rgb8(0xF4, 0xE3, 0xC9);
    renderer.SetCamera(main);

    MaterialParams floor;
    floor.texture = kChecker;
    renderer.DrawMesh(kFloor, Mat4::TRS({0, -0.6f, 0.5f}, Quat::Euler(90, 0, 0), Vec3::One()),
                      floor);
    MaterialParams box;
    box.color = Color::Rgb8(0xE8, 0x6A, 0x3A);
    renderer.DrawMesh(kBox, Mat4::TRS({-0.9f, 0, 0}, Quat::Euler(0, boxYaw_, 0), Vec3::One()), box);
    MaterialParams glowing;
    glowing.color = Color::Rgb8(0x4C, 0x9A, 0xD8);
    glowing.emission = true;
    // Maps the sine from -1..1 to 0..1, so the glow never goes negative; one pulse takes about 2.1
    // seconds.
    const float pulse = 0.5f + 0.5f * std::sin(t * 3);
    glowing.emissionColor = Color(0.05f, 0.1f, 0.2f) * pulse;
    renderer.DrawMesh(kCylinder, Mat4::TRS({1.0f, 0, 0.2f}, Quat::Identity(), Vec3::One()),
                      glowing);
    MaterialParams glass;
    glass.color = Color(0.5f, 0.95f, 0.6f, 0.45f);
    glass.transparent = true;
    // Stands nearer the camera than the box and the cylinder, so blending has something behind it
    // to show, and turns against the box.
    renderer.DrawMesh(kGlassBox,
                      Mat4::TRS({0.1f, 0.0f, -1.4f}, Quat::Euler(20, -boxYaw_, 0), Vec3::One()),
                      glass);

    // UI in pixels: a header, buttons, the side-view panel, a checker icon and the finger.
    renderer.SetCamera(Mat4::Orthographic(0, w, 0, h, -1, 1), {0, 0, w, h});
    // Scales the layout with the width: at 1080 pixels u is 2 and the header is 180 pixels tall.
    // As y grows upwards from the bottom, items at the top are placed by subtracting from h.
    const float u = w / 540.0f;  // layout designed for 540 wide
    const Quad solid[] = {
        Quad::FromRect({0, h - 90 * u, w, 90 * u}, Color::Rgb8(0x3A, 0x2E, 0x48)),
        Quad::FromRect({20 * u, h - 70 * u, 150 * u, 50 * u}, Color::Rgb8(0xF2, 0xC1, 0x4E)),
        Quad::FromRect({w - 170 * u, h - 70 * u, 150 * u, 50 * u}, Color::Rgb8(0x6C, 0xC5, 0x7A)),
        Quad::FromRect({90 * u, 60 * u, w - 180 * u, 110 * u}, Color::Rgb8(0xE8, 0x6A, 0x3A)),
        Quad::FromRect({0, 0, w, 30 * u}, Color(0, 0, 0, 0.35f)),
    };
    renderer.DrawQuads(solid);
    // The dark backing is 230 units square and the picture over it 210, offset by 10 each way,
    // which leaves an even border. The backing must be submitted first or it would cover the
    // picture.
    renderer.DrawQuad(Quad::FromRect({w - 250 * u, h - 360 * u, 230 * u, 230 * u},
                                     Color::Rgb8(0x1A, 0x14, 0x20)));
    renderer.DrawQuad(Quad::FromRect({w - 240 * u, h - 350 * u, 210 * u, 210 * u}, Color::White()),
                      kSideView);
    renderer.DrawQuad(
        Quad::FromRect({20 * u, h - 190 * u, 80 * u, 80 * u}, Color::White(), {0, 0, 2, 2}),
        kChecker);
    // Centres a 60-unit marker on the first touch; being submitted last, it lies over the rest of
    // the UI.
    if (input.TouchCount() > 0) {
        const Vec2 p = input.GetTouch(0).position;
        renderer.DrawQuad(
            Quad::FromRect({p.x - 30 * u, p.y - 30 * u, 60 * u, 60 * u}, Color(1, 1, 1, 0.6f)));
    }
    renderer.EndFrame();
}

}  // namespace engine::gl
