// NormalBubbleHandler: one numbered bubble of the play field.
//
// The spawner places the bubble below the floor and sets its number
// (BubbleLife, 1 to 9, or 10 for ice) and maybe its lock (IsLockBubble). From
// then on the bubble runs itself: it rises 12 units in 0.1 s at its start and
// on every onSpawnEnded, loses the ball's power on each ball hit and bursts at
// 0 (score, one shell in four), melts its ice on the first hit (score, three
// shells), breaks its lock on the first hit (the lock's "LockBreak" animation
// ends by calling LockBubbleUnlocker::Unlocked), bursts at once under the
// anchor, trembles in the "ShakeWall" zone and stops the shaking of every
// bubble at the "TopWall" ceiling. Its burst and melt animations remove it.
#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <memory>

namespace tp {

class Animator;

class NormalBubbleHandler : public Behaviour {
  public:
    int shellchance = 0;       ///< latest shell draw, 1 to 4; a shell when 2
    bool iceMelted = false;    ///< the ball has melted this bubble's ice
    int bubbleLife = 0;        ///< the number; 10 is ice; 0 or below once burst
    float moveTime = 0;        ///< seconds into the current rise
    float moveDuration = 0.1f; ///< seconds per rise
    Vec3 startBubblePosition;
    Vec3 endBubblePosition;
    bool isLockBubble = false;          ///< ball hits leave the number alone while true
    bool flagLock = true;               ///< the lock breaks once
    const Sprite* loseSprite = nullptr; // set with the template
    Ref<GameObject> lockGameobject;
    const Template* plus1 = nullptr;
    const Template* shell = nullptr;
    std::shared_ptr<const AudioClip> splashSound, iceSound, chainBreak;
    const Sprite* _1 = nullptr;
    const Sprite* _2 = nullptr;
    const Sprite* _3 = nullptr;
    const Sprite* _4 = nullptr;
    const Sprite* _5 = nullptr;
    const Sprite* _6 = nullptr;
    const Sprite* _7 = nullptr;
    const Sprite* _8 = nullptr;
    const Sprite* _9 = nullptr;
    const Sprite* _10 = nullptr;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<Animator> animator;

    int BubbleLife() const { return bubbleLife; }
    void BubbleLife(int value);
    bool IsLockBubble() const { return isLockBubble; }
    void IsLockBubble(bool value);

    void UpdateBubbleNumber(int bubbleLife);
    void EnableChilldAnimation();
    /// Plays `audioClip` on the bubble's own source when sound is on; never vibrates.
    void PlaySoundAndVibrate(const std::shared_ptr<const AudioClip>& audioClip);
    /// Vibrates the phone for 100 ms when vibration is on.
    void PlayVibrate();
    void Current_onSpawnEnded();

    Routine BubbleMover();
    /// True while any bubble of the scene has not ended its rise (one that has not started counts).
    static bool AnyRising();
    Routine ShellForIceMelt();
    Routine Shaker();
    Routine Lose();

    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    bool Call(std::string_view op) override;

  private:
    void Unsubscribe();
    void MeltIce();
    void AnchorHit();
    void AddScore();
    static void SetShaking(GameObject& bubble, bool on);
    const Sprite* SpriteFor(int value) const;
    SpriteRenderer* LockRenderer() const;
};

} // namespace tp
