// The ball's flights, as a property: seeded random launches through real touches, over fields that grow
// game by game, never leave the walled field, and every flight ends at most 3 s after the ball last touched
// a bubble or entered a trigger (its countdown: reset by a touch, two ticks of one second, then home).
// The same drags give the feel of a shot: one in ten lasts over 10 s at most, and none over 30 s (a ball
// left to rattle at its speed cap keeps the player waiting).
//
// CI runs a few thousand launches; TIDEPOP_BALL_LAUNCHES=100000 runs the long form.
#include "engine/core/Random.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/ball/BallControler.hpp"
#include "game/field/NormalBubbleHandler.hpp"
#include "game/field/SpawnerBubble.hpp"
#include "game/flow/GameManager.hpp"
#include "tests/game/PlayGame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tp::test {
namespace {

int Launches() {
    const char* env = std::getenv("TIDEPOP_BALL_LAUNCHES");
    return env ? std::max(1, std::atoi(env)) : 1000;
}

float InnerFace(GameObject* wall, float side) {
    auto* box = wall->GetComponent<BoxCollider2D>();
    return wall->transform().position().x +
           side * box->size.x * std::fabs(wall->transform().lossyScale().x) / 2;
}

TEST(BallProperty, RandomLaunchesStayInTheFieldAndComeHome) {
    const int launches = Launches();
    Random rng(20261223);
    std::unique_ptr<PlayGame> g;
    int done = 0, games = 0, bubbleTouches = 0;
    double longestAfterTouch = 0;
    std::vector<double> flights; // launch to home, game seconds
    while (done < launches) {
        if (!g) {
            g = std::make_unique<PlayGame>(std::function<void(DataContainer&)>{}, EngineConfig{},
                                           std::uint64_t(1000 + games));
            ++games;
        }
        Engine& e = *g->engine;
        GameObject& ballObj = g->Object("Ball");
        auto* ball = ballObj.GetComponent<BallControler>();
        auto* spawner = e.FindObjectOfType<SpawnerBubble>();
        ASSERT_TRUE(ball && spawner);
        float left = InnerFace(spawner->_leftWall.Get(), 1), right = InnerFace(spawner->_rightWall.Get(), -1);
        float floor = spawner->_bottomWall->transform().position().y;

        // Wait until the ball can be aimed; a game that ends makes way for the next field (the ceiling
        // disables the ball's controller at once, its panel comes 1.5 s later: drags in between launch
        // nothing).
        int waited = 0;
        auto* gm = e.FindObjectOfType<GameManager>();
        auto over = [&] {
            return !ball->enabled() || gm->gameoverBest->activeSelf() || gm->gameoverNormal->activeSelf();
        };
        while (!(ball->touchAllowed && !ball->endAllowed && ballObj.activeInHierarchy()) && waited < 600 &&
               !over())
            e.Step(), ++waited;
        if (waited >= 600 || over()) {
            g.reset();
            continue;
        }
        // Somewhere a finger can be: below the top band.
        Camera* cam = Camera::main();
        auto* box = e.Find("TouchCollider")->GetComponent<BoxCollider2D>();
        Vec2 at;
        do {
            at = {rng.Float(5, float(e.screenWidth()) - 5), rng.Float(5, float(e.screenHeight()) - 5)};
        } while (box->OverlapPoint(cam->ScreenToWorldPoint({at.x, at.y, 0}).xy()));
        Vec2 from{rng.Float(5, float(e.screenWidth()) - 5), at.y};
        auto& in = e.Module<Input>();
        in.Down(0, from);
        e.Step();
        in.Move(0, at);
        e.Step();
        in.Up(0, at);
        auto* body = ballObj.GetComponent<Rigidbody2D>();
        double lastTouch = e.clock().Now(), launchedAt = lastTouch;
        auto lifeOnField = [&] {
            int sum = 0;
            for (auto* b : e.FindObjectsOfType<NormalBubbleHandler>()) sum += std::max(0, b->bubbleLife);
            return sum;
        };
        int lifeBefore = lifeOnField();
        bool flew = false; // a game that has just ended takes no launch
        for (int f = 0;; ++f) {
            e.Step();
            flew = flew || !body->frozen();
            Vec3 p = ballObj.transform().position();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "launch " << done;
            ASSERT_GE(p.x, left - 0.05f) << "launch " << done << " left the field at " << p.x << ", " << p.y;
            ASSERT_LE(p.x, right + 0.05f) << "launch " << done << " left the field at " << p.x << ", " << p.y;
            ASSERT_GE(p.y, floor - 20) << "launch " << done << " fell through at " << p.x << ", " << p.y;
            ASSERT_LE(p.y, 200) << "launch " << done << " flew off at " << p.x << ", " << p.y;
            // A touch or a trigger resets the countdown to 0.
            if (ball->time == 0) lastTouch = e.clock().Now();
            // Home again: frozen at its place (or hidden by a game over).
            if (f > 0 && body->frozen()) {
                if (flew) flights.push_back(e.clock().Now() - launchedAt);
                break;
            }
            if (!ballObj.activeInHierarchy()) break;
            double since = e.clock().Now() - lastTouch;
            longestAfterTouch = std::max(longestAfterTouch, since);
            ASSERT_LE(since, 3.0 + 1.0 / 30)
                << "launch " << done << " still flying at " << p.x << ", " << p.y;
        }
        bubbleTouches += lifeOnField() < lifeBefore;
        ++done;
        // Long captures make every count slower: a fresh game now and then.
        if (done % 200 == 0) g.reset();
    }
    RecordProperty("games", games);
    RecordProperty("longest_after_touch_ms", int(longestAfterTouch * 1000));
    ASSERT_FALSE(flights.empty());
    std::sort(flights.begin(), flights.end());
    auto rank = [&](double q) {
        return flights[std::min(flights.size() - 1, std::size_t(q * double(flights.size())))];
    };
    const double median = rank(0.5), p90 = rank(0.9), longest = flights.back();
    RecordProperty("median_flight_ms", int(median * 1000));
    RecordProperty("p90_flight_ms", int(p90 * 1000));
    RecordProperty("longest_flight_ms", int(longest * 1000));
    std::printf("%zu flights, launch to home: median %.2f s, 90th percentile %.2f s, longest %.2f s\n",
                flights.size(), median, p90, longest);
    EXPECT_LE(p90, 10) << "one shot in ten should be over within 10 s";
    EXPECT_LE(longest, 30) << "no shot should keep the player waiting half a minute";
    EXPECT_GT(bubbleTouches, launches / 4) << "the launches should meet the field's bubbles";
}

} // namespace
} // namespace tp::test
