// Music in both scenes and the feedback of a button press.
#include "engine/audio/AudioSystem.hpp"
#include "engine/platform/RecordingAndroidBridge.hpp"
#include "game/menus/CheckForSound.hpp"
#include "game/menus/InGameMusic.hpp"
#include "game/scenes/PlayScene.hpp"
#include "tests/game/menus/MenuGame.hpp"

namespace tp::test {
namespace {

TEST(MusicAndFeedbackTest, MusicOffAtTheStartPlaysAndSchedulesNothing) {
    for (int scene : {kMenuSceneIndex, kPlaySceneIndex}) {
        MenuGame g([](DataContainer& d) { d.Music(false); });
        if (scene == kPlaySceneIndex) {
            g.engine->LoadSceneNow(kPlaySceneIndex);
            g.engine->Step();
        }
        auto& music = g.Get<AudioSource>("Music");
        g.engine->Step(2);
        EXPECT_FALSE(music.isPlaying()) << scene;
        g.data().Music(true); // a later change does not start the chain
        g.engine->RunFor(130);
        EXPECT_FALSE(music.isPlaying()) << scene;
    }
}

TEST(MusicAndFeedbackTest, ASongIsFollowedByTheNextAfterItsLength) {
    for (int scene : {kMenuSceneIndex, kPlaySceneIndex}) {
        MenuGame g;
        if (scene == kPlaySceneIndex) {
            g.engine->LoadSceneNow(kPlaySceneIndex);
            g.engine->Step();
        }
        auto& music = g.Get<AudioSource>("Music");
        auto& songs = g.Get<InGameMusic>("Music");
        ASSERT_EQ(songs.music.size(), 4u);
        std::vector<const AudioClip*> played;
        for (int k = 0; k < 6; ++k) {
            ASSERT_TRUE(music.isPlaying()) << scene << " song " << k;
            played.push_back(music.clip.get());
            EXPECT_TRUE(std::find_if(songs.music.begin(), songs.music.end(),
                                     [&](auto& c) { return c.get() == played.back(); }) != songs.music.end());
            float left = music.clip->length() - music.time();
            g.engine->RunFor(left - 0.1);
            EXPECT_EQ(music.clip.get(), played.back()) << "still the same song just before its end";
            g.engine->RunFor(0.15);
            EXPECT_LT(music.time(), 0.1f) << "the next one has begun";
        }
    }
}

TEST(MusicAndFeedbackTest, ASongPlaysToItsLastSampleWhenTheDeviceFallsBehindGameTime) {
    MenuGame g;
    auto& music = g.Get<AudioSource>("Music");
    AudioDevice& device = g.engine->Module<AudioSystem>().device();
    const float length = music.clip->length();
    // The device plays half a second less than the game's time: a slow device's clock, run together.
    g.engine->RunFor(1.0);
    device.SetPaused(true);
    g.engine->RunFor(0.5);
    device.SetPaused(false);
    // 0.2 s after the next song was drawn by game time, the first still plays, 0.3 s before its end.
    g.engine->RunFor(length - music.time() - 0.3);
    EXPECT_NEAR(music.time(), length - 0.3, 0.02);
    bool gap = false;
    for (int f = 0; f < 24; ++f) {
        g.engine->Step();
        gap |= !music.isPlaying();
    }
    EXPECT_FALSE(gap);
    EXPECT_NEAR(music.time(), 0.1, 0.02) << "the next song began as the first ended on the device";
}

TEST(MusicAndFeedbackTest, AButtonPressClicksAndVibratesAsTheSwitchesSay) {
    RecordingAndroidBridge bridge;
    AndroidBridge::Use(&bridge);
    for (bool sound : {true, false}) {
        for (bool vibration : {true, false}) {
            MenuGame g([&](DataContainer& d) {
                d.Sound(sound);
                d.Vibration(vibration);
            });
            auto& click = g.Get<AudioSource>("ButtonSound");
            std::size_t calls = bridge.calls.size();
            g.Open("ProfileButton");
            EXPECT_EQ(click.isPlaying(), sound) << sound << vibration;
            auto texts = bridge.Texts();
            bool vibrated =
                std::count(texts.begin() + long(calls), texts.end(), "CallVoidMethod vibrate 100") == 1;
            EXPECT_EQ(vibrated, vibration) << sound << vibration;
        }
    }
    AndroidBridge::Use(nullptr);
}

TEST(MusicAndFeedbackTest, ASoundCheckedWhileSoundIsOffStaysSilentUntilTheSceneLoads) {
    MenuGame g([](DataContainer& d) { d.Sound(false); });
    GameObject& o = g.engine->activeScene().Create("Chime");
    auto& chime = o.AddComponent<AudioSource>();
    chime.clip = g.Get<AudioSource>("ButtonSound").clip;
    chime.playOnAwake = true;
    o.AddComponent<CheckForSound>();
    g.engine->Step();
    EXPECT_FALSE(chime.isPlaying());
    g.data().Sound(true);
    o.SetActive(false);
    o.SetActive(true);
    g.engine->Step();
    EXPECT_FALSE(chime.isPlaying());
    EXPECT_FALSE(chime.playOnAwake);
}

} // namespace
} // namespace tp::test
