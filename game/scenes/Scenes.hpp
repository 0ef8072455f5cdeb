// The game's scenes, templates, art and sounds, registered for the engine.
//
//     RegisterGameScenes();            // once, before the first scene loads
//     SeedGame(7);                     // optional: the same game every time
//     engine.LoadSceneNow(kPlaySceneIndex);
#pragma once

#include <cstdint>

namespace tp {

/// Registers the scene builders by build index, the templates and the art. Safe to call again.
void RegisterGameScenes();
/// Creates the player data store when there is none yet (the menu scene makes it in a full run;
/// a run or a test that starts in the play scene needs it too).
void EnsureDataContainer();
/// EnsureDataContainer, and the player's records loaded at once: a run that starts in the play scene
/// enters it with the values a game from the menu finds (the ones its link carries).
void StartDataContainer();
/// Seeds the engine's random ranges and the bubble spawner's generator.
void SeedGame(std::uint64_t seed);

} // namespace tp
