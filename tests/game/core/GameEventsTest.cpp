#include "game/core/GameEvents.hpp"

#include "engine/object/Engine.hpp"

#include <gtest/gtest.h>

using namespace tp;

namespace {

struct Listener : Behaviour {
    int heard = 0;
    GameEvents::Event* leaveOn = nullptr;
    void Heard() {
        ++heard;
        if (leaveOn) *leaveOn -= GameEvents::Handler(this, &Listener::Heard);
    }
    void Other() {}
};

struct GameEventsTest : ::testing::Test {
    Engine engine;
    GameEvents& hub = engine.activeScene().Create("GameEvents").AddComponent<GameEvents>();
    Listener& a = engine.activeScene().Create("a").AddComponent<Listener>();
    Listener& b = engine.activeScene().Create("b").AddComponent<Listener>();
};

TEST_F(GameEventsTest, CurrentIsTheMostRecentHubAndNoSubscriberIsHarmless) {
    EXPECT_EQ(GameEvents::current.Get(), &hub);
    hub.GeneratBubble();
    auto& second = engine.activeScene().Create("GameEvents").AddComponent<GameEvents>();
    EXPECT_EQ(GameEvents::current.Get(), &second);
}

TEST_F(GameEventsTest, EqualHandlersAddUpAndOneUnsubscribeRemovesOne) {
    hub.onSpawnEnded += GameEvents::Handler(&a, &Listener::Heard);
    hub.onSpawnEnded += GameEvents::Handler(&a, &Listener::Heard);
    hub.SpawnEnded();
    EXPECT_EQ(a.heard, 2);
    hub.onSpawnEnded -= GameEvents::Handler(&a, &Listener::Heard);
    hub.onSpawnEnded -= GameEvents::Handler(&b, &Listener::Heard); // never subscribed
    hub.onSpawnEnded -= GameEvents::Handler(&a, &Listener::Other); // same object, other operation
    hub.SpawnEnded();
    EXPECT_EQ(a.heard, 3);
    EXPECT_EQ(hub.onSpawnEnded.Count(), 1u);
}

TEST_F(GameEventsTest, AHandlerLeavingDuringARaiseFinishesThatRaiseAndMissesTheNext) {
    a.leaveOn = &hub.onGameoverActivated;
    hub.onGameoverActivated += GameEvents::Handler(&a, &Listener::Heard);
    hub.onGameoverActivated += GameEvents::Handler(&b, &Listener::Heard);
    hub.GameoverActivated();
    hub.GameoverActivated();
    EXPECT_EQ(a.heard, 1);
    EXPECT_EQ(b.heard, 2);
}

TEST_F(GameEventsTest, ADestroyedSubscriberIsNeverCalled) {
    hub.onGeneratBubble += GameEvents::Handler(&a, &Listener::Heard);
    hub.onGeneratBubble += GameEvents::Handler(&b, &Listener::Heard);
    Ref<Listener> aRef = &a;
    Destroy(a.gameObject());
    ASSERT_FALSE(aRef);
    hub.GeneratBubble();
    EXPECT_EQ(b.heard, 1);
}

} // namespace
