/*
 * Converts the record of an unfinished spin to and from JSON text and keeps it in the settings
 * store, one record per machine name. FromResult starts a record, StorePendingSpin overwrites it
 * as credits proceed, and ClearPendingSpin removes it. LoadPendingSpin returns nothing both for an
 * absent record and for one that FromText cannot read. Whether the player's data is to be saved at
 * all is left to the callers.
 */
#include "game/core/pending_spin.h"

#include <nlohmann/json.hpp>

#include "engine/services/log.h"
#include "engine/services/settings.h"

namespace Sorvo {

// Fills only what the result knows. freeSpin and balanceBeforeBet stay at their defaults for the
// caller to set, and the credited counters start at zero, so nothing counts as credited yet.
PendingSpin PendingSpin::FromResult(const SpinResult& result) {
    PendingSpin p;
    p.stops = result.stops;
    p.coins = result.credit;
    p.freeSpins = result.freeSpins;
    p.winningLines = static_cast<int>(result.lineWins.size());
    p.scatterWin = result.scatterWin;
    return p;
}

std::string PendingSpin::ToText() const {
    // The keys must stay identical to those FromText reads.
    nlohmann::json j = {{"stops", stops},
                        {"freeSpin", freeSpin},
                        {"balanceBeforeBet", balanceBeforeBet},
                        {"coins", coins},
                        {"freeSpins", freeSpins},
                        {"winningLines", winningLines},
                        {"scatterWin", scatterWin},
                        {"creditedCoins", creditedCoins},
                        {"creditedSpins", creditedSpins},
                        {"creditedLines", creditedLines},
                        {"scatterCredited", scatterCredited},
                        {"lastCredit", lastCredit},
                        {"balanceAfterLast", balanceAfterLast}};
    return j.dump();
}

std::optional<PendingSpin> PendingSpin::FromText(const std::string& text, std::string* error) {
    try {
        // at() throws on a missing key and get() on a wrong type, both as json exceptions, so one
        // bad field rejects the whole record. A field added here therefore makes stored records
        // without it unreadable.
        const nlohmann::json j = nlohmann::json::parse(text);
        PendingSpin p;
        p.stops = j.at("stops").get<std::vector<int>>();
        p.freeSpin = j.at("freeSpin").get<bool>();
        p.balanceBeforeBet = j.at("balanceBeforeBet").get<int>();
        p.coins = j.at("coins").get<int64_t>();
        p.freeSpins = j.at("freeSpins").get<int>();
        p.winningLines = j.at("winningLines").get<int>();
        p.scatterWin = j.at("scatterWin").get<bool>();
        p.creditedCoins = j.at("creditedCoins").get<int64_t>();
        p.creditedSpins = j.at("creditedSpins").get<int>();
        p.creditedLines = j.at("creditedLines").get<int>();
        p.scatterCredited = j.at("scatterCredited").get<bool>();
        p.lastCredit = j.at("lastCredit").get<int64_t>();
        p.balanceAfterLast = j.at("balanceAfterLast").get<int>();
        return p;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string PendingSpinKey(const std::string& machine) {
    return "sv_slot_pending_spin_" + machine;
}

void StorePendingSpin(const std::string& machine, const PendingSpin& spin) {
    eng::Settings().SetString(PendingSpinKey(machine), spin.ToText());
}

void ClearPendingSpin(const std::string& machine) {
    const std::string key = PendingSpinKey(machine);
    if (eng::Settings().HasKey(key)) eng::Settings().DeleteKey(key);
}

std::optional<PendingSpin> LoadPendingSpin(const std::string& machine) {
    eng::SettingsStore& store = eng::Settings();
    const std::string key = PendingSpinKey(machine);
    if (!store.HasKey(key)) return std::nullopt;
    const std::string text = store.GetString(key, "");
    std::string error;
    std::optional<PendingSpin> spin = PendingSpin::FromText(text, &error);
    if (!spin) {
        eng::LogError("settings key '" + key + "' holds no readable spin (" + error +
                      "); kept under '" + key + "_corrupt' and not credited");
        // Copied before the key is deleted, so a kill between the two leaves the text under at
        // least one key. An earlier _corrupt copy is overwritten.
        store.SetString(key + "_corrupt", text);
        store.DeleteKey(key);
    }
    return spin;
}

}  // namespace Sorvo
