#pragma once
// Per-axis access to a scene object's placement, renderer and sprite sizes, and hierarchy
// helpers. A one-axis setter reads the current vector, replaces that axis and writes all three
// back; an adder adds to that axis.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

struct SceneObjectExtensions {
    using Obj = engine::SceneObject;
    using Vec3 = engine::Vec3;

    // --- Local position -------------------------------------------------------------------------
    static Vec3 GetLocalPosition(const Obj& self) { return self.GetNode().LocalPosition(); }
    static float GetLocalPositionX(const Obj& self) { return GetLocalPosition(self).x; }
    static float GetLocalPositionY(const Obj& self) { return GetLocalPosition(self).y; }
    static float GetLocalPositionZ(const Obj& self) { return GetLocalPosition(self).z; }
    static void SetLocalPositionX(Obj& self, float x) { SetLocalAxis(self, 0, x); }
    static void SetLocalPositionY(Obj& self, float y) { SetLocalAxis(self, 1, y); }
    static void SetLocalPositionZ(Obj& self, float z) { SetLocalAxis(self, 2, z); }
    static void AddLocalPositionX(Obj& self, float x) {
        SetLocalAxis(self, 0, GetLocalPositionX(self) + x);
    }
    static void AddLocalPositionY(Obj& self, float y) {
        SetLocalAxis(self, 1, GetLocalPositionY(self) + y);
    }
    static void AddLocalPositionZ(Obj& self, float z) {
        SetLocalAxis(self, 2, GetLocalPositionZ(self) + z);
    }
    static void SetLocalPosition(Obj& self, float x, float y, float z) {
        self.GetNode().SetLocalPosition({x, y, z});
    }

    // --- World position -------------------------------------------------------------------------
    static Vec3 GetPosition(const Obj& self) { return self.GetNode().Position(); }
    static float GetPositionX(const Obj& self) { return GetPosition(self).x; }
    static float GetPositionY(const Obj& self) { return GetPosition(self).y; }
    static float GetPositionZ(const Obj& self) { return GetPosition(self).z; }
    static void SetPositionX(Obj& self, float x) { SetWorldAxis(self, 0, x); }
    static void SetPositionY(Obj& self, float y) { SetWorldAxis(self, 1, y); }
    static void SetPositionZ(Obj& self, float z) { SetWorldAxis(self, 2, z); }
    static void AddPositionX(Obj& self, float x) { SetWorldAxis(self, 0, GetPositionX(self) + x); }
    static void AddPositionY(Obj& self, float y) { SetWorldAxis(self, 1, GetPositionY(self) + y); }
    static void AddPositionZ(Obj& self, float z) { SetWorldAxis(self, 2, GetPositionZ(self) + z); }
    // Sets world x and y; world z stays.
    static void SetPosition(Obj& self, float x, float y) {
        self.GetNode().SetPosition({x, y, GetPositionZ(self)});
    }
    static void AddPosition(Obj& self, float x, float y) {
        const Vec3 p = GetPosition(self);
        self.GetNode().SetPosition({p.x + x, p.y + y, p.z});
    }

    // --- Local scale ----------------------------------------------------------------------------
    static Vec3 GetLocalScale(const Obj& self) { return self.GetNode().LocalScale(); }
    static float GetLocalScaleX(const Obj& self) { return GetLocalScale(self).x; }
    static float GetLocalScaleY(const Obj& self) { return GetLocalScale(self).y; }
    static float GetLocalScaleZ(const Obj& self) { return GetLocalScale(self).z; }
    static void SetLocalScaleX(Obj& self, float x) { SetScaleAxis(self, 0, x); }
    static void SetLocalScaleY(Obj& self, float y) { SetScaleAxis(self, 1, y); }
    static void SetLocalScaleZ(Obj& self, float z) { SetScaleAxis(self, 2, z); }
    // Keeps the z scale.
    static void SetLocalScale(Obj& self, float x, float y) {
        self.GetNode().SetLocalScale({x, y, GetLocalScaleZ(self)});
    }
    static void SetLocalScale(Obj& self, float x, float y, float z) {
        self.GetNode().SetLocalScale({x, y, z});
    }

    // --- Euler angles (degrees, read back in [0, 360)) ------------------------------------------
    static float GetEulerAngleX(const Obj& self) { return self.GetNode().EulerAngles().x; }
    static float GetEulerAngleY(const Obj& self) { return self.GetNode().EulerAngles().y; }
    static float GetEulerAngleZ(const Obj& self) { return self.GetNode().EulerAngles().z; }
    static void SetEulerAngleX(Obj& self, float x) { SetEulerAxis(self, 0, x, false); }
    static void SetEulerAngleY(Obj& self, float y) { SetEulerAxis(self, 1, y, false); }
    static void SetEulerAngleZ(Obj& self, float z) { SetEulerAxis(self, 2, z, false); }
    static Vec3 GetLocalEulerAngles(const Obj& self) { return self.GetNode().LocalEulerAngles(); }
    static float GetLocalEulerAngleX(const Obj& self) { return GetLocalEulerAngles(self).x; }
    static float GetLocalEulerAngleY(const Obj& self) { return GetLocalEulerAngles(self).y; }
    static float GetLocalEulerAngleZ(const Obj& self) { return GetLocalEulerAngles(self).z; }
    static void SetLocalEulerAngleX(Obj& self, float x) { SetEulerAxis(self, 0, x, true); }
    static void SetLocalEulerAngleY(Obj& self, float y) { SetEulerAxis(self, 1, y, true); }
    static void SetLocalEulerAngleZ(Obj& self, float z) { SetEulerAxis(self, 2, z, true); }

    // --- Renderer and sprite sizes -------------------------------------------------------------
    // The world box of the first renderer component on the object itself (children are not
    // searched); the zero vector when it has none.
    static Vec3 GetBoundsSize(const Obj& self);
    static Vec3 GetBoundsCenter(const Obj& self);
    // The x and y of the world box of the object's own sprite renderer; zero without one.
    static engine::Vec2 GetSpriteBoundsSize(const Obj& self);
    static float GetSpriteBoundsWidth(const Obj& self) { return GetSpriteBoundsSize(self).x; }
    static float GetSpriteBoundsHeight(const Obj& self) { return GetSpriteBoundsSize(self).y; }
    // The sprite renderer's drawn size setting (used when drawn sliced or tiled); zero without one.
    static engine::Vec2 GetSpriteOriginSize(const Obj& self);
    static float GetOriginWidth(const Obj& self) { return GetSpriteOriginSize(self).x; }
    static float GetOriginHeight(const Obj& self) { return GetSpriteOriginSize(self).y; }
    // Set the drawn size to (width, current bounds height) / (current bounds width, height);
    // nothing without a sprite renderer.
    static void SetSpriteSizeX(Obj& self, float width);
    static void SetSpriteSizeY(Obj& self, float height);

    // --- Hierarchy ------------------------------------------------------------------------------
    // Hands every direct child to the engine's destroy: they go at the end of the frame.
    static void RemoveAllChildren(Obj& self);
    // This object, then each child's whole subtree in child order.
    static void SetLayerRecursively(Obj& self, int layer);
    // Components of kind T on active descendants, in hierarchy order, without self's own.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenWithoutSelf(const Obj& self) {
        std::vector<T*> all = self.GetComponentsInChildren<T>(false);
        std::erase_if(all,
                      [&](T* c) { return &dynamic_cast<engine::Component*>(c)->Owner() == &self; });
        return all;
    }
    // Every component of every active object that implements T, in the engine's order.
    template <class T>
    static std::vector<T*> FindObjectsOfInterface() {
        return engine::Engine::Current().FindObjectsOfType<T>(false);
    }

private:
    static void SetLocalAxis(Obj& self, int axis, float v) {
        Vec3 p = GetLocalPosition(self);
        p[axis] = v;
        self.GetNode().SetLocalPosition(p);
    }
    static void SetWorldAxis(Obj& self, int axis, float v) {
        Vec3 p = GetPosition(self);
        p[axis] = v;
        self.GetNode().SetPosition(p);
    }
    static void SetScaleAxis(Obj& self, int axis, float v) {
        Vec3 s = GetLocalScale(self);
        s[axis] = v;
        self.GetNode().SetLocalScale(s);
    }
    static void SetEulerAxis(Obj& self, int axis, float v, bool local) {
        Vec3 e = local ? self.GetNode().LocalEulerAngles() : self.GetNode().EulerAngles();
        e[axis] = v;
        if (local)
            self.GetNode().SetLocalEulerAngles(e);
        else
            self.GetNode().SetEulerAngles(e);
    }
};
