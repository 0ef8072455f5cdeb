// The menu screens' animation controllers: notices, the gallery's unlock, the star row, the fireball's
// looks and its level-up show, and the pearl packs.
#pragma once

#include "engine/anim/Animator.hpp"

#include <memory>

namespace tp::menu {

/// Trigger "Run": the object fades in, rises a little, holds and fades out; hidden at rest.
std::shared_ptr<const AnimatorController> NoticeController();
/// Trigger "Run": a gallery cover (and its "Lock" child) lifts and fades, then calls OpenedBackground.
std::shared_ptr<const AnimatorController> CoverUnlockController();
/// Trigger "Glow" lights a star with a pop, "Reset" dims it.
std::shared_ptr<const AnimatorController> StarController();
/// The fireball's look at `level` (1 to 3): its picture, gently breathing.
std::shared_ptr<const AnimatorController> FireBallLookController(int level);
/// Triggers "LVL2", "LVL3": the old look swells and flashes into the new one, its caption ("Level2",
/// "Level3" children) pops in, and the clip ends by calling ParentSetActiveFalse.
std::shared_ptr<const AnimatorController> LevelUpController();
/// Triggers "Buy1", "Buy3", "Buy4", "Buy6", "Buy9" pop in the matching "PackN" child, then call
/// PanelTurnOff; "Idle" rests.
std::shared_ptr<const AnimatorController> PearlPackController();

} // namespace tp::menu
