#include "app/PaxRootSceneDirector.h"

#include "app/AppDelegate.h"
#include "base/AppConfigReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace PaxLib {

void PaxRootSceneDirector::OnStart() {
    WillAppDelegateSetup();
    AppDelegate::Instance().Setup();
    DidAppDelegateSetup();
    ReadyLaunch();
}

void PaxRootSceneDirector::ShowLaunchSceneName() {
    const std::string& name = AppConfigReader::Instance().Config().LaunchSceneName;
    if (name.empty()) {
        engine::LogLine() << "AppConfig: no launch scene is named; staying in the root scene";
        return;
    }
    GetEngine().LoadScene(name);
}

}  // namespace PaxLib
