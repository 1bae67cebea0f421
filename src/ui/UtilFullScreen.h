#pragma once
// Stretch a background to the main camera's orthographic view, once before the first frame:
// horizontally, vertically, or both (covering the view); the z scale stays.

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace PaxLib {

enum class kFitType { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

// Scales the local x and y of an object of the given size to the view.
void FitToMainCamera(engine::Node& node, engine::Vec2 ownSize, kFitType fit);

// Sized by its mesh's bounds.
class UtilFullScreenMesh : public engine::Component {
public:
    kFitType _mFitType = kFitType::None;
    void FillScreen();

protected:
    void OnStart() override { FillScreen(); }
};

// Sized by its sprite's rectangle over its pixels per unit.
class UtilFullScreenSprite : public engine::Component {
public:
    kFitType _mFitType = kFitType::None;
    void FillScreen();

protected:
    void OnStart() override { FillScreen(); }
};

}  // namespace PaxLib
