// ReplayOverlay: the replay viewer's own widgets, over the replayed game: the controls bar (pause, and
// 1x/2x/4x/8x) and the closing panel (the final score with its verdict, or why a link cannot be played,
// and the way out). Built into the persistent scene, after the game's own scene has woken, in the game's
// look. The viewer (tools/ReplayViewer) presses them itself: no touch of the viewer reaches the game.
#pragma once

#include "engine/object/Scene.hpp"
#include "engine/ui/Widgets.hpp"

#include <array>

namespace tp {

struct ReplayOverlay {
    GameObject* bar = nullptr;
    Button* pause = nullptr;
    Text* pauseLabel = nullptr;
    GameObject* pauseIcon = nullptr; ///< shown while paused: the press plays
    std::array<Button*, 4> speeds{};
    std::array<Text*, 4> speedLabels{};
    static constexpr std::array<int, 4> kSpeeds{1, 2, 4, 8};

    GameObject* panel = nullptr; ///< the closing panel, hidden until the end
    GameObject* card = nullptr;  ///< its card: centred for a refusal, along the foot for a verdict
    GameObject* dim = nullptr;   ///< behind a refusal's card only
    Text* title = nullptr;
    Text* score = nullptr;
    Text* verdict = nullptr;
    Text* reason = nullptr;
    Text* stock = nullptr; ///< what the game began with, beside the verdict
    Button* leave = nullptr;

    /// Marks the speed shown as chosen.
    void ShowSpeed(int speed);
    void ShowPaused(bool paused);
    /// The end of a replay: its score and verdict ("" reason when verified), and the stock it began with
    /// (GameRecord::Values::Stock), which the verdict takes as given; on a low card along the foot of the
    /// screen, where the replayed game's own game-over panel leaves room: that panel stays in view above it,
    /// with the tally as the player saw it.
    void ShowVerdict(int finalScore, bool verified, const std::string& why, const std::string& startingStock);
    /// A link that cannot be played: why, instead of a game.
    void ShowRefusal(const std::string& why);
};

ReplayOverlay BuildReplayOverlay(Scene& persistent);

} // namespace tp
