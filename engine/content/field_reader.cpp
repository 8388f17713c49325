/*
 * Holds the FieldReader parts that need no template: colours, where a bad value throws, and
 * missing sounds, which are only logged.
 */
#include "engine/content/field_reader.h"

#include <cctype>
#include <cstdlib>
#include <set>

#include "engine/services/log.h"

namespace eng {

// Colours as [r, g, b(, a)] in 0..1 or as "#RRGGBB" / "#RRGGBBAA".
void FieldReader::ReadColor(const nlohmann::json& j, Color& c, const std::string& field) const {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i)
            ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (!ok) Fail(field, "expected a colour like \"#ffcc00\" or \"#ffcc0080\"");
        // Turns two hex digits into 0..1: "#ffcc00" gives 255, 204 and 0, so 1, 0.8 and 0, with
        // alpha 1 for want of a fourth pair.
        auto byte = [&](size_t at) {
            return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.0f;
        };
        c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    auto f = Floats(j, 3, 4, field);
    c = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
}

void FieldReader::ReportMissingSound(const std::string& ref, const std::string& field,
                                     const std::string& error) const {
    static std::set<std::string> reported;
    // Keyed by resolved path and entered before either message, so one path logs once, in
    // whichever form comes first.
    if (!reported.insert(Assets::PathOf(ref)).second) return;
    if (Assets::ArrivesLater(ref)) {
        Log(scope_.file + ": sound '" + ref + "' arrives later; the game plays on without it");
        return;
    }
    // Built for its message alone and not thrown, so loading goes on.
    ContentError where(scope_.file, objectPath_, field, error + " (" + Assets::PathOf(ref) + ")");
    LogWarning(std::string(where.what()) + "; the game plays on without this sound");
}

}  // namespace eng
