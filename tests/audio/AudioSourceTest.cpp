#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/Time.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace tp;

namespace {

std::shared_ptr<const AudioClip> Tone(float seconds) {
    return std::make_shared<AudioClip>(
        AudioClip{.name = "tone",
                  .sampleRate = 44100,
                  .samples = std::vector<float>(std::size_t(seconds * 44100), 0.1f)});
}

// Plays its object's source in its first Update and notes when the sound has ended.
class PlayOnce : public Behaviour {
  public:
    void Update() override {
        auto* src = GetComponent<AudioSource>();
        if (startedAt < 0) {
            src->Play();
            startedAt = Time::time();
        } else if (endedAt < 0 && !src->isPlaying()) {
            endedAt = Time::time();
        }
        if (raiseAt > 0 && Time::time() >= raiseAt && startedAt >= 0) src->pitch = raisedPitch, raiseAt = -1;
    }
    double startedAt = -1, endedAt = -1;
    double raiseAt = -1;
    float raisedPitch = 1;
};

// What the game's sound switches do when an object is shown: clear the flag, or stop the source.
class Silencer : public Behaviour {
  public:
    void OnEnable() override {
        auto* src = GetComponent<AudioSource>();
        if (stop)
            src->Stop();
        else
            src->playOnAwake = false;
    }
    bool stop = false;
};

struct AudioSourceTest : ::testing::Test {
    Engine engine; // headless: a silent device
    AudioDevice& device() { return engine.Module<AudioSystem>().device(); }
};

TEST_F(AudioSourceTest, HeadlessEngineUsesASilentDevice) {
    EXPECT_TRUE(device().silent());
}

TEST_F(AudioSourceTest, SoundLastsItsLengthOverPitchInGameTime) {
    struct Case {
        float pitch;
        double raiseAt; // seconds after the start, or -1
        float raised;
        double expect;
    };
    for (Case c : {Case{1, -1, 1, 0.6}, Case{2, -1, 2, 0.3}, Case{0.5f, -1, 0.5f, 1.2},
                   Case{1, 0.3, 2, 0.45}}) { // half played at 1, the other half at 2
        SCOPED_TRACE(c.pitch);
        GameObject& o = engine.activeScene().Create("src");
        auto& src = o.AddComponent<AudioSource>();
        src.clip = Tone(0.6f);
        src.pitch = c.pitch;
        auto& p = o.AddComponent<PlayOnce>();
        engine.Step(); // Start
        p.raiseAt = c.raiseAt < 0 ? -1 : Time::time() + c.raiseAt;
        p.raisedPitch = c.raised;
        engine.RunFor(2.0);
        ASSERT_GE(p.endedAt, 0);
        EXPECT_NEAR(p.endedAt - p.startedAt, c.expect, 1e-6);
        Destroy(o);
        engine.Step();
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheObjectIsShownAndHidingStopsIt) {
    GameObject& panel = engine.activeScene().Create("panel");
    panel.SetActive(false);
    auto& src = panel.AddComponent<AudioSource>();
    src.clip = Tone(1.0f);
    src.playOnAwake = true;
    engine.Step(3);
    EXPECT_FALSE(src.isPlaying());
    panel.SetActive(true);
    EXPECT_TRUE(src.isPlaying());
    engine.Step(30);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_GT(src.time(), 0.4f);
    panel.SetActive(false);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(device().PlayingCount(), 0);
    panel.SetActive(true);
    engine.Step();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f); // from the start again
}

TEST_F(AudioSourceTest, ABehaviourCanSilenceAPlayWhenShownSourceAsItsObjectIsShown) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        GameObject& o = engine.activeScene().Create("music");
        o.SetActive(false);
        auto& src = o.AddComponent<AudioSource>(); // the source comes first, as on the game's objects
        src.clip = Tone(1.0f);
        src.playOnAwake = true;
        o.AddComponent<Silencer>().stop = stop;
        o.SetActive(true);
        engine.Step(5);
        EXPECT_FALSE(src.isPlaying());
        EXPECT_EQ(device().PlayingCount(), 0);
        src.Play(); // an explicit Play still works
        EXPECT_TRUE(src.isPlaying());
        Destroy(o);
        engine.Step();
        EXPECT_EQ(device().PlayingCount(), 0); // destroyed with its object
    }
}

TEST_F(AudioSourceTest, PlayRestartsStopEndsAndInactiveSourcesStaySilent) {
    GameObject& o = engine.activeScene().Create("ball");
    auto& src = o.AddComponent<AudioSource>();
    src.clip = Tone(0.5f);
    src.Play();
    engine.Step(20);
    src.Play(); // from the start, on one voice
    engine.Step();
    EXPECT_EQ(device().PlayingCount(), 1);
    EXPECT_LT(src.time(), 0.02f);
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    src.clip = nullptr;
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    src.clip = Tone(0.5f);
    o.SetActive(false);
    src.Play();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(device().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, TheEnginesPauseHoldsTheSoundWithoutLettingGoOfAnAdvertisementsPause) {
    GameObject& o = engine.activeScene().Create("music");
    auto& src = o.AddComponent<AudioSource>();
    src.clip = Tone(2.0f);
    src.Play();
    engine.Step(10);
    engine.SetPaused(true);
    engine.Step();
    EXPECT_TRUE(device().silenced());
    engine.SetPaused(false);
    engine.Step();
    EXPECT_FALSE(device().silenced());
    // An advertisement shown over the pause panel: the game resuming under it does not bring the sound back.
    engine.SetPaused(true);
    engine.Step();
    device().SetPaused(true);
    engine.SetPaused(false);
    engine.Step();
    EXPECT_TRUE(device().silenced());
    EXPECT_TRUE(device().paused());
    device().SetPaused(false);
    EXPECT_FALSE(device().silenced());
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(AudioSourceTest, AQueuedClipFollowsOnTheSameSourceFromTheSampleTheLastEnds) {
    GameObject& o = engine.activeScene().Create("music");
    auto& src = o.AddComponent<AudioSource>();
    auto first = Tone(0.5f), second = Tone(0.4f);
    src.Queue(first); // nothing playing: plays now
    engine.Step();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.clip, first);
    src.Queue(second);
    EXPECT_EQ(src.clip, first) << "the first plays on to its end";
    bool gap = false;
    double t = 0;
    while (src.clip == first && t < 1) {
        engine.Step();
        t += 1.0 / 60;
        gap |= !src.isPlaying();
    }
    EXPECT_FALSE(gap);
    ASSERT_EQ(src.clip, second);
    EXPECT_LT(src.time(), 1.0f / 60 + 1e-4f) << "begun where the first ended";
    engine.RunFor(0.45);
    EXPECT_FALSE(src.isPlaying());
    // Play starts afresh and forgets a queued clip.
    src.Play();
    src.Queue(first);
    src.Play();
    engine.RunFor(0.45);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
    GameObject& o = engine.activeScene().Create("loop");
    auto& src = o.AddComponent<AudioSource>();
    src.clip = Tone(0.2f);
    src.loop = true;
    src.Play();
    engine.RunFor(1.0);
    EXPECT_TRUE(src.isPlaying());
    src.loop = false;
    engine.RunFor(0.3);
    EXPECT_FALSE(src.isPlaying());
}

} // namespace
