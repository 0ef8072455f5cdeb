// The bubble field's templates: "Prefab/normalBubble" (with its lock child),
// "Prefab/shell" and the score popup "Prefab/plus1".
#pragma once

namespace tp {

/// Registers the field's templates (RegisterGameScenes calls it; so may tests).
void RegisterFieldTemplates();

} // namespace tp
