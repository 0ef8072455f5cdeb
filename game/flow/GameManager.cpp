#include "game/flow/GameManager.hpp"

#include "game/core/Trace.hpp"

namespace tp {

void GameManager::Score(int value) {
    score = value;
    Trace::Event("score", {{"score", score}});
}

void GameManager::Shell(int value) {
    shell = value;
    Trace::Event("shell", {{"shell", shell}});
}

} // namespace tp
