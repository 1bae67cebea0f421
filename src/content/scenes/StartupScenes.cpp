/*
 * Composes the two startup scenes from objects and components, and gives the engine one builder
 * function for each scene name.
 */
#include "content/scenes/StartupScenes.h"

#include "ads/AdManager.h"
#include "analytics/AttributionManager.h"
#include "analytics/SocialSdkManager.h"
#include "app/RootSceneDirector.h"
#include "app/SplashSceneDirector.h"
#include "content/kit/SceneKit.h"
#include "remote/ProgressionConfigManager.h"

namespace content {

void BuildRootScene(engine::Engine& e) {
    AddMainCamera(e);
    e.CreateObject("AdManager").AddComponent<PaxLib::AdManager>();
    e.CreateObject("AttributionManager").AddComponent<PaxLib::AttributionManager>();
    e.CreateObject("SocialSdkManager").AddComponent<PaxLib::SocialSdkManager>();
    e.CreateObject("ProgressionConfigManager").AddComponent<PaxLib::ProgressionConfigManager>();
    // Created last, so the four service objects already exist when the director is attached.
    e.CreateObject("RootSceneDirector").AddComponent<RootSceneDirector>();
}

void BuildSplashScene(engine::Engine& e) {
    engine::Camera& camera = AddMainCamera(e);
    engine::Canvas& root = AddRootCanvas(e);
    // Takes the camera and canvas made just above, so both have to come first.
    AddScreenManager(e, camera, root);
    engine::SceneObject& director = e.CreateObject("SplashSceneDirector");
    // The controller canvas is added to the director's object before the splash director component
    // joins it.
    AddControllerCanvas(e, director);
    director.AddComponent<SplashSceneDirector>();
}

void RegisterStartupScenes(engine::Engine& e) {
    e.RegisterScene(kRootSceneName, BuildRootScene);
    e.RegisterScene(kSplashSceneName, BuildSplashScene);
}

}  // namespace content
