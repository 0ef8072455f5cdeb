#include "game/scenes/PlayField.hpp"

#include "engine/object/Scene.hpp"
#include "game/field/SpawnerBubble.hpp"

namespace tp {

// The shell receiver comes with the interface (PlayHud), which also places it.
void AddBubbleField(Scene& scene, const PlayObjects& objects) {
    GameObject& spawnerObject = scene.Create("SpawnerBubble");
    auto& spawner = spawnerObject.AddComponent<SpawnerBubble>();
    spawner._leftWall = objects.leftWall;
    spawner._rightWall = objects.rightWall;
    spawner._bottomWall = objects.floor;
}

} // namespace tp
