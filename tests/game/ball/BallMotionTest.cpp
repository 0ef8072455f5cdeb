// The ball as a 90 or 120 Hz display draws it: a frame between two ticks shows it between them, and the
// ball put home shows at home at once.
#include "tests/game/ball/PlayFixture.hpp"

#include "engine/render/RenderSystem.hpp"

using namespace tp;
using tp::test::PlayFixture;

namespace {

class BallMotionTest : public PlayFixture {
  protected:
    RenderSystem& render() { return engine.Module<RenderSystem>(); }
};

TEST_F(BallMotionTest, AFlightAdvancesEveryFrameAndTheBallPutHomeIsDrawnThereAtOnce) {
    for (int hz : {90, 120}) {
        SCOPED_TRACE(hz);
        render().drawing = false; // positions only
        Trace::Capture();
        Tap(BallControler::kHome + Vec3{-20, -15, 0});
        ASSERT_FALSE(Trace::Parsed("launch").empty());
        // The flight starts with the first physics step after the launch.
        while (ballObject().transform().position() == BallControler::kHome) engine.Frame(1.0 / hz);
        Vec3 last = BallControler::kHome;
        int frames = 0;
        while (Trace::Parsed("ball_home").empty() && frames < hz * 30) {
            engine.Frame(1.0 / hz);
            ++frames;
            Vec3 at = render().DrawnPosition(ballObject());
            if (!Trace::Parsed("ball_home").empty()) {
                EXPECT_EQ(at, BallControler::kHome) << "frame " << frames;
                break;
            }
            ASSERT_NE(at, last) << "frame " << frames << " drew the ball where the one before did";
            last = at;
        }
        ASSERT_FALSE(Trace::Parsed("ball_home").empty());
        // Home and waiting: drawn still, where it is.
        for (int i = 0; i < 4; ++i) {
            engine.Frame(1.0 / hz);
            EXPECT_EQ(render().DrawnPosition(ballObject()), BallControler::kHome);
        }
        while (!ball().touchAllowed) engine.Step();
    }
}

} // namespace
