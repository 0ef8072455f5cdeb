// Signal: a list of handlers, called in the order they were connected.
//
//     int id = hub.onSomething.Connect([] { ... });
//     hub.onSomething.Emit();
//     hub.onSomething.Disconnect(id);
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace tp {

/// A list of handlers; connect returns an id for Disconnect. Emitting walks a copy.
template <class... Args>
class Signal {
  public:
    int Connect(std::function<void(Args...)> fn) {
        handlers_.emplace_back(++nextId_, std::move(fn));
        return nextId_;
    }
    void Disconnect(int id) {
        std::erase_if(handlers_, [&](const auto& h) { return h.first == id; });
    }
    void Emit(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy) h.second(args...);
    }
    std::size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

  private:
    std::vector<std::pair<int, std::function<void(Args...)>>> handlers_;
    int nextId_ = 0;
};

} // namespace tp
