#pragma once
// Small builders that make the screens read like a description: a rect, a rounded panel, an
// icon, a label, a chunky button with its shadow and press animation. Positions and sizes are
// canvas units at the 1080 x 1920 reference, measured from the parent's centre.

#include <memory>
#include <string>
#include <string_view>

#include "content/ui/UiArt.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/SceneObject.h"

namespace content::ui {

engine::SceneObject& Rect(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                          engine::Vec2 size);
// A rect that fills its parent.
engine::SceneObject& Fill(engine::SceneObject& parent, const std::string& name);
// A nine-sliced rounded panel.
engine::Image& Panel(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                     engine::Vec2 size, engine::Color color);
engine::Image& Icon(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                    engine::Vec2 size, std::shared_ptr<const engine::Sprite> sprite,
                    engine::Color color = engine::Color::White());
// The player's text of `key` in the game's language (base/LocalizeManager.h).
std::string Tr(std::string_view key);

// A label; its text shrinks to fit the rect, down to kTextFloor of the font size, so that a
// longer word of another language stays whole on its line (see engine::Label's auto size).
inline constexpr float kTextFloor = 0.55f;
engine::Label& Text(engine::SceneObject& parent, const std::string& name, const std::string& text,
                    engine::Vec2 at, engine::Vec2 size, float fontSize, engine::Color color,
                    bool bold = true,
                    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);

// A button: a darker shadow plate, the face raised above it, the press animation. Returns the
// button (on the shadow plate, which takes the hits); the face is its child "Face".
engine::Button& ChunkyButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                             engine::Vec2 size, engine::Color face, engine::Color shadow);
// The face of a chunky button, where its contents go.
engine::SceneObject& FaceOf(engine::Button& button);

// Keeps a rect laid out for the full screen whole on a shorter one (the screen less a notch, a
// home indicator and the banner's band): each frame it scales it down about its centre to fit
// the rect of `area`, never up.
class ShrinkToFit : public engine::Component {
public:
    engine::Handle<engine::RectTransform> area;

    void VisitHandles(engine::HandleVisitor& v) override { v(area); }

protected:
    void OnLateUpdate() override;
};

}  // namespace content::ui
