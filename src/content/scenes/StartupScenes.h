#pragma once
// The two scenes the game starts with. The root scene holds the services that live in a scene
// (the ad manager, the progression-config listener) and the root director, which sets the
// application up and loads the launch scene. The splash scene has a camera, the root canvas, a
// screen manager and the splash director, which resumes the player's progress, downloads the
// status data and goes on to the play scene.

#include "engine/core/Engine.h"

namespace content {

inline constexpr const char* kRootSceneName = "RootScene";
inline constexpr const char* kSplashSceneName = "SplashScene";

void BuildRootScene(engine::Engine& e);
void BuildSplashScene(engine::Engine& e);
// Registers both under their names.
void RegisterStartupScenes(engine::Engine& e);

}  // namespace content
