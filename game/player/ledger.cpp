/*
 * Moves the player's values along one path: Read() fetches the current values, a copy of them is
 * changed by helpers that touch nothing else, and Commit() stores the differences and then updates
 * the player and the screens. A spin runs through StartSpin(), then CreditLine() and
 * CreditScatter() as the wins are shown, then EndSpin(), which credits whatever was not shown. A
 * spin cut short is found again through StoredRecord() and goes to Settle() or SetRecordAside().
 * OpenMachine() has to come first, because the free spins, the round and the spin record are
 * stored under the machine's name.
 */
#include "game/player/ledger.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/services/log.h"
#include "game/common/instance.h"
#include "game/core/slot_controller.h"
#include "game/player/slot_player.h"

namespace Sorvo {

namespace {

// In percent of a level: 50 winning lines, one scatter win or 200 spins without a win fill a level
// that starts at 0.
constexpr float kLinePercent = 2, kScatterPercent = 100, kNoWinPercent = 0.5f;

// The last guard of a balance: 64 bits do not run out in play, but a credit that would pass the
// top is logged rather than wrapped.
int64_t AddCoins(int64_t balance, int64_t coins) {
    constexpr int64_t kTop = std::numeric_limits<int64_t>::max();
    // Compared by subtraction, since balance + coins could itself overflow: with the balance 10
    // below the top, a credit of 20 is caught here.
    if (coins > 0 && balance > kTop - coins) {
        eng::LogError("balance " + std::to_string(balance) + " cannot take " +
                      std::to_string(coins) + " more coins; it stays at the top");
        return kTop;
    }
    // A negative amount stops at an empty balance: 30 - 50 gives 0.
    return std::max<int64_t>(0, balance + coins);
}

// The sum is made in 64 bits and clamped before it is narrowed, so it cannot wrap to a negative
// count.
int AddSpins(int spins, int64_t more) {
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(spins) + more, 0,
                                                std::numeric_limits<int>::max()));
}

// A key's value when it is what the key may hold; otherwise it is logged, kept under the key +
// "_corrupt" for whoever wants to look, and `def` stands in for it.
template <class T>
T Checked(const std::string& key, T def, bool (*valid)(const eng::SettingValue&, T*),
          const char* expected) {
    eng::SettingsStore& store = eng::Settings();
    const std::optional<eng::SettingValue> value = store.Get(key);
    // A missing key is an ordinary case: it gives the default without a log line.
    if (!value) return def;
    T out{};
    if (valid(*value, &out)) return out;
    const std::string text = eng::SettingText(*value);
    eng::LogError("settings key '" + key + "' holds '" + text + "', not " + expected +
                  "; kept under '" + key + "_corrupt'");
    // The copy and the deletion go in one change, so the bad text is not lost between them. With
    // the key gone, later reads take the default quietly instead of logging again.
    store.Apply(eng::SettingsChange().SetString(key + "_corrupt", text).Delete(key));
    return def;
}

bool Count(const eng::SettingValue& v, int64_t* out) {
    // Only a stored integer counts; text or a float is refused even if it looks like a whole
    // number.
    const auto* i = std::get_if<int64_t>(&v);
    if (!i || *i < 0) return false;
    *out = *i;
    return true;
}

bool SmallCount(const eng::SettingValue& v, int* out) {
    int64_t wide = 0;
    // The range is checked while the value is still 64 bits wide, because narrowing first could
    // turn a huge count into a plausible one.
    if (!Count(v, &wide) || wide > std::numeric_limits<int>::max()) return false;
    *out = static_cast<int>(wide);
    return true;
}

// A stored integer is accepted too, so 50 reads as 50.0.
bool Percent(const eng::SettingValue& v, float* out) {
    float p = 0;
    if (const auto* f = std::get_if<float>(&v))
        p = *f;
    else if (const auto* i = std::get_if<int64_t>(&v))
        p = static_cast<float>(*i);
    else
        return false;
    // A NaN is not below 0 by comparison, so it needs the finite test.
    if (!std::isfinite(p) || p < 0) return false;
    *out = p;
    return true;
}

int LevelUpReward() {
    return WithInstance<SlotController>([](SlotController& sc) { return sc.levelUpReward; }, 0);
}

}  // namespace

// These names are what saved games are found by: with a changed prefix, the counts stored under
// the old one would no longer be read.
std::string FreeSpinsKey(const std::string& machine) {
    return "sv_slot_free_spins_" + machine;
}

std::string RoundSpinsKey(const std::string& machine) {
    return "sv_slot_round_spins_" + machine;
}

std::string RoundTotalKey(const std::string& machine) {
    return "sv_slot_round_total_" + machine;
}

bool Ledger::Saving() const {
    return player_.saveData;
}

Ledger::Values Ledger::Read() {
    Values v{player_.coins,         player_.freeSpins, player_.level, player_.levelProgress,
             player_.pendingReward, roundSpins_,       roundTotal_};
    // While nothing is saved, the player's fields and the ledger's own round counters are the only
    // copy.
    if (!Saving()) return v;
    eng::SettingsStore& store = eng::Settings();
    const std::string& coinsKey = player_.saveCoinsKey;
    // A new player's balance is stored at its first read.
    if (!store.HasKey(coinsKey)) store.SetInt(coinsKey, player_.defCoinsCount);
    v.coins = Checked<int64_t>(coinsKey, player_.defCoinsCount, Count, "a balance of 0 or more");
    v.level = Checked<int>(player_.saveLevelKey, 0, SmallCount, "a level of 0 or more");
    v.progress = Checked<float>(player_.saveLevelProgressKey, 0, Percent,
                                "a finite progress of 0 % or more");
    v.reward = Checked<int64_t>(kLevelRewardKey, 0, Count, "a reward of 0 or more");
    // In the lobby there are no per-machine keys to read, so these three keep the values from
    // memory.
    if (!machine_.empty()) {
        v.freeSpins = Checked<int>(FreeSpinsKey(machine_), 0, SmallCount, "0 or more free spins");
        v.roundSpins = Checked<int>(RoundSpinsKey(machine_), 0, SmallCount, "0 or more spins");
        v.roundTotal = Checked<int64_t>(RoundTotalKey(machine_), 0, Count, "0 or more coins");
    }
    // The checked values also go back into the ledger and the player, so a default that replaced a
    // bad value shows there too. The screens are not told here; that is left to the caller.
    roundSpins_ = v.roundSpins;
    roundTotal_ = v.roundTotal;
    player_.coins = v.coins;
    player_.level = v.level;
    player_.levelProgress = v.progress;
    player_.pendingReward = v.reward;
    player_.freeSpins = v.freeSpins;
    return v;
}

void Ledger::OpenMachine(const std::string& machine, const FreeSpinRound& round) {
    machine_ = machine;
    round_ = round;
    // Forgets the running spin in memory without crediting it. A record it left in the store stays
    // there for StoredRecord().
    spin_.reset();
    // Cleared before Read(), which leaves the round's values as they are when the machine name is
    // empty.
    roundSpins_ = 0;
    roundTotal_ = 0;
    if (!Saving()) return;
    Read();
    player_.RefReshGui(false, false, false, true);
}

void Ledger::AddProgress(Values& v, float percent, std::vector<LevelUp>& levelUps) const {
    v.progress += percent;
    // A call raises the level at most once: 98 + 2 gives a new level at 0 %, and so does 40 + 100.
    if (v.progress < 100) return;
    v.level = v.level < std::numeric_limits<int>::max() ? v.level + 1 : v.level;
    v.progress = 0;  // whatever the excess above 100 was
    const int reward = LevelUpReward();
    // The level rises even without a reward; only the pending coins and the offer are skipped.
    if (reward >= 1) {
        v.reward = AddCoins(v.reward, reward);
        // Collected rather than offered at once, so that the player hears of a reward only after
        // Commit() has stored it.
        levelUps.push_back({v.level, reward});
    }
}

void Ledger::AddLine(Values& v, const LineWinRecord& win, int64_t multiplier, bool roundSpin,
                     std::vector<LevelUp>& levelUps) const {
    // Widened before multiplying, so a large win does not overflow an int. A win of 50 at
    // multiplier 3 adds 150 to the balance, and on a round spin 150 to the round's total as well;
    // the line's free spins are not multiplied.
    const int64_t coins = static_cast<int64_t>(win.coins) * multiplier;
    v.coins = AddCoins(v.coins, coins);
    if (roundSpin) v.roundTotal = AddCoins(v.roundTotal, coins);
    v.freeSpins = AddSpins(v.freeSpins, win.freeSpins);
    AddProgress(v, kLinePercent, levelUps);
}

void Ledger::AddScatter(Values& v, const SpinResult& outcome, bool roundSpin,
                        std::vector<LevelUp>& levelUps) const {
    // The scatter pay is added as it stands, without the pay multiplier that lines get. Coins may
    // come without a scatter win, but the progress needs one.
    v.coins = AddCoins(v.coins, outcome.scatterCoins);
    if (roundSpin) v.roundTotal = AddCoins(v.roundTotal, outcome.scatterCoins);
    if (outcome.scatterWin) AddProgress(v, kScatterPercent, levelUps);
}

void Ledger::KeepRecord(eng::SettingsChange& change) const {
    // The record becomes text at this point, so callers must set its credited marks before
    // calling.
    if (spin_ && !machine_.empty())
        change.SetString(PendingSpinKey(machine_), spin_->record.ToText());
}

void Ledger::Commit(const Values& before, const Values& after, eng::SettingsChange extra,
                    const std::vector<LevelUp>& levelUps) {
    if (Saving()) {
        eng::SettingsChange change;
        if (after.coins != before.coins) change.SetInt(player_.saveCoinsKey, after.coins);
        if (after.level != before.level) change.SetInt(player_.saveLevelKey, after.level);
        if (after.progress != before.progress)
            change.SetFloat(player_.saveLevelProgressKey, after.progress);
        // Counts that are usually 0 are kept only while they are not.
        auto count = [&](const std::string& key, int64_t was, int64_t now) {
            // Leaving equal values out keeps the change small, and empty when nothing moved.
            // Deleting a key at 0 loses nothing, as Read() takes 0 for a missing count.
            if (now == was) return;
            if (now > 0)
                change.SetInt(key, now);
            else
                change.Delete(key);
        };
        count(kLevelRewardKey, before.reward, after.reward);
        if (!machine_.empty()) {
            count(FreeSpinsKey(machine_), before.freeSpins, after.freeSpins);
            count(RoundSpinsKey(machine_), before.roundSpins, after.roundSpins);
            count(RoundTotalKey(machine_), before.roundTotal, after.roundTotal);
        }
        // Whatever the caller adds, such as a spin record or a flag, lands together with the
        // values it belongs to.
        change.Append(extra);
        if (!change.Empty()) eng::Settings().Apply(change);
    }
    // The fields follow the store, and the offers and the refresh follow the fields, so the
    // screens find the new values in the player.
    player_.coins = after.coins;
    player_.level = after.level;
    player_.levelProgress = after.progress;
    player_.pendingReward = after.reward;
    player_.freeSpins = after.freeSpins;
    roundSpins_ = after.roundSpins;
    roundTotal_ = after.roundTotal;
    for (const LevelUp& up : levelUps) player_.OfferReward(up.reward, up.level);
    player_.RefReshGui(after.level != before.level || after.progress != before.progress,
                       after.coins != before.coins, false, after.freeSpins != before.freeSpins);
}

bool Ledger::StartSpin(PendingSpin record, const SpinResult& outcome) {
    const Values before = Read();
    Values after = before;
    // The caller's marks are not relied on: a new spin has credited nothing, and the branches
    // below decide how it is paid for.
    record.creditedLines = 0;
    record.scatterCredited = false;
    record.roundSpin = false;
    record.freeSpin = false;
    if (before.roundSpins > 0) {
        --after.roundSpins;
        record.roundSpin = true;
        record.bet = 0;
    } else if (before.freeSpins > 0) {
        --after.freeSpins;
        record.freeSpin = true;
        record.bet = 0;
    } else {
        // Refused before spin_ or the store is touched by the spin: with 100 coins a bet of 150
        // returns false, while a bet of 100 is taken and leaves 0.
        if (record.bet < 0 || before.coins < record.bet) return false;
        after.coins -= record.bet;
    }
    // Replaces any spin still held, so the one before must have gone through EndSpin() or its
    // uncredited wins are dropped from memory.
    spin_ = Spin{std::move(record), outcome};
    spin_->outcome.freeSpinUsed = spin_->record.freeSpin || spin_->record.roundSpin;
    // The record's bet may be wider than the outcome's int, hence the cap before the cast.
    spin_->outcome.bet =
        static_cast<int>(std::min<int64_t>(spin_->record.bet, std::numeric_limits<int>::max()));
    eng::SettingsChange change;
    // A spin that wins nothing owes only its progress, which its end writes.
    if (outcome.AnyWin()) KeepRecord(change);
    Commit(before, after, std::move(change));
    return true;
}

bool Ledger::CreditLine() {
    if (!spin_) return false;
    PendingSpin& record = spin_->record;
    const auto& wins = spin_->outcome.lineWins;
    // creditedLines is both the number of lines paid and the index of the next one, so equal to
    // the size means done.
    if (record.creditedLines >= static_cast<int>(wins.size())) return false;
    const Values before = Read();
    Values after = before;
    std::vector<LevelUp> levelUps;
    AddLine(after, wins[static_cast<size_t>(record.creditedLines)], spin_->outcome.payMultiplier,
            record.roundSpin, levelUps);
    // Raised before KeepRecord(), so the stored record marks the line as paid in the very change
    // that pays it. With the old count stored, a restart would pay the line twice.
    ++record.creditedLines;
    eng::SettingsChange change;
    KeepRecord(change);
    Commit(before, after, std::move(change), levelUps);
    return true;
}

void Ledger::CreditScatter() {
    if (!spin_ || spin_->record.scatterCredited) return;
    const SpinResult& outcome = spin_->outcome;
    // With nothing to pay the scatter stays unmarked, which does no harm: Settle() would add
    // nothing for it.
    if (!outcome.scatterWin && outcome.scatterCoins == 0) return;
    const Values before = Read();
    Values after = before;
    std::vector<LevelUp> levelUps;
    AddScatter(after, outcome, spin_->record.roundSpin, levelUps);
    spin_->record.scatterCredited = true;
    eng::SettingsChange change;
    KeepRecord(change);
    Commit(before, after, std::move(change), levelUps);
}

Ledger::SpinEnd Ledger::EndSpin() {
    if (!spin_) return {};
    const Spin spin = std::move(*spin_);
    // Emptied before settling, so Outcome() is null by the time the screens refresh and a second
    // EndSpin() credits nothing.
    spin_.reset();
    return Settle(spin.record, spin.outcome);
}

Ledger::SpinEnd Ledger::Settle(const PendingSpin& record, const SpinResult& outcome) {
    const Values before = Read();
    Values after = before;
    std::vector<LevelUp> levelUps;
    SpinEnd end;
    const auto& wins = outcome.lineWins;
    // Starts after the lines already paid: with 3 wins and 1 credited, the second and third are
    // paid here. A negative count from a record is raised to 0, as it would turn into a huge
    // index.
    for (size_t i = static_cast<size_t>(std::max(0, record.creditedLines)); i < wins.size(); ++i) {
        AddLine(after, wins[i], outcome.payMultiplier, record.roundSpin, levelUps);
        end.settledCoins += static_cast<int64_t>(wins[i].coins) * outcome.payMultiplier;
        end.settledFreeSpins += wins[i].freeSpins;
    }
    if (!record.scatterCredited) AddScatter(after, outcome, record.roundSpin, levelUps);
    if (!outcome.AnyWin()) AddProgress(after, kNoWinPercent, levelUps);
    // The round's spins won: a new round, or more of this one, never past its cap.
    if (outcome.roundSpins > 0) {
        // Only a paid or free spin with no round spins in hand starts a round; spins won within a
        // round extend it.
        end.roundStarted = !record.roundSpin && before.roundSpins == 0;
        // A single award larger than the cap still fits whole. With a cap of 30, 28 spins left and
        // 5 won make 30; with a cap of 5, an award of 10 from nothing gives 10.
        const int cap = std::max(round_.cap, outcome.roundSpins);
        after.roundSpins = std::min(cap, after.roundSpins + outcome.roundSpins);
    }
    // Tested after the award, so a last spin that wins more spins keeps the round going. The total
    // already holds this spin's wins and is handed out before it is cleared for the next round.
    if (record.roundSpin && after.roundSpins == 0) {
        end.roundOver = true;
        end.roundTotal = after.roundTotal;
        after.roundTotal = 0;
    }
    end.roundSpins = after.roundSpins;
    eng::SettingsChange change;
    if (!machine_.empty() && eng::Settings().HasKey(PendingSpinKey(machine_)))
        change.Delete(PendingSpinKey(machine_));
    Commit(before, after, std::move(change), levelUps);
    return end;
}

// Hands out the raw value, unparsed, so that a caller who cannot use it still has its content for
// SetRecordAside().
std::optional<eng::SettingValue> Ledger::StoredRecord() const {
    if (machine_.empty()) return std::nullopt;
    return eng::Settings().Get(PendingSpinKey(machine_));
}

void Ledger::SetRecordAside(const std::string& text, const std::string& why) {
    const std::string key = PendingSpinKey(machine_);
    eng::LogError("settings key '" + key + "' holds a spin that cannot be settled (" + why +
                  "); kept under '" + key + "_corrupt' and not credited");
    eng::Settings().Apply(eng::SettingsChange().SetString(key + "_corrupt", text).Delete(key));
}

void Ledger::ConfirmReward(int64_t coins) {
    const Values before = Read();
    Values after = before;
    // With 500 pending, a request for 800 pays 500, and a negative one pays nothing.
    const int64_t paid = std::clamp<int64_t>(coins, 0, before.reward);
    if (paid == 0) return;
    after.reward -= paid;
    after.coins = AddCoins(after.coins, paid);
    Commit(before, after, {});
}

bool Ledger::DealReady() {
    return eng::Settings().GetInt(kDealReadyKey, 0) != 0;
}

void Ledger::MarkDealReady() {
    eng::Settings().SetInt(kDealReadyKey, 1);
}

bool Ledger::TakeTopUp(int64_t below, int64_t coins, std::string* why) {
    const Values before = Read();
    // The limit itself is refused: at `below` coins exactly there is no top-up.
    if (before.coins >= below) {
        if (why) *why = "The top-up is for balances under " + std::to_string(below) + " coins.";
        return false;
    }
    Values after = before;
    after.coins = AddCoins(after.coins, coins);
    Commit(before, after, {});
    return true;
}

bool Ledger::TakeDeal(int64_t coins, std::string* why) {
    const Values before = Read();
    if (!DealReady()) {
        if (why) *why = "The next deal is not ready yet.";
        return false;
    }
    Values after = before;
    after.coins = AddCoins(after.coins, coins);
    // Clearing the flag travels with the coins, so a saved game cannot hold the coins and a deal
    // still ready.
    Commit(before, after, eng::SettingsChange().SetInt(kDealReadyKey, 0));
    return true;
}

bool Ledger::Credit(int64_t coins, const std::string& flagKey) {
    eng::SettingsStore& store = eng::Settings();
    // Without a flag key the credit is not limited and can be repeated.
    if (!flagKey.empty() && store.GetInt(flagKey, 0) != 0) return false;
    const Values before = Read();
    Values after = before;
    after.coins = AddCoins(after.coins, coins);
    eng::SettingsChange change;
    if (!flagKey.empty()) change.SetInt(flagKey, 1);
    // Commit() leaves its extra change out while the player does not save, so the flag is written
    // separately here.
    if (!Saving() && !flagKey.empty()) store.Apply(change);  // the flag is kept either way
    Commit(before, after, std::move(change));
    return true;
}

void Ledger::SetCoins(int64_t coins) {
    const Values before = Read();
    Values after = before;
    after.coins = std::max<int64_t>(0, coins);
    Commit(before, after, {});
}

// With no machine open there is no key to store the count under, so only the player's field
// changes.
void Ledger::SetFreeSpins(int spins) {
    const Values before = Read();
    Values after = before;
    after.freeSpins = std::max(0, spins);
    Commit(before, after, {});
}

// Unlike a level reached through progress, one set here brings no reward.
void Ledger::SetLevel(int level) {
    const Values before = Read();
    Values after = before;
    after.level = std::max(0, level);  // what the store may hold
    Commit(before, after, {});
}

void Ledger::SetProgress(float progress) {
    const Values before = Read();
    Values after = before;
    std::vector<LevelUp> levelUps;
    // Starting from 0 makes AddProgress() set the value instead of adding to it: 40 is stored as
    // 40, while 250 gives one level and 0 %.
    after.progress = 0;
    // A progress that is no number or below 0 would be set aside at the next read.
    AddProgress(after, std::isfinite(progress) ? std::max(0.0f, progress) : 0.0f, levelUps);
    Commit(before, after, {}, levelUps);
}

}  // namespace Sorvo
