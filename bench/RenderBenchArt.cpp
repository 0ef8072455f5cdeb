#include "game/assets/Art.hpp"

void RegisterBenchArt() {
    tp::Art::Register();
}
