// The menu scene (build index 0), where the program starts.
#pragma once

#include "game/core/SceneIndex.hpp" // kMenuSceneIndex: the index it is built under

#include <optional>

namespace tp {

class Scene;

void BuildMenuScene(Scene& scene);
/// Installs the advertisement provider of this build: the web page's network where the page has one,
/// otherwise SimulatedAdNetwork dressed in the game's art. `interstitialInterval` (seconds) replaces the
/// least time between interstitials.
void InstallAdNetwork(std::optional<double> interstitialInterval = std::nullopt);
/// Installs the simulated network whatever the build: runs that must be the same every time (the
/// autoplayer, recorded runs and their replays) never meet a real one.
void InstallSimulatedAdNetwork(std::optional<double> interstitialInterval = std::nullopt);

} // namespace tp
