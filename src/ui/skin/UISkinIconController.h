#pragma once
// One tile of the skin screen: a button whose background and picture show one skin in its state
// (locked coin skins with their price, locked video skins with the videos still missing, locked
// key skins as a lock, owned skins as their picture or colour swatch, the worn one with a check
// mark). The tile keeps its SkinData and refreshes its Status and Selected in place from the
// store (Reload). A tap raises OnClick with the tile as sender.

#include <memory>

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "progress/SkinData.h"
#include "progress/UISkinArgs.h"

class UISkinIconController : public engine::Component {
public:
    // The sprites of two tile states, loaded by path from the app's sprites.
    static constexpr const char* kLockSpritePath = "SkinIcons/lock_2";
    static constexpr const char* kMovieSpritePath = "SkinIcons/movie_play";

    // --- Set in the template -------------------------------------------------------------------
    engine::Handle<engine::Image> _mBgImage;
    engine::Handle<engine::Image> _mIconImage;
    engine::Handle<engine::SceneObject> _mLockFrameObject;
    engine::Handle<engine::SceneObject> _mFrameCoinObject;
    engine::Handle<engine::Label> _mCoinPriceText;
    engine::Handle<engine::SceneObject> _mFrameRewardObject;
    engine::Handle<engine::Label> _mRewardCountText;
    engine::Handle<engine::SceneObject> _mCheckObject;

    SkinData _mSkinData;
    engine::Event<engine::Component&, const UISkinArgs&> OnClick;

    int Id() const { return _mSkinData.Id; }
    const SkinData& Data() const { return _mSkinData; }

    // Keeps the skin, colours the background with its BgColor, draws and reloads.
    void Setup(const SkinData& data);
    // Status and selection from the store.
    void Reload();
    // Shows the badges of the new status; draws again when the status changed.
    void ChangeStatus(kSkinStatus status);
    void Selected(bool flg);
    // Background and picture for the skin in its status.
    void DrawIcon();

    void VisitHandles(engine::HandleVisitor& v) override {
        v(_mBgImage, _mIconImage, _mLockFrameObject, _mFrameCoinObject, _mCoinPriceText,
          _mFrameRewardObject, _mRewardCountText, _mCheckObject);
    }

protected:
    void OnStart() override;

private:
    void Clicked();
    std::shared_ptr<const engine::Sprite> LoadSprite(const std::string& path);
    void SetText(engine::Label* label, int value);

    // The background's own sprite, put back where a state leaves the background unchanged
    // after the lock picture had replaced it.
    std::shared_ptr<const engine::Sprite> _mDefaultBgSprite;
    bool _mDefaultBgKept = false;
};
