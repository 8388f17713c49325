/*
 * Turns a pending spin into JSON text and back, and forms the settings key for a machine's record.
 * ToText and FromText must use the same field names, or a saved record no longer loads.
 */
#include "game/core/pending_spin.h"

#include <nlohmann/json.hpp>

namespace Sorvo {

std::string PendingSpin::ToText() const {
    const nlohmann::json j = {{"stops", stops},
                              {"lines", lines},
                              {"lineBet", lineBet},
                              {"freeSpin", freeSpin},
                              {"roundSpin", roundSpin},
                              {"bet", bet},
                              {"creditedLines", creditedLines},
                              {"scatterCredited", scatterCredited}};
    return j.dump();
}

std::optional<PendingSpin> PendingSpin::FromText(const std::string& text, std::string* error) {
    // A parse error, a missing required field or a wrong type throws, so a half-filled record is
    // never returned.
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        PendingSpin p;
        p.stops = j.at("stops").get<std::vector<int>>();
        p.lines = j.at("lines").get<std::vector<int>>();
        p.lineBet = j.at("lineBet").get<int>();
        p.freeSpin = j.at("freeSpin").get<bool>();
        // The one optional field: a record without it loads as a spin outside a round, not as an
        // error.
        p.roundSpin = j.value("roundSpin", false);
        p.bet = j.at("bet").get<int64_t>();
        p.creditedLines = j.at("creditedLines").get<int>();
        p.scatterCredited = j.at("scatterCredited").get<bool>();
        return p;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string PendingSpinKey(const std::string& machine) {
    return "sv_slot_pending_spin_" + machine;
}

}  // namespace Sorvo
