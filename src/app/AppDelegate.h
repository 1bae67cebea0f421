#pragma once
// The one-time application set-up, run from the root scene's first frame:
//
//   log on in development builds only; 60 frames per second; the drawing resolution at 0.8 of
//   the screen (a render scale where the host has a window); analytics; the first-launch flag
//   handed to the playing data; the remote settings fetched, with a handler that labels the
//   player's A/B test in analytics; the push-dialog flag read; the language code; the
//   last-launch date read and reset; the share images copied into the data folder.
//
// The stored first-launch flag stays set here: the splash clears it once it has sent the
// first launch's "dl_version" event, so a start cut short before that reports it next time.
//
// Once per engine run (which is once per process in the game); later calls do nothing.

#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace PaxLib {

class AppDelegate : public engine::Service {
public:
    explicit AppDelegate(engine::Engine&) {}

    // The set-up of the current engine, created on first use.
    static AppDelegate& Instance();

    void Setup();
    bool AlreadySetup() const { return _mAlreadySetup; }
    // The stored push-dialog flag as read at the set-up.
    bool AlreadyShowPushDialog() const { return _mAlreadyShowPushDialog; }

    // Copies one share image: the resource at `sharePath` without its extension, encoded as PNG
    // for .png, JPEG for .jpg and .jpeg, EXR for anything else, written (atomically) to
    // AppConfigReader::GetShareImagePath(sharePath). False, with the reason logged, when the
    // image is missing, not an image, or cannot be written.
    static bool CopyShareImage(std::string_view sharePath);

private:
    void CopyShareImages();

    std::string _mCurrentSceneName;
    bool _mAlreadySetup = false;
    bool _mAlreadyShowPushDialog = false;
};

}  // namespace PaxLib
