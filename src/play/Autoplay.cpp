#include "play/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/device/Screen.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"
#include "play/ClearModal.h"
#include "play/PlayShopSceneDirector.h"
#include "play/TitleModal.h"
#include "progress/UserDataHelper.h"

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

AutoplayBot::AutoplayBot(engine::HeadlessHost& host, AutoplayOptions options, std::ostream& out)
    : AutoplayBot(host.GetEngine(), options, out) {
    host_ = &host;
}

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

void AutoplayBot::Step() {
    Decide();
    if (host_ != nullptr) host_->RunFrame();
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
    if (director == nullptr || data == nullptr) return;
    const double now = e.Time().time;
    if (data->StageNo != lastStage_) {
        lastStage_ = data->StageNo;
        lastSubStage_ = 0;
        stageStartedAt_ = now;
        customerStartedAt_ = now;
        coinsAtStageStart_ = UserDataHelper::GetHasCoin();
        clearTapped_ = false;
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

int AutoplayBot::Run() {
    while (stagesDone_ < options_.stages && error_.empty()) Step();
    if (!error_.empty()) {
        out_ << "autoplay: error: " << error_ << "\n";
        return 1;
    }
    // Let the next stage's scene load so that its stage number is stored.
    if (host_ != nullptr) host_->RunFrames(2);
    out_ << "autoplay: " << stagesDone_ << " stages, " << customers_ << " customers, "
         << totalCoins_ << " coins earned, balance " << UserDataHelper::GetHasCoin() << ", gauge "
         << UserDataHelper::GetPresentBoxPercentage() << "\n";
    return 0;
}
