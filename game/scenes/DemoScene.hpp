// DemoScene: a small scene that shows the engine's pieces working together
// (sprites, a trail, a pulsing animation, interface text, a button, a radial
// fill) until the game's own scenes are built.
#pragma once

namespace tp {

/// Registers the demo at build index 0, only if no scene is registered there.
/// It draws the game's art: call Art::Register() first.
void RegisterDemoScene();

} // namespace tp
