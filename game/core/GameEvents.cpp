#include "game/core/GameEvents.hpp"

#include <algorithm>

namespace tp {

Ref<GameEvents> GameEvents::current;
std::function<void(const char*)> GameEvents::onRaise;

void GameEvents::Event::operator+=(const Handler& h) {
    auto next =
        list_ ? std::make_shared<std::vector<Handler>>(*list_) : std::make_shared<std::vector<Handler>>();
    next->push_back(h);
    list_ = std::move(next);
}

void GameEvents::Event::operator-=(const Handler& h) {
    if (!list_) return;
    auto it = std::find(list_->rbegin(), list_->rend(), h);
    if (it == list_->rend()) return;
    auto next = std::make_shared<std::vector<Handler>>(*list_);
    next->erase(next->begin() + (list_->rend() - it - 1));
    list_ = std::move(next);
}

void GameEvents::Event::Raise() const {
    if (onRaise) onRaise(name_);
    if (!list_ || list_->empty()) return;
    auto snapshot = list_; // the list as it is now, whatever handlers change
    for (const Handler& h : *snapshot)
        if (Component* c = h.target.Get()) (c->*h.op)();
}

bool GameEvents::Call(std::string_view op) {
    if (op == "GeneratBubble") return GeneratBubble(), true;
    if (op == "SpawnEnded") return SpawnEnded(), true;
    if (op == "EnableBall") return EnableBall(), true;
    if (op == "ButtonEnable") return ButtonEnable(), true;
    if (op == "ButtonDisable") return ButtonDisable(), true;
    if (op == "GameoverActivated") return GameoverActivated(), true;
    return false;
}

} // namespace tp
