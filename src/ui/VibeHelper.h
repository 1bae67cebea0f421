#pragma once
// Short haptic patterns for the screens, each honouring the player's stored vibration setting:
// while it is off, the haptics plug-in is asked nothing. The setting is read at every call, so a
// toggle takes effect at the next vibration.

namespace PaxLib {

class VibeHelper {
public:
    VibeHelper() = delete;

    static void Light();
    static void Midium();
    static void Success();
    static void Warning();
    static void Error();
    static void Selection();
};

}  // namespace PaxLib
