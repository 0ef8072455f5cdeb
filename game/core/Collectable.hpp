// Collectable: a pickup still on its way to its counter (a shell flying to the shell counter).
//
// When the game ends, or the program leaves it, the game manager lands every one at once so that the
// results it stores count them. It finds them by this alone: the game's flow needs nothing of the field
// that releases them.
#pragma once

namespace tp {

class Collectable {
  public:
    /// Counts the pickup now, as if it had reached its counter (once), and removes it.
    virtual void Collect() = 0;

  protected:
    ~Collectable() = default;
};

} // namespace tp
