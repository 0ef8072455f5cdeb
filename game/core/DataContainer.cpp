#include "game/core/DataContainer.hpp"

#include <algorithm>
#include <limits>

#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "game/core/HintsObject.hpp"
#include "game/core/SaveObject1.hpp"
#include "game/core/SaveObject2.hpp"
#include "game/core/SaveObject3.hpp"
#include "game/core/SettingObject.hpp"
#include "game/core/Trace.hpp"

namespace tp {
namespace {

// The record saved under R's identifier, or nullopt when there is none or it is not a record of type R: both
// give the record's first-run values. The store also uses the check to keep a damaged file before a save
// replaces it, and to load the last good copy instead.
template <class R>
bool IsRecord(std::string_view text, std::string& why) {
    return text == DataContainer::def || R::FromJson(text, why).has_value();
}

template <class R>
std::optional<R> LoadRecord() {
    const std::string text = SaveFileStore::Shared().Load(R::kIdentifier, DataContainer::def, &IsRecord<R>);
    if (text == DataContainer::def) return std::nullopt;
    std::string error;
    return R::FromJson(text, error);
}

// A count read from a file is never taken below zero: a hand-edited or foreign file must not leave the
// player in debt that no purchase check expects.
std::int32_t Count(std::int32_t v) {
    return std::max<std::int32_t>(v, 0);
}

template <class R>
void SaveRecord(const R& record) {
    SaveFileStore::Shared().Save(R::kIdentifier, record.ToJson());
    Trace::Event("save_written", {{"id", R::kIdentifier}});
}

} // namespace

Ref<DataContainer> DataContainer::instance;

std::int32_t DataContainer::Added(std::int32_t count, std::int32_t more) {
    const std::int64_t sum = std::int64_t(count) + more;
    return std::int32_t(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}
const std::string DataContainer::def = "def";

void DataContainer::Awake() {
    if (instance) {
        duplicate_ = true;
        Destroy(gameObject());
        return;
    }
    DontDestroyOnLoad(gameObject());
    instance = this;
    backgroundUnlocked = {};
}

void DataContainer::Start() {
    if (duplicate_) return;
    x2Score = false;
    selectedBackground = 1;
    LoadSetting();
    Load1();
    Load2();
    Load3();
    LoadHints();
    LoadDaily();
    CreditUnfinishedGame();
}

void DataContainer::LoadSetting() {
    if (auto r = LoadRecord<SettingObject>()) {
        music = r->music;
        sound = r->sound;
        vibration = r->vibration;
        showAds = r->showAds;
    } else {
        music = sound = vibration = showAds = true;
    }
}

void DataContainer::Load1() {
    if (auto r = LoadRecord<SaveObject1>()) {
        // Brought into range: the fireball has levels 1 to 3 and 0 to 4 stars towards the next; there are
        // twelve backgrounds.
        fireBallLVL = std::clamp<std::int32_t>(r->fireBallLVL, 1, 3);
        fireBallStar = std::clamp<std::int32_t>(r->fireBallStar, 0, 4);
        fireBallAmount = Count(r->fireBallAmount);
        anchorAmount = Count(r->anchorAmount);
        shellAmount = Count(r->shellAmount);
        pearlAmount = Count(r->pearlAmount);
        std::erase_if(r->backgroundUnlocked, [](std::int32_t b) { return b < 1 || b > 12; });
        backgroundUnlocked = std::move(r->backgroundUnlocked);
    } else {
        pearlAmount = 0;
        fireBallLVL = 1;
        fireBallStar = 0;
        fireBallAmount = 0;
        anchorAmount = 0;
        shellAmount = 0;
        // Appended, not replaced: each load without a file adds another 1 (readers treat [1, 1] like [1]).
        backgroundUnlocked.push_back(1);
    }
}

void DataContainer::Load2() {
    if (auto r = LoadRecord<SaveObject2>()) {
        playerLastScore = Count(r->playerLastScore);
        playerHighScore = Count(r->playerHighScore);
        playerPlayedCounter = Count(r->playerPlayedCounter);
    } else {
        playerLastScore = playerHighScore = playerPlayedCounter = 0;
    }
}

void DataContainer::SaveSetting() {
    SettingObject r;
    r.music = music;
    r.sound = sound;
    r.vibration = vibration;
    r.showAds = showAds;
    SaveRecord(r);
}

void DataContainer::Save1ValuesChanged() {
    SaveObject1 r;
    r.fireBallLVL = fireBallLVL;
    r.fireBallStar = fireBallStar;
    r.fireBallAmount = fireBallAmount;
    r.anchorAmount = anchorAmount;
    r.shellAmount = shellAmount;
    r.pearlAmount = pearlAmount;
    r.backgroundUnlocked = backgroundUnlocked;
    SaveRecord(r);
}

void DataContainer::Save2ValuesChanged() {
    SaveObject2 r;
    r.playerLastScore = playerLastScore;
    r.playerHighScore = playerHighScore;
    r.playerPlayedCounter = playerPlayedCounter;
    SaveRecord(r);
}

void DataContainer::Load3() {
    auto r = LoadRecord<SaveObject3>();
    selectedBackground = r ? r->selectedBackground : 1;
}

void DataContainer::Save3ValuesChanged() {
    SaveObject3 r;
    r.selectedBackground = selectedBackground;
    SaveRecord(r);
}

void DataContainer::LoadHints() {
    // Most folders have no such record yet, and that is no news: the log's line for a missing file is
    // left to the records the game has always had.
    std::string bytes, error;
    std::optional<HintsObject> r;
    if (SaveFileStore::Shared().ReadBytes(HintsObject::kIdentifier, bytes, error) !=
        FileOps::ReadStatus::Missing)
        r = LoadRecord<HintsObject>();
    aimHintSeen = r ? r->aimHintSeen : playerPlayedCounter > 0;
}

void DataContainer::SaveHints() {
    HintsObject r;
    r.aimHintSeen = aimHintSeen;
    SaveRecord(r);
}

void DataContainer::LoadDaily() {
    // A player who never played a daily game has no record: no news for the log.
    std::string bytes, error;
    std::optional<DailyObject> r;
    if (SaveFileStore::Shared().ReadBytes(DailyObject::kIdentifier, bytes, error) !=
        FileOps::ReadStatus::Missing)
        r = LoadRecord<DailyObject>();
    daily_ = r ? *r : DailyObject{};
}

bool DataContainer::SaveDailyResult(std::uint32_t day, std::int32_t score) {
    // Never over a later day's result (a clock set back): that would take the player's record back.
    if (readOnly || day == 0 || day > std::uint32_t(DailyObject::kLastDay) || std::int64_t(day) < daily_.day)
        return false;
    daily_ = {std::int32_t(day), Count(score), ""};
    SaveRecord(daily_);
    return true;
}

void DataContainer::SaveDailyLink(std::uint32_t day, const std::string& link) {
    if (readOnly || day == 0 || daily_.day != std::int64_t(day) || !daily_.link.empty() || link.empty() ||
        link.size() > DailyObject::kLinkLimit)
        return;
    daily_.link = link;
    SaveRecord(daily_);
}

void DataContainer::SavePlaying(const PlayingObject& game) {
    if (readOnly) return;
    SaveFileStore::Shared().Save(PlayingObject::kIdentifier, game.ToJson());
    // Not a save_written: the game's results are still the two saves they always were.
    Trace::Event("game_kept", {{"score", game.score}, {"shell", game.shell}, {"ended", game.ended}});
}

void DataContainer::SaveGameResults(const PlayingObject& game, std::int32_t shellsBefore) {
    if (readOnly) return;
    // Each file is replaced whole, but one after the other: a cut right after SAVE1 must not leave a PLAYING
    // that still owes the shells SAVE1 now holds, nor one that says they are in while SAVE1 is not written.
    if (shellAmount != shellsBefore) {
        PlayingObject moving = game;
        moving.crediting = true;
        moving.shellsBefore = shellsBefore;
        moving.shellsAfter = shellAmount;
        SavePlaying(moving);
    }
    Save1ValuesChanged();
    Save2ValuesChanged();
    SavePlaying(game);
}

void DataContainer::CreditUnfinishedGame() {
    // No game was ever kept (a first start, a player who has not finished a round yet): nothing to warn of.
    std::string bytes, why;
    if (SaveFileStore::Shared().ReadBytes(PlayingObject::kIdentifier, bytes, why) ==
        FileOps::ReadStatus::Missing)
        return;
    auto r = LoadRecord<PlayingObject>();
    if (!r || !r->Owed()) return;
    const std::int32_t before = shellAmount;
    if (r->crediting) {
        // SAVE1 still at the count the credit started from: its write never landed.
        if (shellAmount == r->shellsBefore) shellAmount = r->shellsAfter;
    } else {
        shellAmount = Added(shellAmount, r->shell - r->credited);
    }
    playerLastScore = r->score;
    if (r->score > playerHighScore) playerHighScore = r->score;
    Trace::Event("game_credited", {{"score", r->score}, {"shell", shellAmount - before}});
    PlayingObject done = *r;
    done.credited = done.shell;
    done.ended = true;
    done.crediting = false;
    done.shellsBefore = done.shellsAfter = 0;
    SaveGameResults(done, before);
}

void DataContainer::UseStandardStock(bool on) {
    if (on) {
        stock_ = Stock{};
        x2Score = false;
    } else {
        stock_.reset();
    }
}

} // namespace tp
