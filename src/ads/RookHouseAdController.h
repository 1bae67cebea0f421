#pragma once
// The publisher's house ad on the title screen: a short promotional video, picked at random
// from a list, shown in a panel with its title; tapping the panel opens the video's store link.
// The panel stays hidden until the picked video is prepared, so a video that never gets ready
// shows nothing.
//
//   VideoClips[i], Links[i], Titles[i]   one house ad (the lists go position by position)
//   PlayRandom()                         pick, prepare; the panel shows when ready and plays
//   Stop()                               stop and hide

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

class RookHouseAdController : public engine::Component {
public:
    std::vector<std::shared_ptr<const engine::VideoClip>> VideoClips;
    std::vector<std::string> Links;
    std::vector<std::string> Titles;
    engine::Handle<engine::SceneObject> _mContentsObject;
    engine::Handle<engine::Label> _mTextTitle;

    // Needs at least one clip, and a link and a title for every clip.
    void PlayRandom();
    void Stop();
    // Opens the shown video's link; bound to the panel's button.
    void OnClick();

    int CurrentVideoIndex() const { return _mCurrentVideoIndex; }

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mContentsObject, _mTextTitle, _mVideoPlayer);
    }

protected:
    void OnStart() override;

private:
    void OnCompletePrepare(engine::VideoPlayer& vp);

    int _mCurrentVideoIndex = 0;
    engine::Handle<engine::VideoPlayer> _mVideoPlayer;
};
