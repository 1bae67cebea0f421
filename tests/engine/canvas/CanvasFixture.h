#pragma once
// A headless engine with one overlay canvas at one canvas unit per pixel: canvas point (0, 0)
// is the screen centre (540, 960), so a rect's screen position is easy to read off.

#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Engine.h"
#include "engine/host/headless/HeadlessHost.h"

namespace canvastest {

inline constexpr engine::Vec2 kCentre{540, 960};

class CanvasFixture : public ::testing::Test {
protected:
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();

    engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::SceneObject& o = e.CreateObject(name);
        auto& c = o.AddComponent<engine::Canvas>();
        c.sortingOrder = sortingOrder;
        return c;
    }

    // A centred rect of `size` at `position` (canvas units from the parent's centre).
    engine::SceneObject& MakeRect(engine::SceneObject& parent, const std::string& name,
                                  engine::Vec2 position, engine::Vec2 size) {
        engine::SceneObject& o = e.CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return o;
    }

    engine::Image& MakeImage(engine::SceneObject& parent, const std::string& name,
                             engine::Vec2 position, engine::Vec2 size) {
        return MakeRect(parent, name, position, size).AddComponent<engine::Image>();
    }

    engine::CanvasSystem& System() { return e.GetService<engine::CanvasSystem>(); }

    // The name of the topmost object under a screen point, or "" when none.
    std::string TopAt(engine::Vec2 screen) {
        const auto hit = System().Raycast(screen);
        return hit ? hit->object->Name() : "";
    }

    void Tap(engine::Vec2 screen) {
        host.FingerDown(screen);
        host.RunFrame();
        host.FingerUp(screen);
        host.RunFrame();
    }
};

}  // namespace canvastest
