// DataContainer: the player data store.
//
// One store for the whole run, created with the first scene and kept across scene changes; every behaviour
// reaches it through `DataContainer::instance`. It holds the player's data, loads its three records when it
// starts and saves a record at once whenever a writer asks. A later copy of the store (the first scene
// loaded again) removes itself at creation and changes nothing.
//
// A fourth record, SAVE3, holds the gallery's chosen background, so the choice survives a restart (1 until
// the player chooses). A fifth, HINTS, remembers which of the first game's hints the player has had. The
// three older records are written exactly as before.
//
// A sixth, PLAYING, is the game in progress (PlayingObject): the game manager keeps it at every round's end,
// and a start that finds a game in it that never reached its end credits that game's score and shells.
//
// A seventh, DAILY, is the player's result in the daily game (DailyObject): only a day's first daily game
// is scored; later ones that day, and a game of a day before the stored one, are practice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "game/core/DailyObject.hpp"
#include "game/core/PlayingObject.hpp"

namespace tp {

class DataContainer : public Behaviour {
  public:
    /// The one store of the running app; empty until the first store is created and once it is gone.
    static Ref<DataContainer> instance;
    /// Passed to the save-file store as the text to return when a file does not exist.
    static const std::string def;

    /// Number (1 to 12) of the background behind the play field; saved in SAVE3 (Save3ValuesChanged), 1 at
    /// the first start.
    std::int32_t selectedBackground = 1;
    /// Loads and credits an unfinished game in memory only, writing nothing (--dump-data). Set before start.
    bool readOnly = false;

    void Awake() override;
    void Start() override;

    /// `count + more`, held at the ends of the 32-bit range: a stored count (a hand-edited save may hold the
    /// largest one) never wraps to a negative number.
    static std::int32_t Added(std::int32_t count, std::int32_t more);

    /// Reads SETTING into the four switches.
    void LoadSetting();
    /// Reads SAVE1 into the power-up, currency and background fields.
    void Load1();
    /// Reads SAVE2 into the scores and games played.
    void Load2();
    /// Writes the four switches to SETTING.
    void SaveSetting();
    /// Writes the SAVE1 fields to SAVE1.
    void Save1ValuesChanged();
    /// Writes the SAVE2 fields to SAVE2.
    void Save2ValuesChanged();
    /// Reads SAVE3 into selectedBackground (1 when there is no valid record).
    void Load3();
    /// Writes selectedBackground to SAVE3.
    void Save3ValuesChanged();
    /// Reads HINTS into AimHintSeen. Without the record (a new player, or a folder from before it) the
    /// player counts as taught once a game has been played, so reads SAVE2 first.
    void LoadHints();
    /// Writes AimHintSeen to HINTS.
    void SaveHints();
    /// Reads DAILY (no result when there is none or it is damaged).
    void LoadDaily();
    /// True when day `day`'s daily game may no longer be scored: that day, or a later one, is stored.
    bool DailyPractice(std::uint32_t day) const { return day == 0 || std::int64_t(day) <= daily_.day; }
    /// Stores `score` as day `day`'s result in DAILY (the link to come), over what it held of that day or an
    /// earlier one; never over a later day's. True when it did. Whether a game may be scored is decided when
    /// it starts (DailyPractice): a game stored when left and again at its end is the same attempt.
    bool SaveDailyResult(std::uint32_t day, std::int32_t score);
    /// Puts the link of the game just stored as day `day`'s result beside it. Nothing when DAILY holds
    /// another day or a link already (the recorder makes the link after the game over).
    void SaveDailyLink(std::uint32_t day, const std::string& link);
    /// The stored daily result: its day (0: none yet), score and link.
    const DailyObject& Daily() const { return daily_; }
    /// Writes the record of the game in progress to PLAYING.
    void SavePlaying(const PlayingObject& game);
    /// Saves SAVE1 and SAVE2 once a game's results are in the store, then `game` (its record as it stands
    /// afterwards) to PLAYING. `shellsBefore` is shellAmount before the results went in: when it changed,
    /// PLAYING first says so, so that a cut between the files neither loses the shells nor adds them twice.
    void SaveGameResults(const PlayingObject& game, std::int32_t shellsBefore);
    /// Credits the game PLAYING holds when it never reached its end: its score as the last one (and the best,
    /// if higher) and the shells SAVE1 does not hold yet. Called when the store starts.
    void CreditUnfinishedGame();

    // While the standard stock is in use these read and write the game's own stock, never the player's.
    std::int32_t FireBallLVL() const { return stock_ ? stock_->fireBallLVL : fireBallLVL; }
    void FireBallLVL(std::int32_t v) { (stock_ ? stock_->fireBallLVL : fireBallLVL) = v; }
    std::int32_t FireBallStar() const { return stock_ ? stock_->fireBallStar : fireBallStar; }
    void FireBallStar(std::int32_t v) { (stock_ ? stock_->fireBallStar : fireBallStar) = v; }
    std::int32_t FireBallAmount() const { return stock_ ? stock_->fireBallAmount : fireBallAmount; }
    void FireBallAmount(std::int32_t v) { (stock_ ? stock_->fireBallAmount : fireBallAmount) = v; }
    std::int32_t AnchorAmount() const { return stock_ ? stock_->anchorAmount : anchorAmount; }
    void AnchorAmount(std::int32_t v) { (stock_ ? stock_->anchorAmount : anchorAmount) = v; }
    /// A daily or challenge game plays from the standard stock (fireball level 1, no stars, fireballs or
    /// anchors, double score off), held apart: what the game wins or spends of it is gone when it stops,
    /// and the saved records keep the player's own values.
    void UseStandardStock(bool on);
    bool StandardStock() const { return stock_.has_value(); }
    std::int32_t ShellAmount() const { return shellAmount; }
    void ShellAmount(std::int32_t v) { shellAmount = v; }
    std::int32_t PearlAmount() const { return pearlAmount; }
    void PearlAmount(std::int32_t v) { pearlAmount = v; }
    /// Numbers of the unlocked backgrounds in the order of unlocking; the gallery appends in place.
    std::vector<std::int32_t>& BackgroundUnlocked() { return backgroundUnlocked; }
    const std::vector<std::int32_t>& BackgroundUnlocked() const { return backgroundUnlocked; }
    void BackgroundUnlocked(std::vector<std::int32_t> v) { backgroundUnlocked = std::move(v); }
    std::int32_t PlayerLastScore() const { return playerLastScore; }
    void PlayerLastScore(std::int32_t v) { playerLastScore = v; }
    std::int32_t PlayerHighScore() const { return playerHighScore; }
    void PlayerHighScore(std::int32_t v) { playerHighScore = v; }
    std::int32_t PlayerPlayedCounter() const { return playerPlayedCounter; }
    void PlayerPlayedCounter(std::int32_t v) { playerPlayedCounter = v; }
    bool Music() const { return music; }
    void Music(bool v) { music = v; }
    bool Sound() const { return sound; }
    void Sound(bool v) { sound = v; }
    bool Vibration() const { return vibration; }
    void Vibration(bool v) { vibration = v; }
    bool ShowAds() const { return showAds; }
    void ShowAds(bool v) { showAds = v; }
    /// The aiming hint has gone with a launch, never to show again; saved in HINTS (SaveHints).
    bool AimHintSeen() const { return aimHintSeen; }
    void AimHintSeen(bool v) { aimHintSeen = v; }
    /// Double score won in the prize draw; not saved, false at every start.
    bool X2Score() const { return x2Score; }
    void X2Score(bool v) { x2Score = v; }

  private:
    struct Stock {
        std::int32_t fireBallLVL = 1, fireBallStar = 0, fireBallAmount = 0, anchorAmount = 0;
    };
    std::optional<Stock> stock_;
    std::int32_t fireBallLVL = 0;
    std::int32_t fireBallStar = 0;
    std::int32_t fireBallAmount = 0;
    std::int32_t anchorAmount = 0;
    std::int32_t shellAmount = 0;
    std::int32_t pearlAmount = 0;
    std::vector<std::int32_t> backgroundUnlocked;
    std::int32_t playerLastScore = 0;
    std::int32_t playerHighScore = 0;
    std::int32_t playerPlayedCounter = 0;
    bool music = true;
    bool sound = true;
    bool vibration = true;
    bool showAds = true;
    bool x2Score = false;
    bool aimHintSeen = false;
    DailyObject daily_;
    /// A later copy that removed itself: it must not start.
    bool duplicate_ = false;
};

} // namespace tp
