#include "engine/input/Input.hpp"

#include "engine/input/AppLifecycle.hpp"

#include <algorithm>

namespace tp {

const char* ToString(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Canceled:
        return "cancelled";
    }
    return "?";
}

void Input::OnInput() {
    // Touches that ended last frame are gone now.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    std::vector<Vec2> before;
    for (auto& t : touches_) {
        before.push_back(t.position);
        t.phase = TouchPhase::Stationary;
    }
    std::vector<int> locked; // fingers whose phase already changed this frame
    std::deque<Event> later;
    auto find = [&](int f) {
        return std::find_if(touches_.begin(), touches_.end(),
                            [&](const Touch& t) { return t.fingerId == f; });
    };
    std::vector<Kind> requests; // the system's, handed on once the touches are read
    for (const Event& e : queue_) {
        if (e.kind == Kind::Back || e.kind == Kind::Hidden) {
            requests.push_back(e.kind);
            continue;
        }
        bool isLocked = std::find(locked.begin(), locked.end(), e.finger) != locked.end();
        bool deferred =
            std::any_of(later.begin(), later.end(), [&](const Event& l) { return l.finger == e.finger; });
        if (deferred) {
            later.push_back(e);
            continue;
        }
        auto it = find(e.finger);
        switch (e.kind) {
        case Kind::Down:
            if (isLocked || it != touches_.end()) {
                later.push_back(e);
                break;
            }
            touches_.push_back({e.finger, e.position, {}, TouchPhase::Began});
            before.push_back(e.position);
            locked.push_back(e.finger);
            break;
        case Kind::Move:
            if (it == touches_.end()) break; // a move without a finger down: nothing to move
            if (isLocked && it->phase != TouchPhase::Began) {
                later.push_back(e);
                break;
            }
            if (it->phase != TouchPhase::Began && !(e.position == it->position))
                it->phase = TouchPhase::Moved;
            it->position = e.position;
            break;
        case Kind::Back:
        case Kind::Hidden:
            break; // taken out above
        case Kind::Up:
        case Kind::Cancel:
            if (it == touches_.end()) break;
            if (isLocked) {
                later.push_back(e);
                break;
            }
            it->phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            it->position = e.position;
            locked.push_back(e.finger);
            break;
        }
    }
    queue_ = std::move(later);
    for (std::size_t i = 0; i < touches_.size(); ++i)
        touches_[i].deltaPosition = touches_[i].position - before[i];
    if (requests.empty()) return;
    AppLifecycle& app = engine_.Module<AppLifecycle>();
    for (Kind k : requests) k == Kind::Back ? app.Back() : app.Hidden();
}

Input& Input::Get() {
    return Engine::Current().Module<Input>();
}
int Input::touchCount() {
    return int(Get().touches().size());
}
Touch Input::GetTouch(int index) {
    auto& t = Get().touches();
    return index >= 0 && index < int(t.size()) ? t[std::size_t(index)] : Touch{};
}

} // namespace tp
