#pragma once
// The pin of a lock as the lock sees it, whichever kind it is: the fixed pin (LockPinController)
// or the pin with spare segments (LockVariablePinController). Pins are components that also
// implement this interface; the lock finds them on its pin template's copies.
//
// The operations are in the order of the interface's slots: subscribing and unsubscribing to
// the correct event, the correct flag, the pin's object, set-up, the three steps around a turn
// of the cylinder, the forced break, and the reuse of a pin after an opening.

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"

// Raised when a pin has become correct; multicast, handlers called in the order added.
using DelegatePinController = engine::Event<>;

class ILockPinController {
public:
    virtual ~ILockPinController() = default;

    virtual engine::ListenerId AddDelegateOnCorrect(std::function<void()> handler) = 0;
    virtual void RemoveDelegateOnCorrect(engine::ListenerId id) = 0;
    // The pin stands on its shear line now.
    virtual bool IsCorrect() const = 0;
    // The pin's scene object; its world x is the pin's place.
    virtual engine::SceneObject& GetGameObject() = 0;
    // With the key at its correct position: measures the key under the pin and takes that
    // height as the pin's correct height. `minPositionY` is the key's world y, the height used
    // when no ray finds the key; `correctLinePositionY` is the shear line's world y.
    virtual void Setup(engine::SceneObject& rotationContainerObject, float minPositionY,
                       float correctLinePositionY) = 0;
    // Attaches the parts that turn with the cylinder to the rotation object before a turn.
    virtual void PrepareOpen() = 0;
    // Gives those parts back to their own parents, keeping their world placement.
    virtual void ResetParent() = 0;
    // Puts those parts back in place: own parents, x and z position, angles.
    virtual void Close() = 0;
    // Breaks the pin out of the cylinder when it stands in the way of a forced turn.
    virtual void BreakForcePinsIfNeed(engine::Vec3 breakPosition) = 0;
    // The pin has nothing left to break away.
    virtual bool IsAllPinBreaked() const = 0;
    // Moves on to the pin's next segment after an opening.
    virtual void NextPin() = 0;
};
