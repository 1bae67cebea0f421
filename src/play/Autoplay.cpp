#include "play/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Screen.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"
#include "play/ClearModal.h"
#include "play/PlayShopSceneDirector.h"
#include "play/PlayingDataManager.h"
#include "play/TitleModal.h"
#include "play/TrapModal.h"
#include "progress/UserDataHelper.h"
#include "sdk/AdPlaceholders.h"
#include "ui/present/PresentBoxGaugeModal.h"
#include "ui/present/PresentBoxModal.h"
#include "ui/skin/PromotionSkinModal.h"
#include "ui/skin/SkinModal.h"

namespace {

using Status = PlayShopSceneDirector::kPlayStatus;

// The screen position of a UI element's centre.
std::optional<engine::Vec2> ScreenCentre(engine::SceneObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    const auto* canvas = object.GetComponentInParent<engine::Canvas>();
    if (rect == nullptr || canvas == nullptr) return std::nullopt;
    const auto c = rect->WorldCorners();
    const engine::Vec3 centre = (c[0] + c[2]) * 0.5f;
    return canvas->WorldToScreen(centre);
}

engine::SceneObject* FindChild(engine::SceneObject& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (engine::Node* child : root.GetNode().Children())
        if (auto* found = FindChild(child->Owner(), name)) return found;
    return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& engine, AutoplayOptions options, std::ostream& out)
    : engine_(engine), input_(engine.GetInput()), options_(options), out_(out) {}

// On the desktop the mouse is the finger: the bot moves both, so that every host reads it.
void AutoplayBot::Down(int finger, engine::Vec2 at) {
    input_.PointerDown(finger, at);
    input_.MouseMove(at);
    input_.MouseButton(true);
}

void AutoplayBot::Move(int finger, engine::Vec2 at) {
    input_.PointerMove(finger, at);
    input_.MouseMove(at);
}

void AutoplayBot::Up(int finger, engine::Vec2 at) {
    input_.PointerUp(finger, at);
    input_.MouseMove(at);
    input_.MouseButton(false);
}

void AutoplayBot::Tap(engine::SceneObject& button) {
    const auto at = ScreenCentre(button);
    if (!at) return;
    Progressed();
    if (fingerDown_) {
        Up(0, finger_);
        fingerDown_ = false;
    }
    Down(1, *at);
    tapUp_ = *at;
}

void AutoplayBot::DriveKey(PlayShopSceneDirector& director) {
    KeyController* key = director.CurrentKey();
    LockController* lock = director.CurrentLock();
    if (key == nullptr || lock == nullptr || lock->IsOpend()) return;
    engine::Engine& e = engine_;
    const double customerSeconds = e.Time().time - customerStartedAt_;

    if (options_.breakAfter && customerSeconds >= *options_.breakAfter) {
        if (fingerDown_) {
            Up(0, finger_);
            fingerDown_ = false;
            return;
        }
        if (engine::SceneObject* button = director._mBtnBreakObject.Get();
            button != nullptr && button->ActiveInHierarchy())
            Tap(*button);
        return;
    }

    if (!fingerDown_) {
        // A spot of the screen that no UI element covers: the key slides with any finger.
        const auto& canvas = e.GetService<engine::CanvasSystem>();
        const float w = static_cast<float>(engine::Screen::Width());
        const float h = static_cast<float>(engine::Screen::Height());
        const float x = regrabFrom_ < 0 ? w * 0.5f : regrabFrom_;
        for (float y : {0.45f, 0.55f, 0.35f, 0.65f, 0.25f}) {
            const engine::Vec2 p{x, h * y};
            if (!canvas.IsPointerOverUi(p)) {
                finger_ = p;
                break;
            }
        }
        regrabFrom_ = -1;
        Down(0, finger_);
        fingerDown_ = true;
        return;
    }
    const float x = key->GetNode().LocalPosition().x;
    const float pixels = (key->CorrectPositionX() - x) / KeyController::MovePerScreenPixel();
    if (std::fabs(pixels) < 0.25f) return;  // hold still and let the second pass
    const float step = std::clamp(pixels, -kMaxStepPixels, kMaxStepPixels);
    const float w = static_cast<float>(engine::Screen::Width());
    if (finger_.x + step < kEdgePixels || finger_.x + step > w - kEdgePixels) {
        // At the edge of the screen: lift the finger and take hold again on the other side.
        Up(0, finger_);
        fingerDown_ = false;
        regrabFrom_ = step > 0 ? kEdgePixels * 2 : w - kEdgePixels * 2;
        return;
    }
    finger_.x += step;
    Move(0, finger_);
    Progressed();
}

void AutoplayBot::ReportCustomer(PlayShopSceneDirector& director) {
    const PlayingData* data = director.Data();
    if (data == nullptr) return;
    const int index = director.SubStageIndex() - 1;
    const SubStageData sub = data->Stage.GetSubStage(std::max(index, 0));
    const double seconds = customerOpenedAt_ - customerStartedAt_;
    ++customers_;
    out_ << "customer stage=" << data->StageNo << " customer=" << index + 1
         << " pins=" << sub.PinCount << " key_parts=" << sub.KeyPartCount
         << " seconds=" << static_cast<int>(seconds * 10) / 10.0
         << " coins=" << UserDataHelper::GetHasCoin()
         << " gauge=" << UserDataHelper::GetPresentBoxPercentage()
         << (data->UseBreakNow ? " break" : "") << "\n";
}

static const char* StatusName(Status status) {
    static constexpr const char* kNames[] = {
        "None",  "Prepare", "Title",     "WillPlay", "Playing",      "PlayingCantTouch",
        "Pause", "Resume",  "WillClear", "Clear",    "WillGameOver", "GameOver"};
    const auto i = static_cast<size_t>(status);
    return i < std::size(kNames) ? kNames[i] : "?";
}

std::string AutoplayBot::ScreenName(PlayShopSceneDirector* director) const {
    for (const char* overlay : {"InterstitialPlaceholder", "RewardedPlaceholder"})
        if (engine_.Find(overlay) != nullptr) return overlay;
    if (director == nullptr) return "scene " + engine_.CurrentSceneName();
    if (TrapModal* trap = director->_mTrapModal.Get(); trap != nullptr && trap->Showing())
        return "TrapModal";
    if (engine::SceneObject* field = engine_.FindWithTag("ModalFiled")) {
        const auto& children = field->GetNode().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->Owner().ActiveInHierarchy()) return (*it)->Owner().Name();
    }
    return std::string("status ") + StatusName(director->Status());
}

bool AutoplayBot::CloseWhatCovers(PlayShopSceneDirector* director) {
    if (engine::SceneObject* ad = engine_.Find("InterstitialPlaceholder")) {
        if (engine::SceneObject* close = FindChild(*ad, "Close")) Tap(*close);
        return true;
    }
    if (engine::SceneObject* ad = engine_.Find("RewardedPlaceholder")) {
        // A player who chose the video watches it to the end.
        if (auto* countdown = ad->GetComponentInChildren<sdk::PlaceholderVideo>();
            countdown != nullptr && countdown->Remaining() > 0) {
            Progressed();
            return true;
        }
        if (engine::SceneObject* close = FindChild(*ad, "Close")) Tap(*close);
        return true;
    }
    if (director == nullptr) return false;
    if (TrapModal* trap = director->_mTrapModal.Get(); trap != nullptr && trap->Showing()) {
        // A lingering player looks at the panel as long as at the clear screen.
        const double now = engine_.Time().time;
        if (trapSeenAt_ < 0) trapSeenAt_ = now;
        if (now - trapSeenAt_ < options_.linger) {
            Progressed();
            return true;
        }
        trapSeenAt_ = -1;
        if (engine::SceneObject* close = FindChild(trap->PanelObject(), "BtnClose")) {
            Tap(*close);
            out_ << "trap closed stage=" << (director->Data() ? director->Data()->StageNo : 0)
                 << "\n";
        }
        return true;
    }
    return false;
}

void AutoplayBot::Decide() {
    if (tapUp_) {
        Up(1, *tapUp_);
        tapUp_.reset();
        return;
    }
    engine::Engine& e = engine_;
    PlayShopSceneDirector* director = e.FindObjectOfType<PlayShopSceneDirector>();
    const PlayingData* data = director != nullptr ? director->Data() : nullptr;
    const double now = e.Time().time;
    if (const std::string screen = ScreenName(director); screen != lastScreen_) {
        lastScreen_ = screen;
        Progressed();
    }
    if (now - lastProgressAt_ > options_.stuckTimeout) {
        error_ = "stuck on " + lastScreen_ + ": no way on for " +
                 std::to_string(static_cast<int>(options_.stuckTimeout)) + " s";
        return;
    }
    if (CloseWhatCovers(director)) return;
    if (director == nullptr || data == nullptr) return;
    if (data->StageNo != lastStage_) {
        lastStage_ = data->StageNo;
        lastSubStage_ = 0;
        stageStartedAt_ = now;
        customerStartedAt_ = now;
        coinsAtStageStart_ = UserDataHelper::GetHasCoin();
        clearTapped_ = false;
        clearReadyAt_ = -1;
        fingerDown_ = false;
    }
    if (director->SubStageIndex() != lastSubStage_) {
        lastSubStage_ = director->SubStageIndex();
        customerOpenedAt_ = now;
        reportPending_ = true;
    }
    // The customer's line once the door has opened and the coins are paid.
    if (reportPending_ &&
        (director->Status() == Status::WillPlay || director->Status() == Status::Clear)) {
        reportPending_ = false;
        ReportCustomer(*director);
    }
    if (now - stageStartedAt_ > options_.stageTimeout) {
        error_ = "stage " + std::to_string(data->StageNo) + " did not finish within " +
                 std::to_string(static_cast<int>(options_.stageTimeout)) + " s (status " +
                 std::to_string(static_cast<int>(director->Status())) + ")";
        return;
    }

    if (DriveOffers(*director)) return;

    switch (director->Status()) {
        case Status::Title:
            if (TitleModal* title = director->CurrentTitle();
                title != nullptr && title->UserInteractionEnabled())
                if (engine::SceneObject* start = FindChild(title->Owner(), "BtnStart")) {
                    Tap(*start);
                    return;
                }
            break;
        case Status::WillPlay:
            if (!reportPending_) customerStartedAt_ = now;
            break;
        case Status::Playing:
            DriveKey(*director);
            break;
        case Status::PlayingCantTouch:
            if (fingerDown_ &&
                (director->CurrentLock() == nullptr || director->CurrentLock()->IsOpend())) {
                Up(0, finger_);
                fingerDown_ = false;
            }
            break;
        case Status::Clear:
            if (ClearModal* clear = director->CurrentClear();
                clear != nullptr && clear->UserInteractionEnabled() && !clearTapped_) {
                engine::SceneObject* reward =
                    clear->_mBtnReward ? &clear->_mBtnReward->Owner() : nullptr;
                engine::SceneObject* next = clear->_mBtnNoThanks.Get();
                if (options_.watchRewarded && reward != nullptr && reward->ActiveInHierarchy() &&
                    !data->IsWatchedReward) {
                    Tap(*reward);
                    return;
                }
                if (clearReadyAt_ < 0) clearReadyAt_ = now;
                if (now - clearReadyAt_ < options_.linger) {
                    Progressed();  // lingering is a choice, not being stuck
                    return;
                }
                if (next != nullptr && next->ActiveInHierarchy()) {
                    const int earned = UserDataHelper::GetHasCoin() - coinsAtStageStart_;
                    const StageData& stage = data->Stage;
                    out_ << "stage " << data->StageNo << " customers=" << stage.CustomerCount()
                         << " seconds=" << static_cast<int>((now - stageStartedAt_) * 10) / 10.0
                         << " coins=" << earned << " balance=" << UserDataHelper::GetHasCoin()
                         << " gauge=" << UserDataHelper::GetPresentBoxPercentage()
                         << (data->IsWatchedReward ? " rewarded" : "") << "\n";
                    totalCoins_ += earned;
                    ++stagesDone_;
                    clearTapped_ = true;
                    Tap(*next);
                    return;
                }
            }
            break;
        default:
            break;
    }
}

bool AutoplayBot::Finished() const {
    if (!error_.empty()) return true;
    // The last tap must have lifted, so that it counts.
    return stagesDone_ >= options_.stages && !tapUp_ &&
           PlayingDataManager::Instance().StageNo() > lastStage_;
}

int AutoplayBot::Report() {
    const int status = error_.empty() ? 0 : 1;
    if (reported_ || !Finished()) return status;
    reported_ = true;
    if (status != 0)
        out_ << "autoplay: error: " << error_ << "\n";
    else
        out_ << "autoplay: " << stagesDone_ << " stages, " << customers_ << " customers, "
             << totalCoins_ << " coins earned, balance " << UserDataHelper::GetHasCoin()
             << ", gauge " << UserDataHelper::GetPresentBoxPercentage() << "\n";
    out_.flush();
    return status;
}

// --- Offer screens ------------------------------------------------------------------------------

namespace {
// Frames a dragging finger holds still before it lifts, so that the list does not glide on.
constexpr int kDragHoldFrames = 8;
constexpr float kDragStepPixels = 40;

bool Active(const engine::SceneObject* o) {
    return o != nullptr && o->ActiveInHierarchy();
}
}  // namespace

bool AutoplayBot::ScrollTo(engine::SceneObject& viewport, engine::SceneObject& target) {
    const auto* view = viewport.GetComponent<engine::RectTransform>();
    const auto* canvas = viewport.GetComponentInParent<engine::Canvas>();
    const auto* tile = target.GetComponent<engine::RectTransform>();
    if (view == nullptr || canvas == nullptr || tile == nullptr) return false;
    const auto vc = view->WorldCorners();
    const auto tc = tile->WorldCorners();
    const float viewBottom = canvas->WorldToScreen(vc[0]).y;
    const float viewTop = canvas->WorldToScreen(vc[1]).y;
    const float tileBottom = canvas->WorldToScreen(tc[0]).y;
    const float tileTop = canvas->WorldToScreen(tc[1]).y;
    if (dragFrames_ == 0) {
        if (tileBottom >= viewBottom && tileTop <= viewTop) return false;
        const float viewCentre = (viewBottom + viewTop) / 2;
        dragLeft_ = viewCentre - (tileBottom + tileTop) / 2;
        dragAt_ = {canvas->WorldToScreen((vc[0] + vc[2]) * 0.5f).x, viewCentre};
        Down(0, dragAt_);
        dragFrames_ = 1;
        return true;
    }
    ++dragFrames_;
    if (std::fabs(dragLeft_) > 0.5f) {
        const float step = std::clamp(dragLeft_, -kDragStepPixels, kDragStepPixels);
        dragAt_.y += step;
        dragLeft_ -= step;
        Move(0, dragAt_);
        return true;
    }
    if (++holdFrames_ < kDragHoldFrames) return true;
    Up(0, dragAt_);
    dragFrames_ = 0;
    holdFrames_ = 0;
    return true;
}

bool AutoplayBot::DriveSkinScreen(PlayShopSceneDirector& director) {
    SkinModal* skin = director.CurrentSkin();
    if (skin == nullptr) {
        if (dragFrames_ > 0) {
            Up(0, dragAt_);
            dragFrames_ = holdFrames_ = 0;
        }
        return false;
    }
    if (skinScreen_.Get() != skin) {
        skinScreen_ = engine::Handle<engine::Component>(skin);
        skinBought_ = !options_.buySkins;
        dragFrames_ = holdFrames_ = 0;
    }
    engine::Engine& e = engine_;
    const double now = e.Time().time;
    if (!skin->UserInteractionEnabled() || now - offerTappedAt_ < options_.lookSeconds) return true;
    if (!skinBought_) {
        // The dearest locked coin skin within the balance.
        const int balance = UserDataHelper::GetHasCoin();
        UISkinIconController* best = nullptr;
        for (const auto& section : skin->Sections())
            if (section)
                for (const auto& row : section->Rows())
                    if (row)
                        for (const auto& icon : row->Icons()) {
                            if (!icon) continue;
                            const SkinData& d = icon->Data();
                            if (d.UnlockType == kSkinUnlockType::Coin &&
                                d.Status == kSkinStatus::Lock && d.Price <= balance &&
                                (best == nullptr || d.Price > best->Data().Price))
                                best = icon.Get();
                        }
        if (best == nullptr) {
            skinBought_ = true;
            out_ << "skins stage=" << director.Data()->StageNo
                 << " nothing affordable balance=" << balance << "\n";
            return true;
        }
        if (engine::SceneObject* list = FindChild(skin->Owner(), "List"))
            if (ScrollTo(*list, best->Owner())) return true;
        const SkinData d = best->Data();
        Tap(best->Owner());
        offerTappedAt_ = now;
        skinBought_ = true;
        coinsAtStageStart_ -= d.Price;  // spent, not lost in the stage
        // The tap lands in the next frame; the line says what the bot went for.
        out_ << "skins stage=" << director.Data()->StageNo << " bought "
             << SkinTypeLowerName(d.Type) << "_" << d.Id << " price=" << d.Price
             << " balance=" << balance - d.Price << "\n";
        return true;
    }
    if (engine::SceneObject* close = FindChild(skin->Owner(), "BtnClose"); Active(close)) {
        Tap(*close);
        offerTappedAt_ = now;
    }
    return true;
}

bool AutoplayBot::DrivePresentBox(PlayShopSceneDirector& director) {
    PresentBoxModal* box = director.CurrentPresentBox();
    if (box == nullptr) return false;
    if (presentBox_.Get() != box) {
        presentBox_ = engine::Handle<engine::Component>(box);
        presentOpened_.clear();
        presentKeys_ = 0;
        presentVideos_ = 0;
        if (box->Resumed()) {
            size_t open = 0;
            for (const UIPresentBoxIcon* b :
                 box->Owner().GetComponentsInChildren<UIPresentBoxIcon>(true))
                open += b->IsOpened() ? 1 : 0;
            out_ << "present box stage=" << director.Data()->StageNo
                 << " shown again: opened=" << open << " keys_used=" << box->UseKeyCount() << "\n";
        }
    }
    const double now = engine_.Time().time;
    if (!box->UserInteractionEnabled() || now - offerTappedAt_ < options_.lookSeconds) return true;
    UIPresentBoxIcon* closed = nullptr;
    for (UIPresentBoxIcon* b : box->Owner().GetComponentsInChildren<UIPresentBoxIcon>())
        if (!b->IsOpened()) {
            closed = b;
            break;
        }
    if (box->UseKeyCount() < PresentBoxModal::kKeyCount && closed != nullptr &&
        Active(box->_mCanOpenContainerObject.Get())) {
        const PresentData& next = box->Presents().front();
        presentOpened_.append(next.Type == PresentData::kPresentType::Coin ? " " : " key_");
        presentOpened_.append(std::to_string(
            next.Type == PresentData::kPresentType::Coin ? next.Coin : next.SkinData.Id));
        ++presentKeys_;
        Tap(closed->Owner());
        offerTappedAt_ = now;
        return true;
    }
    if (!Active(box->_mDidOpenContainerObject.Get())) return true;  // the last key's animation
    engine::Button* reward = box->_mBtnReward.Get();
    if (options_.watchRewarded && closed != nullptr && reward != nullptr &&
        Active(&reward->Owner())) {
        ++presentVideos_;
        Tap(reward->Owner());
        offerTappedAt_ = now;
        return true;
    }
    engine::Button* close = box->_mBtnNotNow.Get();
    if (close != nullptr && Active(&close->Owner())) {
        out_ << "present box stage=" << director.Data()->StageNo << " keys=" << presentKeys_;
        if (presentVideos_ > 0) out_ << " videos=" << presentVideos_;
        out_ << " opened:" << presentOpened_ << " balance=" << UserDataHelper::GetHasCoin() << "\n";
        Tap(close->Owner());
        offerTappedAt_ = now;
    }
    return true;
}

bool AutoplayBot::DriveOffers(PlayShopSceneDirector& director) {
    if (DriveSkinScreen(director)) return true;
    if (DrivePresentBox(director)) return true;
    const double now = engine_.Time().time;
    const int stage = director.Data()->StageNo;
    if (PromotionSkinModal* promo = director.CurrentPromotion()) {
        if (!promo->UserInteractionEnabled() || now - offerTappedAt_ < options_.lookSeconds)
            return true;
        // The offer pops in part by part; the decline button shows once all parts are in.
        if (!Active(promo->_mBtnNotNowObject.Get())) return true;
        if (options_.buySkins) {
            if (engine::SceneObject* buy = FindChild(promo->Owner(), "BtnBuy"); Active(buy)) {
                out_ << "offer stage=" << stage << " promotion accepted\n";
                Tap(*buy);
                offerTappedAt_ = now;
            }
        } else if (engine::SceneObject* notNow = promo->_mBtnNotNowObject.Get(); Active(notNow)) {
            out_ << "offer stage=" << stage << " promotion declined\n";
            Tap(*notNow);
            offerTappedAt_ = now;
        }
        return true;
    }
    if (PresentBoxGaugeModal* gauge = director.CurrentGauge()) {
        if (!gauge->UserInteractionEnabled() || now - offerTappedAt_ < options_.lookSeconds)
            return true;
        // A player watches the gauge fill before going on.
        const engine::Label* text = gauge->_mTextPercentage.Get();
        if (text != nullptr && text->Text() != std::to_string(gauge->_mPercentageTo) + "%")
            return true;
        engine::SceneObject* open = gauge->_mBtnOpenObject.Get();
        engine::SceneObject* next = gauge->_mBtnNextObject.Get();
        engine::SceneObject* button = Active(open) ? open : Active(next) ? next : nullptr;
        if (button != nullptr) {
            out_ << "offer stage=" << stage << " gauge " << gauge->_mPercentageFrom << "->"
                 << gauge->_mPercentageTo << (button == open ? " open" : " next") << "\n";
            Tap(*button);
            offerTappedAt_ = now;
        }
        return true;
    }
    return false;
}
