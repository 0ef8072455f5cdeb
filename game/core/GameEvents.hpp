// GameEvents: the play scene's event hub.
//
// Six parameterless events couple the play-field behaviours for the round
// cycle. A handler is (object, operation); two handlers are equal when both
// match, so a behaviour unsubscribes with a handler built afresh:
//
//     GameEvents::current->onGeneratBubble += GameEvents::Handler(this,
//     &SpawnerBubble::Current_onGeneratBubble); GameEvents::current->onGeneratBubble -=
//     GameEvents::Handler(this, &SpawnerBubble::Current_onGeneratBubble);
//
// Lists are copy-on-write: a raise walks the list as it was when the raise
// began, so handlers may subscribe or unsubscribe while being called. Handlers
// whose object is gone are skipped.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace tp {

class GameEvents : public Behaviour {
  public:
    struct Handler {
        Ref<Component> target;
        void (Component::*op)() = nullptr;

        Handler() = default;
        template <class T>
        Handler(T* obj, void (T::*m)()) : target(obj), op(static_cast<void (Component::*)()>(m)) {}
        bool operator==(const Handler& o) const { return target == o.target && op == o.op; }
    };

    class Event {
      public:
        explicit Event(const char* name) : name_(name) {}
        void operator+=(const Handler& h);
        /// Removes the most recently added equal handler, if any.
        void operator-=(const Handler& h);
        void Raise() const;
        std::size_t Count() const { return list_ ? list_->size() : 0; }
        const char* name() const { return name_; }

      private:
        const char* name_;
        std::shared_ptr<const std::vector<Handler>> list_;
    };

    static Ref<GameEvents> current;
    /// Told of every raise (the trace listens here); may be empty.
    static std::function<void(const char* event)> onRaise;

    Event onGeneratBubble{"onGeneratBubble"};
    Event onSpawnEnded{"onSpawnEnded"};
    Event onEnableBall{"onEnableBall"};
    Event onButtonEnable{"onButtonEnable"};
    Event onButtonDisable{"onButtonDisable"};
    Event onGameoverActivated{"onGameoverActivated"};

    void Awake() override { current = this; }

    void GeneratBubble() { onGeneratBubble.Raise(); }
    void SpawnEnded() { onSpawnEnded.Raise(); }
    void EnableBall() { onEnableBall.Raise(); }
    void ButtonEnable() { onButtonEnable.Raise(); }
    void ButtonDisable() { onButtonDisable.Raise(); }
    void GameoverActivated() { onGameoverActivated.Raise(); }

    bool Call(std::string_view op) override;
};

} // namespace tp
