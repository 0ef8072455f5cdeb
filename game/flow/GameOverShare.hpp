// GameOverShare: a game-over panel's Share button.
//
// The button shows once the panel's tally has ended, when the game recorder holds this game's recording
// (GameRecorder::LastPayload()). A press hands that payload to the platform with a title naming the score
// (Share::Bytes). The page in a browser tells the player itself what became of it; on the desktop, where
// the link goes to the clipboard (or, without one, only to stdout), a short note on the panel says so for
// a few seconds.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/flow/GameOverHandeler.hpp"

#include <string>

namespace tp {

class GameOverShare : public Behaviour {
  public:
    // Set with the scene.
    Ref<GameOverHandeler> tally;
    Ref<GameObject> button;  ///< hidden until the tally has ended
    Ref<Text> note;          ///< on a hidden object until there is something to say
    std::string title;       ///< what the link is shared with; "{score}" is the score
    std::string copiedNote;  ///< the link is on the clipboard
    std::string printedNote; ///< no clipboard: the link is only on stdout
    /// The same, natively, when links have no site (a build without one, no --site): only the game's part
    std::string copiedNoSiteNote;
    std::string printedNoSiteNote;
    float noteSeconds = 3;

    void Update() override;
    /// The button's press: shares the game the panel ends.
    void Press();

  private:
    bool Shareable() const;
    Routine ShowNote(std::string text);
};

} // namespace tp
