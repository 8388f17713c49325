/*
 * Turns the "features" JSON into a MachineFeatures, throwing a ContentError at the first entry
 * that is unknown, mistyped, out of range or in need of a symbol the machine lacks. ReadFeatures
 * makes a short-lived FeatureReader that holds the file name for the errors and the machine's
 * shape for the limits. Its Read goes through the features one by one with the small checking
 * helpers, and a feature that is left out keeps its default.
 */
#include "game/core/machine_features.h"

#include <set>

#include "engine/content/content_error.h"

namespace Sorvo {

namespace {

using nlohmann::json;

class FeatureReader {
public:
    FeatureReader(const std::string& file, const MachineShape& shape)
        : file_(file), shape_(shape) {}

    // The object path is left empty because the error concerns an entry of the file, which the
    // "features." prefix locates.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw eng::ContentError(file_, "", "features." + field, what);
    }

    // Checks for an object first, so callers may look up keys in o afterwards. An empty field
    // stands for the section itself and adds no prefix to the key.
    void Keys(const json& o, const std::string& field, const std::set<std::string>& allowed) const {
        if (!o.is_object()) Fail(field, "expected an object");
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.count(it.key()))
                Fail(field.empty() ? it.key() : field + "." + it.key(), "unknown key");
    }

    // The fallback is returned without a range check, so a caller can pass a value below min to
    // recognise a missing key.
    int Int(const json& o, const char* key, const std::string& field, int min, int max,
            int fallback) const {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        const std::string name = field.empty() ? key : field + "." + key;
        // Judged by JSON type: 2.0 is stored as a float and is refused although its value is
        // whole.
        if (!it->is_number_integer()) Fail(name, "expected a whole number");
        // Compared in 64 bits before narrowing; cast to int first, 4294967297 would become 1 and
        // pass.
        const int64_t v = it->get<int64_t>();
        if (v < min || v > max)
            Fail(name, "expected " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                           std::to_string(v));
        return static_cast<int>(v);
    }

    bool Flag(const json& o, const char* key) const {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (!it->is_boolean()) Fail(key, "expected true or false");
        return it->get<bool>();
    }

    void Needs(bool present, const std::string& field, const char* what) const {
        if (!present) Fail(field, std::string("the machine names no ") + what);
    }

    MachineFeatures Read(const json& s) const {
        Keys(s, "", {"ways", "expandingWild", "wildMultiplier", "scatterPays", "freeSpinRound"});
        MachineFeatures f;
        const int cells = shape_.reels * MachineModel::kRows;
        // The key's presence is the switch: "ways": {} turns it on at cost 1, while "ways": true
        // fails in Keys because it is no object.
        if (auto it = s.find("ways"); it != s.end()) {
            Keys(*it, "ways", {"cost"});
            f.ways = true;
            f.waysCost = Int(*it, "cost", "ways", 1, 1000, 1);
        }
        f.expandingWild = Flag(s, "expandingWild");
        if (f.expandingWild) Needs(shape_.wild, "expandingWild", "wild");
        f.wildMultiplier = Int(s, "wildMultiplier", "", 1, 10, 1);
        // A multiplier of 1 changes nothing, so it is accepted on a machine without a wild.
        if (f.wildMultiplier > 1) Needs(shape_.wild, "wildMultiplier", "wild");
        if (auto it = s.find("scatterPays"); it != s.end()) {
            Needs(shape_.scatter, "scatterPays", "scatter");
            if (!it->is_array() || it->empty()) Fail("scatterPays", "expected a list of pays");
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string field = "scatterPays[" + std::to_string(i) + "]";
                Keys((*it)[i], field, {"count", "timesBet"});
                ScatterPay pay;
                pay.count = Int((*it)[i], "count", field, 1, cells, 0);
                pay.timesBet = Int((*it)[i], "timesBet", field, 1, 10000, 0);
                // Both have a minimum of 1, so 0 can only be the fallback for a missing key.
                if (pay.count == 0 || pay.timesBet == 0)
                    Fail(field, "needs a \"count\" and a \"timesBet\"");
                // Strictly rising: counts 3, 4 pass, while 3, 3 or 4, 3 fail at the second entry.
                if (!f.scatterPays.empty() && pay.count <= f.scatterPays.back().count)
                    Fail(field + ".count", "counts must rise from one pay to the next");
                f.scatterPays.push_back(pay);
            }
        }
        if (auto it = s.find("freeSpinRound"); it != s.end()) {
            Needs(shape_.scatter, "freeSpinRound", "scatter");
            Keys(*it, "freeSpinRound", {"scatters", "spins", "multiplier", "cap"});
            FreeSpinRound& r = f.freeSpinRound;
            r.scatters = Int(*it, "scatters", "freeSpinRound", 1, cells, 3);
            r.spins = Int(*it, "spins", "freeSpinRound", 1, 100, 10);
            r.multiplier = Int(*it, "multiplier", "freeSpinRound", 1, 10, 1);
            // Must come after spins, which is its lower bound and sets its default: 10 spins give
            // a cap of 50, and the most allowed, 100, gives 500, still within 1000.
            r.cap = Int(*it, "cap", "freeSpinRound", r.spins, 1000, r.spins * 5);
        }
        return f;
    }

private:
    std::string file_;
    MachineShape shape_;
};

}  // namespace

MachineFeatures ReadFeatures(const json& section, const std::string& file,
                             const MachineShape& shape) {
    return FeatureReader(file, shape).Read(section);
}

}  // namespace Sorvo
