// AdCardSystem: the engine module that runs the advertisement network each frame.
//
// Created by the network on its first use in an engine. Late in every frame (after the routines, before
// the interface is drawn) it calls the network's Tick: the simulated network delivers its due events and
// refreshes the shown card, the page's network takes the page's events.
#pragma once

#include "engine/object/Engine.hpp"

namespace tp {

class AdCardSystem : public Module {
  public:
    explicit AdCardSystem(Engine& engine) : engine_(engine) {}
    int Order() const override { return 5; }
    void OnLateFrame(float seconds) override;

  private:
    Engine& engine_;
};

} // namespace tp
