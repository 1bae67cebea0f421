/*
 * Plays one randomly picked promotional clip in a panel that starts hidden. The start hook fetches
 * the owner's video player and subscribes to its prepare event. PlayRandom then only requests
 * preparation, and the completion callback reveals the panel and starts playback. The picked index
 * is shared state, tying the clip and title to the link a click opens.
 */
#include "ads/RookHouseAdController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Application.h"

void RookHouseAdController::OnStart() {
    _mVideoPlayer = Owner().GetComponent<engine::VideoPlayer>();
    if (engine::VideoPlayer* player = _mVideoPlayer.Get()) {
        player->playOnStart = false;
        // The callback captures a handle and resolves it on each call, so a component that no
        // longer resolves is skipped instead of being reached through a stale pointer.
        engine::Handle<RookHouseAdController> self(this);
        player->prepareCompleted.Add([self](engine::VideoPlayer& vp) {
            if (RookHouseAdController* c = self.Get()) c->OnCompletePrepare(vp);
        });
    }
    Stop();
}

void RookHouseAdController::PlayRandom() {
    // A list without clips, or without a link and title for each, is a mistake of the scene;
    // the slot then stays empty rather than reading past a list.
    if (VideoClips.empty() || Links.size() < VideoClips.size() ||
        Titles.size() < VideoClips.size()) {
        engine::LogLine() << "house ad: no clips, or fewer links or titles than clips";
        return;
    }
    // Relies on the upper bound being excluded: three clips must give 0, 1 or 2.
    _mCurrentVideoIndex = engine::Random::Range(0, static_cast<int>(VideoClips.size()));
    const auto index = static_cast<size_t>(_mCurrentVideoIndex);
    if (engine::VideoPlayer* player = _mVideoPlayer.Get()) {
        player->clip = VideoClips[index];
        player->Prepare();
    }
    if (engine::Label* title = _mTextTitle.Get()) title->SetText(Titles[index]);
}

void RookHouseAdController::Stop() {
    if (engine::VideoPlayer* player = _mVideoPlayer.Get()) player->Stop();
    if (engine::SceneObject* contents = _mContentsObject.Get()) contents->SetActive(false);
}

void RookHouseAdController::OnCompletePrepare(engine::VideoPlayer& vp) {
    if (engine::SceneObject* contents = _mContentsObject.Get()) contents->SetActive(true);
    vp.Play();
}

void RookHouseAdController::OnClick() {
    const auto index = static_cast<size_t>(_mCurrentVideoIndex);
    // The index starts at 0, so a click before the first pick opens the first link; with no links
    // it does nothing.
    if (index < Links.size()) engine::Application::OpenUrl(Links[index]);
}
