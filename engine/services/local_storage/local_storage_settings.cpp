/*
 * Keeps settings in the browser's local storage by way of small JavaScript functions. Each item is
 * one string: a type letter (i, f or s), a colon and the value as text. Getters go through Find,
 * which checks that form, and setters through Write, which logs a refused store. Storage access
 * can throw, so the JavaScript side catches it and reports a plain result. Strings it returns are
 * malloc'd, and the C++ caller frees them.
 */
#include "engine/services/local_storage/local_storage_settings.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/services/log.h"

namespace eng {

namespace {

// clang-format off
EM_JS(int, sorvo_storage_usable, (), {
    try {
        // Tries a real write, because the storage object can be reachable while setItem still
        // throws, for instance when the quota is used up.
        var probe = "__sorvo_probe__";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// A malloc'd copy of the item, or 0 when there is none.
EM_JS(char*, sorvo_storage_get, (const char* key), {
    var v = null;
    try { v = window.localStorage.getItem(UTF8ToString(key)); } catch (e) {}
    if (v === null) return 0;
    var size = lengthBytesUTF8(v) + 1;
    var out = _malloc(size);
    stringToUTF8(v, out, size);
    return out;
});

// An empty string when stored, else the browser's reason (quota, blocked storage).
EM_JS(char*, sorvo_storage_set, (const char* key, const char* value), {
    var why = "";
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    } catch (e) {
        // The fallback word keeps the reason from being empty, since an empty string means success
        // to the caller.
        why = String(e && e.message ? e.message : e) || "refused";
    }
    var size = lengthBytesUTF8(why) + 1;
    var out = _malloc(size);
    stringToUTF8(why, out, size);
    return out;
});

EM_JS(void, sorvo_storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

EM_JS(void, sorvo_storage_remove_ours, (), {
    try {
        var s = window.localStorage, ours = [];
        // Keys are gathered first and removed afterwards; removing inside this loop would shift
        // the later indices and skip items.
        for (var i = 0; i < s.length; ++i) {
            var k = s.key(i), v = s.getItem(k);
            // Items are recognised by the type prefix of their value, as the keys carry no mark.
            // Other data of the same origin without such a prefix stays.
            if (v !== null && /^[ifs]:/.test(v)) ours.push(k);
        }
        ours.forEach(function(k) { s.removeItem(k); });
    } catch (e) {}
});
// clang-format on

bool Item(const std::string& key, std::string* out) {
    // A null pointer means there is no such item, which differs from an item holding an empty
    // string; `out` is then left untouched.
    char* v = sorvo_storage_get(key.c_str());
    if (!v) return false;
    *out = v;
    std::free(v);
    return true;
}

bool ParseInt(const std::string& text, int* out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "" has no digits and "12x" leaves a rest, so both fail.
    // `out` is written only on success, which lets GetInt preload it with the default.
    if (errno || end == text.c_str() || *end || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

bool ParseFloat(const std::string& text, float* out) {
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(text.c_str(), &end);
    if (errno || end == text.c_str() || *end) return false;
    *out = v;
    return true;
}

}  // namespace

std::unique_ptr<LocalStorageSettings> LocalStorageSettings::Open(std::string* report) {
    // Probed once here, so a caller learns from the null result and the report that nothing could
    // be stored.
    if (!sorvo_storage_usable()) {
        if (report) *report = "the browser's local storage cannot be used (blocked or full)";
        return nullptr;
    }
    if (report) report->clear();
    return std::unique_ptr<LocalStorageSettings>(new LocalStorageSettings());
}

// The single way in for all readers. Although const, it changes the storage when it meets a
// malformed item, and `type` and `value` are set only when it returns true.
bool LocalStorageSettings::Find(const std::string& key, char* type, std::string* value) const {
    std::string item;
    if (!Item(key, &item)) return false;
    // "s:" is a valid empty string, whereas "i:" passes here and then fails in ParseInt for lack
    // of digits.
    bool wellFormed =
        item.size() >= 2 && item[1] == ':' && (item[0] == 'i' || item[0] == 'f' || item[0] == 's');
    int i = 0;
    float f = 0;
    // Numbers are parsed here only to validate them; the getters parse the text again for the
    // value.
    if (wellFormed && item[0] == 'i') wellFormed = ParseInt(item.substr(2), &i);
    if (wellFormed && item[0] == 'f') wellFormed = ParseFloat(item.substr(2), &f);
    if (!wellFormed) {
        LogError("settings: local storage item '" + key + "' is unreadable; kept as '" + key +
                 ".corrupt'");
        char* why = sorvo_storage_set((key + ".corrupt").c_str(), item.c_str());
        std::free(why);
        sorvo_storage_remove(key.c_str());
        return false;
    }
    *type = item[0];
    *value = item.substr(2);
    return true;
}

void LocalStorageSettings::Write(const std::string& key, const std::string& item) {
    char* why = sorvo_storage_set(key.c_str(), item.c_str());
    // An empty reason means the item was stored. The setters return nothing, so this log line is
    // the only sign of a failure.
    if (why && *why) LogError("settings: cannot store '" + key + "' in local storage: " + why);
    std::free(why);
}

bool LocalStorageSettings::HasKey(const std::string& key) const {
    char type;
    std::string value;
    // Any of the three types counts as present; a malformed item counts as absent.
    return Find(key, &type, &value);
}

int LocalStorageSettings::GetInt(const std::string& key, int def) const {
    char type;
    std::string value;
    int v = def;
    // Types are not converted: an item "f:2" read as an int gives the default.
    if (Find(key, &type, &value) && type == 'i') ParseInt(value, &v);
    return v;
}

float LocalStorageSettings::GetFloat(const std::string& key, float def) const {
    char type;
    std::string value;
    float v = def;
    if (Find(key, &type, &value) && type == 'f') ParseFloat(value, &v);
    return v;
}

std::string LocalStorageSettings::GetString(const std::string& key, const std::string& def) const {
    char type;
    std::string value;
    // The prefix is already cut off, so a stored "s:i:5" comes back as "i:5" and is not mistaken
    // for an int.
    return Find(key, &type, &value) && type == 's' ? value : def;
}

void LocalStorageSettings::SetInt(const std::string& key, int value) {
    Write(key, "i:" + std::to_string(value));
}

void LocalStorageSettings::SetFloat(const std::string& key, float value) {
    char text[32];
    // The longest results, such as "f:-3.40282347e+38", take 18 bytes with the terminator and fit
    // the buffer.
    std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(value));  // round-trips a float
    Write(key, text);
}

void LocalStorageSettings::SetString(const std::string& key, const std::string& value) {
    Write(key, "s:" + value);
}

void LocalStorageSettings::DeleteKey(const std::string& key) {
    sorvo_storage_remove(key.c_str());
}

void LocalStorageSettings::DeleteAll() {
    sorvo_storage_remove_ours();
}

namespace {
// The page has no data folder: the store is the page's local storage wherever it is served from.
const bool kRegistered = [] {
    // Registration happens as a side effect of initialising kRegistered, so no code has to call
    // it. When Open fails, its null pointer and report are passed on unchanged.
    RegisterPersistentSettings([](const std::string&, std::string* report) {
        return std::unique_ptr<SettingsStore>(LocalStorageSettings::Open(report));
    });
    return true;
}();
}  // namespace

}  // namespace eng
