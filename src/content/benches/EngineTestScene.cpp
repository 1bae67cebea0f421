#include "content/benches/EngineTestScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/kit/SceneKit.h"
#include "content/ui/UiArt.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"

namespace content {
namespace {

using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

constexpr Color kPlum = Color::Rgb8(0x3A, 0x2A, 0x4A);
constexpr Color kCream = Color::Rgb8(0xFF, 0xF4, 0xE0);
constexpr Color kBrass = Color::Rgb8(0xE8, 0xB0, 0x3A);
constexpr Color kInk = Color::Rgb8(0x3A, 0x24, 0x18);
constexpr size_t kGrin = 1;  // in the emoji sheet's order (UiArt.h)
constexpr float kFooterBottom = 30;
constexpr float kButtonHeight = 124;

// Turns its object about the vertical axis with a finger dragged across the screen (outside the
// UI). It stays still otherwise, so that a picture changes only when a drag arrived.
class Turntable : public engine::Component {
public:
    float degreesPerPixel = 0.35f;

protected:
    void OnUpdate() override {
        const engine::Input& in = GetEngine().GetInput();
        float yaw = 0;
        for (int i = 0; i < in.TouchCount(); ++i) {
            const engine::Touch& t = in.GetTouch(i);
            if (t.phase == engine::TouchPhase::Moved && !in.IsPointerOverUi(t.fingerId))
                yaw -= t.deltaPosition.x * degreesPerPixel;
        }
        if (yaw == 0) return;
        engine::Node& n = GetNode();
        n.SetLocalRotation(Quat::Euler(0, yaw, 0) * n.LocalRotation());
    }
};

// Shows and stores the number of button presses.
class PressCounter : public engine::Component {
public:
    engine::Handle<engine::Label> label;

    void Press() {
        engine::Prefs& prefs = engine::Prefs::Global();
        prefs.SetInt(kPressesKey, prefs.GetInt(kPressesKey) + 1);
        prefs.Save();
        Show();
    }

    void VisitHandles(engine::HandleVisitor& v) override { v(label); }

protected:
    void OnCreate() override { Show(); }

private:
    void Show() {
        if (engine::Label* l = label.Get()) {
            const int n = engine::Prefs::Global().GetInt(kPressesKey);
            l->SetText("Pressed " + std::to_string(n) + (n == 1 ? " time" : " times"));
        }
    }
};

std::shared_ptr<engine::Texture> Checker(int size, int cells, Color a, Color b) {
    auto t = std::make_shared<engine::Texture>(engine::Texture::Blank(size, size));
    t->name = "Checker";
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->SetPixel(x, y, ((x * cells / size) + (y * cells / size)) % 2 == 0 ? a : b);
    return t;
}

engine::SceneObject& Solid(engine::Engine& e, const std::string& name, engine::SceneObject* parent,
                           std::shared_ptr<engine::Mesh> mesh, Color color, Vec3 position) {
    engine::SceneObject& o = e.CreateObject(name, parent);
    o.GetNode().SetLocalPosition(position);
    auto& r = o.AddComponent<engine::MeshRenderer>(std::move(mesh));
    r.SetMaterial(engine::Material::Create(name, color));
    return o;
}

// A rect under `parent`, anchored at `anchor` (0..1 of the parent) with its pivot there too.
engine::RectTransform& Rect(engine::Engine& e, const std::string& name, engine::SceneObject& parent,
                            Vec2 anchor, Vec2 position, Vec2 size) {
    engine::SceneObject& o = e.CreateObject(name, &parent);
    o.SetLayer(parent.Layer());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// A rect across the parent's width less `margin` on each side, at the top (y = 1) or bottom
// (y = 0) of the parent, `offset` in from that edge.
engine::RectTransform& Band(engine::Engine& e, const std::string& name, engine::SceneObject& parent,
                            float y, float offset, float height, float margin) {
    engine::SceneObject& o = e.CreateObject(name, &parent);
    o.SetLayer(parent.Layer());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, y}, {1, y});
    rt.SetPivot({0.5f, y});
    rt.SetSizeDelta({-2 * margin, height});
    rt.SetAnchoredPosition({0, y > 0.5f ? -offset : offset});
    return rt;
}

engine::Label& Text(engine::RectTransform& rt, const std::string& text, float fontSize, Color color,
                    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter) {
    auto& label = rt.Owner().AddComponent<engine::Label>();
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    label.SetText(text);
    return label;
}

// Returns the side camera's render texture.
std::shared_ptr<const engine::Texture> BuildWorld(engine::Engine& e) {
    e.GetService<engine::RenderSettings>().ambientLight = Color(0.3f, 0.3f, 0.37f);
    // From the upper left, a little behind the camera: lit tops and left faces, shaded right
    // ones, so every primitive shows its shape.
    engine::SceneObject& sun = e.CreateObject("Sun");
    sun.GetNode().SetRotation(Quat::Euler(50, 40, 0));
    auto& light = sun.AddComponent<engine::Light>();
    light.color = Color(1.0f, 0.95f, 0.86f);
    light.intensity = 0.9f;

    engine::Camera& camera = AddMainCamera(e);
    // Far enough back that the table fits the width of a narrow phone too.
    camera.GetNode().SetPositionAndRotation({0, 5.4f, -9.6f}, Quat::Euler(27, 0, 0));
    camera.fieldOfView = 50;
    camera.backgroundColor = Color::Rgb8(0xB8, 0xD8, 0xEE);

    engine::SceneObject& table = e.CreateObject("Table");
    table.AddComponent<Turntable>();
    engine::SceneObject& floor =
        Solid(e, "Floor", &table, engine::MeshBuilder::Plane(6, 6), Color::White(), {0, 0, 0});
    floor.GetComponent<engine::MeshRenderer>()->GetMaterial()->mainTexture =
        Checker(64, 8, Color::Rgb8(0xE9, 0xD6, 0xB4), Color::Rgb8(0xC9, 0xA8, 0x7E));

    Solid(e, "Box", &table, engine::MeshBuilder::Box({1.1f, 1.1f, 1.1f}),
          Color::Rgb8(0xE8, 0x6A, 0x3A), {-1.1f, 0.55f, -0.9f})
        .GetNode()
        .SetLocalRotation(Quat::Euler(0, 25, 0));
    Solid(e, "Sphere", &table, engine::MeshBuilder::Sphere(0.62f, 28, 18),
          Color::Rgb8(0x4C, 0x8E, 0xE0), {1.1f, 0.62f, -0.9f});
    Solid(e, "Cylinder", &table, engine::MeshBuilder::Cylinder(0.5f, 1.3f, 28),
          Color::Rgb8(0x5C, 0xB8, 0x5C), {-1.1f, 0.65f, 1.1f});
    engine::SceneObject& torus =
        Solid(e, "Torus", &table, engine::MeshBuilder::Torus(0.55f, 0.2f, 36, 14),
              Color::Rgb8(0xE8, 0xB0, 0x3A), {1.1f, 0.75f, 1.1f});
    torus.GetNode().SetLocalRotation(Quat::Euler(70, 0, 0));
    auto glow = torus.GetComponent<engine::MeshRenderer>()->GetMaterial();
    glow->EnableKeyword(engine::Material::kEmissionKeyword);
    glow->emissionColor = Color(0.22f, 0.12f, 0.0f);

    engine::SceneObject& glass =
        Solid(e, "Glass", &table, engine::MeshBuilder::Box({0.8f, 0.8f, 0.8f}),
              Color(0.55f, 0.95f, 0.85f, 0.45f), {0, 0.4f, -2.0f});
    glass.GetComponent<engine::MeshRenderer>()->GetMaterial()->renderMode =
        engine::Material::RenderMode::Transparent;

    // Sparks rising from the torus.
    engine::SceneObject& sparks = e.CreateObject("Sparks", &table);
    sparks.GetNode().SetLocalPosition({1.1f, 1.2f, 1.1f});
    auto& ps = sparks.AddComponent<engine::ParticleSystem>();
    ps.main.startLifetime = {0.8f, 1.4f};
    ps.main.startSpeed = {1.2f, 2.0f};
    ps.main.startSize = {0.08f, 0.16f};
    ps.main.startColor = Color::Rgb8(0xFF, 0xD8, 0x60);
    ps.main.randomStartColor = true;
    ps.main.startColorMax = Color::Rgb8(0xFF, 0x80, 0x30);
    ps.main.gravityModifier = 0.25f;
    ps.main.simulationSpace = engine::SimulationSpace::World;
    ps.emission.rateOverTime = 40;
    ps.shape.angle = 18;
    ps.shape.radius = 0.3f;
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.color = engine::Gradient({{0, Color::White()}, {1, Color::White()}},
                                                  {{0, 1.0f}, {0.7f, 0.8f}, {1, 0.0f}});

    // A face standing at the back of the table, drawn as a sprite.
    const auto& sheet = *art::EmojiSheet();
    auto face = std::make_shared<engine::Sprite>();
    face->name = "Grin";
    face->texture = sheet.texture;
    face->rect = sheet.glyphs[kGrin].rect;
    face->pixelsPerUnit = 128;
    engine::SceneObject& standee = e.CreateObject("Standee", &table);
    standee.GetNode().SetLocalPosition({0, 1.0f, 2.3f});
    auto& sr = standee.AddComponent<engine::SpriteRenderer>(face);
    sr.SetSize({1.2f, 1.2f});

    // A label floating over the table, on a world-space canvas (placed once it is one: a new
    // canvas starts as an overlay and lays itself over the screen).
    engine::SceneObject& tag = e.CreateObject("WorldLabel");
    auto& worldCanvas = tag.AddComponent<engine::Canvas>();
    worldCanvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
    worldCanvas.worldCamera = &camera;
    engine::EnsureRectTransform(tag).SetRootSize({520, 110});
    tag.GetNode().SetPositionAndRotation({0, 2.6f, 0.4f}, Quat::Euler(27, 0, 0));
    tag.GetNode().SetLocalScale({0.0032f, 0.0032f, 0.0032f});
    auto& tagBack = Rect(e, "Back", tag, {0.5f, 0.5f}, {0, 0}, {520, 110})
                        .Owner()
                        .AddComponent<engine::Image>();
    tagBack.sprite = art::RoundedPanel();
    tagBack.type = engine::Image::Type::Sliced;
    tagBack.color = kPlum.WithAlpha(0.85f);
    Text(Rect(e, "Label", tag, {0.5f, 0.5f}, {0, 0}, {520, 110}), "World label <sprite index=2>",
         64, kCream);

    // A second camera looks at the table from the side into a render texture.
    engine::SceneObject& side = e.CreateObject("SideCamera");
    side.GetNode().SetPositionAndRotation({4.6f, 2.2f, 0}, Quat::Euler(20, -90, 0));
    auto& sideCamera = side.AddComponent<engine::Camera>();
    sideCamera.depth = -1;
    sideCamera.fieldOfView = 45;
    sideCamera.backgroundColor = Color::Rgb8(0x2E, 0x3A, 0x5C);
    sideCamera.targetTexture = std::make_shared<engine::RenderTexture>(320, 320);
    return sideCamera.targetTexture;
}

void BuildUi(engine::Engine& e, std::shared_ptr<const engine::Texture> sideView) {
    engine::Canvas& canvas = AddCanvas(e, "EngineTestCanvas", nullptr);
    // Scaled to the screen's width whatever the game's canvases do, so that the browser test
    // knows where the button is: kButtonCentre units above the bottom, in the middle.
    canvas.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0;
    engine::SceneObject& root = canvas.Owner();
    const auto panel = art::RoundedPanel();
    auto image = [&](engine::RectTransform& rt, Color color) -> engine::Image& {
        auto& img = rt.Owner().AddComponent<engine::Image>();
        img.sprite = panel;
        img.type = engine::Image::Type::Sliced;
        img.color = color;
        return img;
    };

    // Header: title with an inline sprite, the whole emoji sheet and a line of small text.
    // Panels run across the screen's width, whatever its shape: on a phone narrower than the
    // reference the canvas is less than 1080 units wide.
    engine::RectTransform& headerRt = Band(e, "Header", root, 1, 30, 420, 30);
    image(headerRt, kPlum.WithAlpha(0.92f));
    engine::SceneObject& header = headerRt.Owner();
    Text(Band(e, "Title", header, 1, 22, 120, 10), "<b>Engine test</b> <sprite index=0>", 92,
         kCream);
    std::string faces;
    for (int i = 0; i < art::kEmojiCount; ++i) {
        faces += "<sprite index=" + std::to_string(i) + ">";
        if (i == art::kEmojiCount / 2 - 1) faces += "<br>";
    }
    Text(Band(e, "Faces", header, 1, 146, 190, 10), faces, 76, kCream);
    Text(Band(e, "Small", header, 0, 18, 60, 10),
         "Small text stays crisp: 0123456789 <color=#E8B03A>gold</color>", 34, kCream);

    // The stems: black on white, where a one-pixel stem that loses contrast shows at once.
    engine::RectTransform& stemsRt = Band(e, "Stems", root, 1, kStemsTop, kStemsHeight, 30);
    stemsRt.Owner().AddComponent<engine::Image>().color = Color::White();
    Text(Band(e, "Text", stemsRt.Owner(), 1, 0, kStemsHeight, 0), std::string(kStemsText),
         kStemsFontSize, Color::Black());

    // Footer: the side camera's picture, a filled disc, the button and its counter.
    engine::RectTransform& footerRt = Band(e, "Footer", root, 0, kFooterBottom, 620, 30);
    image(footerRt, kCream.WithAlpha(0.94f));
    engine::SceneObject& footer = footerRt.Owner();
    auto& view = Rect(e, "SideView", footer, {0, 1}, {30, -30}, {280, 280})
                     .Owner()
                     .AddComponent<engine::RawImage>();
    view.texture = std::move(sideView);
    Text(Rect(e, "SideViewCaption", footer, {0, 1}, {30, -316}, {280, 50}), "Render texture", 32,
         kInk);

    auto& discBack = Rect(e, "DiscBack", footer, {1, 1}, {-30, -30}, {280, 280})
                         .Owner()
                         .AddComponent<engine::Image>();
    discBack.color = Color::Rgb8(0xD8, 0xC8, 0xA8);
    discBack.sprite = panel;
    discBack.type = engine::Image::Type::Sliced;
    auto& disc = Rect(e, "Disc", discBack.Owner(), {0.5f, 0.5f}, {0, 0}, {230, 230})
                     .Owner()
                     .AddComponent<engine::Image>();
    disc.color = kBrass;
    disc.sprite = art::Circle();
    disc.type = engine::Image::Type::Filled;
    disc.fillMethod = engine::Image::FillMethod::Radial360;
    disc.fillOrigin = engine::Image::Origin360Top;
    disc.fillAmount = 0.7f;
    Text(Rect(e, "DiscCaption", footer, {1, 1}, {-30, -316}, {280, 50}), "Filled image", 32, kInk);
    // Between the two pictures, as wide as the screen leaves.
    engine::RectTransform& middle = Band(e, "Middle", footer, 1, 30, 280, 340);
    Text(middle, "Drag to turn the table <sprite index=4>", 36, kInk);

    engine::RectTransform& buttonRt =
        Rect(e, "Button", footer, {0.5f, 0}, {0, kButtonCentre - kFooterBottom - kButtonHeight / 2},
             {600, kButtonHeight});
    image(buttonRt, Color::Rgb8(0x5C, 0xB8, 0x5C));
    auto& button = buttonRt.Owner().AddComponent<engine::Button>();
    Text(Rect(e, "Label", buttonRt.Owner(), {0.5f, 0.5f}, {0, 0}, {580, 120}),
         "<b>Press me</b> <sprite index=1>", 60, Color::White());
    engine::Label& count =
        Text(Rect(e, "Count", footer, {0.5f, 0}, {0, 30}, {600, 56}), "", 36, kInk);

    // The music loop plays and the button clicks, so the sound device is exercised too.
    engine::SceneObject& speakerObject = e.CreateObject("Speaker");
    auto& speaker = speakerObject.AddComponent<engine::AudioSource>();
    if (auto music = engine::Resources::Find("Sounds/music", {".wav"}))
        speaker.clip = engine::AudioClip::LoadWav(*music);
    speaker.loop = true;
    speaker.volume = 0.5f;
    speaker.Play();
    std::shared_ptr<const engine::AudioClip> click;
    if (auto file = engine::Resources::Find("Sounds/button_click", {".wav"}))
        click = engine::AudioClip::LoadWav(*file);

    engine::SceneObject& counterObject = e.CreateObject("PressCounter");
    counterObject.SetActive(false);  // bind the label before its creation step shows the count
    auto& counter = counterObject.AddComponent<PressCounter>();
    counter.label = &count;
    counterObject.SetActive(true);
    engine::Handle<PressCounter> counterHandle(&counter);
    engine::Handle<engine::AudioSource> speakerHandle(&speaker);
    button.onClick.AddListener([counterHandle, speakerHandle, click] {
        if (PressCounter* c = counterHandle.Get()) c->Press();
        if (engine::AudioSource* s = speakerHandle.Get(); s != nullptr && click)
            s->PlayOneShot(click);
    });
}

}  // namespace

void BuildEngineTestScene(engine::Engine& engine) {
    // Asked once: the host keeps the drawing resolution as a share of the screen, and a second
    // load of the scene must not lower it again.
    static bool lowered = false;
    if (!lowered) {
        lowered = true;
        engine::Screen::SetResolution(
            static_cast<int>(std::lround(engine::Screen::Width() * kDrawingScale)),
            static_cast<int>(std::lround(engine::Screen::Height() * kDrawingScale)), true);
    }
    BuildUi(engine, BuildWorld(engine));
}

void RegisterEngineTestScene(engine::Engine& engine) {
    engine.RegisterScene(std::string(kEngineTestScene), BuildEngineTestScene);
}

}  // namespace content
