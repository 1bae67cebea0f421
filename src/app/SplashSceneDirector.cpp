#include "app/SplashSceneDirector.h"

#include <climits>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "analytics/AnalyticsManager.h"
#include "engine/core/Engine.h"
#include "engine/device/Application.h"
#include "play/PlayingDataManager.h"
#include "progress/SkinData.h"
#include "progress/SkinDataReader.h"
#include "progress/UserDataHelper.h"
#include "progress/paxlib/UserDataHelper.h"
#include "remote/RemoteSettingsManager.h"
#include "remote/RequestDataManager.h"
#include "remote/StatusDataReader.h"

void SplashSceneDirector::OnStart() {
    PaxBaseSceneDirector::OnStart();

    PlayingDataManager& playing = PlayingDataManager::Instance();
    if (playing.IsFirstLaunch()) {
        PaxLib::AnalyticsManager::Instance().SendEvent(
            std::string(AnalyticsEventKey::DlVersion), std::string(AnalyticsParamKey::DlVersion),
            AnalyticsValue(engine::Application::Version()));
        // Only now is the first launch over: a start that ends before this line reports it
        // again at the next start.
        PaxLib::UserDataHelper::SetIsFirstLaunch(false);
    }

    int stage = 1;
    while (stage < INT_MAX && UserDataHelper::IsClear(stage)) ++stage;
    playing.PlayStage(stage);

    for (kSkinType type : SkinData::sortSkinType)
        UserDataHelper::SetSkinStatus(type, 1, kSkinStatus::Unlock);
    if (engine::Application::IsDevelopmentBuild()) {
        for (const auto& [type, skins] : SkinDataReader::GetAllData())
            for (const SkinData& skin : skins)
                UserDataHelper::SetSkinStatus(type, skin.Id, kSkinStatus::Unlock);
    }

    // The request manager outlives this scene: should the scene be gone when the answer comes,
    // the callbacks find no director and do nothing.
    engine::Handle<SplashSceneDirector> self(this);
    RequestDataManager::Instance().Request(
        [self](engine::DateTime) {
            if (auto* director = self.Get()) director->DidLoad();
        },
        [self] {
            if (auto* director = self.Get()) director->DidLoad();
        });
}

void SplashSceneDirector::DidLoad() {
    if (didLoad_) return;
    didLoad_ = true;

    if (PaxLib::AdManager* ads = PaxLib::AdManager::Instance()) {
        ads->SetupRectangle();
        const StatusData status = StatusDataReader::ReadStatusData(false);
        ads->StartInterstitialSecond(status.InterstitialStartSecond);
        ads->IntervalInterstitialSecond(status.InterstitialIntervalSecond);
    }

    std::vector<std::string> names;
    std::vector<AnalyticsValue> values;
    for (const auto& [name, value] : RemoteSettingsManager::Instance().GetAllSettings()) {
        names.push_back(name);
        values.emplace_back(value);
    }
    PaxLib::AnalyticsManager::Instance().SendEvent(std::string(AnalyticsEventKey::RemoteSetting),
                                                   names, values);

    GetEngine().LoadScene(PlayingDataManager::Instance().GetPlaySceneName());
}
