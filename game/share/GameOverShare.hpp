// GameOverShare: a game-over panel's Share button.
//
// The button shows once the panel's tally has ended, when the game recorder holds this game's recording
// (GameRecorder::LastPayload()). A press hands that payload to the platform with a title naming the score
// (Share::Bytes). A short note on the panel then says for a few seconds what became of it: at once on the
// desktop, where the link goes to the clipboard (or, without one, only to stdout); in a browser once the
// page's share has finished (Share::Finished), while the panel is still there: the note never covers the
// game's band and goes with the panel.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/platform/Share.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/flow/GameOverHandeler.hpp"

#include <string>

namespace tp {

class GameOverShare : public Behaviour {
  public:
    // Set with the scene.
    Ref<GameOverHandeler> tally;
    Ref<GameObject> button;        ///< hidden until the tally has ended
    Ref<Text> note;                ///< on a hidden object until there is something to say
    std::string title;             ///< what the link is shared with; "{score}" is the score
    std::string copiedNote;        ///< the link is on the clipboard
    std::string printedNote;       ///< no clipboard: the link is only on stdout
    std::string sharedNote;        ///< a share sheet took the link
    std::string sharedPictureNote; ///< ... with a picture of the screen
    /// The same, natively, when links have no site (a build without one, no --site): only the game's part
    std::string copiedNoSiteNote;
    std::string printedNoSiteNote;
    float noteSeconds = 3;

    void Update() override;
    /// The button's press: shares the game the panel ends.
    void Press();

  private:
    bool Shareable() const;
    /// The note for a share's outcome (`byPage`: the page made the link, with its address); empty for one
    /// that says nothing.
    std::string NoteFor(Share::Outcome outcome, bool byPage) const;
    Routine ShowNote(std::string text);
};

} // namespace tp
