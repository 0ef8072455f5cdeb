// Autoplayer: plays whole games as a player would, through the touch input only.
//
// An engine module that runs before Input each frame and queues touches: taps
// on the real buttons at their place on the screen (play, an advertisement's
// close, the power-ups, a game-over panel's back button) and, on the play
// field, a drag from below the top band along the chosen aim and a lift.
//
// Shots are picked on a copy of the field: a fan of aims is flown as a point
// ball (the game's force, gravity, drag, walls and bubbles) and the aim whose
// contacts do the most good wins, bubbles near the ceiling counting most and
// bursts most of all. Anchors go to the column under the most danger once a
// row is close to the ceiling; fireballs go with a shot when the field is
// crowded. In the menu it takes the bonus when it is ready (watches the rewarded
// video to its end, then opens one of the three clams of the prize draw), and
// sometimes exchanges shells or buys a power-up or a star before it presses
// play. Its own random source decides its pauses and its clam, so the game's
// draws are untouched, and a seed gives the same games every time.
//
//     auto& bot = engine.Module<Autoplayer>();
//     bot.gamesWanted = 20;
//     bot.Seed(1);
//     while (!bot.done()) engine.Step();
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/Object.hpp"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tp {

class GameManager;
class GameObject;

class Autoplayer : public Module {
  public:
    struct GameResult {
        int score = 0;
        int rounds = 0;              ///< shots and anchor rounds played
        int level = 0;               ///< the spawner's level when the game ended
        int shells = 0;              ///< shells picked up in the game
        double seconds = 0;          ///< game time from the play scene's start to the game-over panel
        std::size_t peakObjects = 0; ///< live objects at the busiest moment of the game
        /// Live objects in the game's first frame (flat from game to game unless something leaks).
        std::size_t startObjects = 0;
        /// The process's resident memory when the game ended, MB (Linux; 0 elsewhere).
        double residentMb = 0;
        /// Each shot's length in game seconds, from the launch to the ball frozen at home again.
        std::vector<double> shotSeconds;
    };

    explicit Autoplayer(Engine& engine) : engine_(engine) {}
    int Order() const override { return -200; } // before the recorder and Input
    void OnInput() override;

    void Seed(std::uint64_t seed) { rng_.Seed(seed ^ 0x9e3779b97f4a7c15ull); }
    int gamesWanted = 1;
    /// Largest error of the lifting finger's aim, degrees (a player's thumb; 0 is a perfect aim).
    float aimNoiseDegrees = 6;
    /// 1: every shot is the best aim found; lower: that share of shots only, the others a glance at any
    /// reachable aim, with a shakier thumb (soak runs play weaker, so that their games end sooner).
    float skill = 1;
    /// Ticks a drag lasts, with a move every tick along a thumb's slightly bowed path (0: one move, a flick).
    /// A person's slow drag sends a move every frame; link sizes are measured both ways.
    int dragTicks = 0;
    /// Game seconds without a game ending after which the run counts as stuck.
    double stuckSeconds = 1800;

    bool done() const { return int(results_.size()) >= gamesWanted || stuck_; }
    bool stuck() const { return stuck_; }
    const std::string& stuckReason() const { return stuckReason_; }
    const std::vector<GameResult>& results() const { return results_; }
    int anchorsUsed() const { return anchorsUsed_; }
    int fireballsUsed() const { return fireballsUsed_; }
    /// Prize draws played (a rewarded video watched to its end, then a clam opened).
    int bonusesTaken() const { return bonusesTaken_; }

  private:
    struct Planned {
        std::uint64_t frame;
        Input::Kind kind;
        Vec2 at;
    };
    struct Target {
        Vec2 pos;
        float radius;
        int life;
        bool locked;
    };
    void Plan(int inFrames, Input::Kind kind, Vec2 at);
    void Tap(Vec2 at, int afterFrames = 0);
    /// Taps the named button if it is shown, pressable and on top at its centre.
    bool PressIfReady(const char* name);
    void PlayFrame();
    void MenuFrame();
    /// Closes a shown advertisement once it may be closed, a rewarded video only once it has run out.
    bool CloseAdvertisement();
    /// The bonus and its prize draw; true while they take the bot's attention.
    bool TakeBonus();
    void FollowGame();
    std::vector<Target> Targets() const;
    bool BallReady() const;
    bool TryAnchor(const std::vector<Target>& field);
    bool TryFireball(const std::vector<Target>& field);
    void Shoot(const std::vector<Target>& field);
    /// What a flight needs to know of the ball and the walls, read once per shot.
    struct Flight {
        Vec2 home, gravity;
        float mass = 1, drag = 0, force = 180, radius = 0.5f; ///< force in the game's impulse units
        float left = -40, right = 40, floor = -63;            ///< the walls' inner faces, world units
    };
    Flight FlightNow(GameObject& ball) const;
    /// How much good an aim does, flown on a copy of the field.
    float Evaluate(Vec2 direction, const Flight& flight, std::vector<Target> field, int power) const;

    Engine& engine_;
    Random rng_{1};
    std::deque<Planned> plan_;
    std::uint64_t waitUntil_ = 0; ///< no new decision before this frame
    std::vector<GameResult> results_;
    Ref<GameManager> game_;
    Ref<GameObject> ball_;              ///< this play scene's ball, looked up with its manager
    std::optional<double> flightStart_; ///< game time of the launch while the ball is away
    bool gameCounted_ = true;
    GameResult current_;
    double gameStart_ = 0, lastProgress_ = 0;
    bool anchorRound_ = false, fireballArmed_ = false;
    int errand_ = -1, errandStep_ = 0; ///< this menu visit's errand (0, 3: none; 1 shop; 2 upgrade)
    bool bonusTried_ = false;          ///< the bonus button was pressed on this menu visit
    int anchorsUsed_ = 0, fireballsUsed_ = 0, bonusesTaken_ = 0;
    bool stuck_ = false;
    std::string stuckReason_;
};

} // namespace tp
