// PlayField: the bubble field's part of the play scene.
//
// The play scene (PlayScene.cpp) builds the boundaries, the camera and the
// ball first, then hands the objects the field needs to AddBubbleField, which
// adds the spawner and everything it places. The objects are alive for the
// whole build; keep Ref<>s, not the pointers, beyond it.
#pragma once

namespace tp {

class GameObject;
class Scene;

struct PlayObjects {
    GameObject* leftWall = nullptr;  ///< solid wall, the spawner puts it at x = -(W - 1)
    GameObject* rightWall = nullptr; ///< solid wall, the spawner puts it at x = W - 1
    GameObject* floor = nullptr;     ///< trigger tagged "Respawn" (BottomWall); spawn line 2.5 below it
    GameObject* ceiling = nullptr;   ///< trigger tagged "TopWall" (TopFrame)
    GameObject* shakeWall = nullptr; ///< trigger tagged "ShakeWall", one row below the ceiling
    GameObject* camera = nullptr; ///< "Main Camera": Camera, CameraCalibrator, TraumaInducer, StressReceiver
    GameObject* ball = nullptr;   ///< "Ball"
    GameObject* gameManager = nullptr; ///< "GameManager"
};

/// Adds the spawner ("SpawnerBubble") to the play scene; templates are registered elsewhere.
void AddBubbleField(Scene& scene, const PlayObjects& objects);

} // namespace tp
