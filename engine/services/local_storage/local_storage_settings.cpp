#include "engine/services/local_storage/local_storage_settings.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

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

// The keys of this store's items, each as "<n>:<key>0:" (the change format with empty items).
EM_JS(char*, sorvo_storage_keys, (), {
    var out = "";
    try {
        var s = window.localStorage;
        for (var i = 0; i < s.length; ++i) {
            var k = s.key(i), v = s.getItem(k);
            if (v !== null && /^[ifs]:/.test(v)) out += lengthBytesUTF8(k) + ":" + k + "0:";
        }
    } catch (e) {}
    var size = lengthBytesUTF8(out) + 1;
    var p = _malloc(size);
    stringToUTF8(out, p, size);
    return p;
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

// Empty when stored, else the browser's reason.
std::string SetItem(const std::string& key, const std::string& item) {
    char* why = sorvo_storage_set(key.c_str(), item.c_str());
    std::string out = why ? why : "refused";
    std::free(why);
    return out;
}

// The change in flight: written whole before any of its items, removed after the last, and applied
// again at the next load when the tab was closed in between (each entry sets or removes one item,
// so applying it twice changes nothing).
constexpr const char* kChangeItem = "sorvo:change";

// An entry's item as stored: "i:", "f:", "s:" and the value, or "d:" for a removal.
std::string ItemText(const SettingsChange::Entry& e) {
    if (!e.value) return "d:";
    const char type = std::holds_alternative<int64_t>(*e.value) ? 'i'
                      : std::holds_alternative<float>(*e.value) ? 'f'
                                                                : 's';
    return std::string(1, type) + ":" + SettingText(*e.value);
}

// Length-prefixed pairs: "<n>:<key><m>:<item>...".
std::string Encode(const SettingsChange& change) {
    std::string out;
    for (const SettingsChange::Entry& e : change.Entries()) {
        const std::string item = ItemText(e);
        out +=
            std::to_string(e.key.size()) + ":" + e.key + std::to_string(item.size()) + ":" + item;
    }
    return out;
}

bool Decode(const std::string& text, std::vector<std::pair<std::string, std::string>>* out) {
    size_t at = 0;
    auto next = [&](std::string* part) {
        const size_t colon = text.find(':', at);
        if (colon == std::string::npos) return false;
        char* end = nullptr;
        const unsigned long n = std::strtoul(text.c_str() + at, &end, 10);
        if (end != text.c_str() + colon || colon + 1 + n > text.size()) return false;
        *part = text.substr(colon + 1, n);
        at = colon + 1 + n;
        return true;
    };
    while (at < text.size()) {
        std::string key, item;
        if (!next(&key) || !next(&item)) return false;
        out->emplace_back(std::move(key), std::move(item));
    }
    return true;
}

bool ParseInt(const std::string& text, int64_t* out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || end == text.c_str() || *end) return false;
    *out = static_cast<int64_t>(v);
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

// An item's value; one not in the store's format reads as its raw text, which the reader of the
// key then checks like any other value of the wrong type.
SettingValue ParseItem(const std::string& item) {
    const bool tagged = item.size() >= 2 && item[1] == ':';
    const std::string text = tagged ? item.substr(2) : item;
    int64_t i = 0;
    float f = 0;
    if (tagged && item[0] == 'i' && ParseInt(text, &i)) return SettingValue(i);
    if (tagged && item[0] == 'f' && ParseFloat(text, &f)) return SettingValue(f);
    if (tagged && item[0] == 's') return SettingValue(text);
    return SettingValue(item);
}

// Sets or removes every item of a decoded change; the browser's reason for the first refusal.
std::string WriteItems(const std::vector<std::pair<std::string, std::string>>& items) {
    for (const auto& [key, item] : items) {
        if (item == "d:") {
            sorvo_storage_remove(key.c_str());
            continue;
        }
        std::string why = SetItem(key, item);
        if (!why.empty()) return why;
    }
    return "";
}

}  // namespace

std::unique_ptr<LocalStorageSettings> LocalStorageSettings::Open(std::string* report) {
    if (!sorvo_storage_usable()) {
        if (report) *report = "the browser's local storage cannot be used (blocked or full)";
        return nullptr;
    }
    if (report) report->clear();
    std::unique_ptr<LocalStorageSettings> store(new LocalStorageSettings());
    std::string pending;
    if (Item(kChangeItem, &pending)) {
        std::vector<std::pair<std::string, std::string>> items;
        if (!Decode(pending, &items)) {
            LogError("settings: an unfinished change in local storage is unreadable; dropped");
        } else if (std::string why = WriteItems(items); !why.empty()) {
            LogError("settings: cannot finish the change left by the last visit: " + why);
        } else {
            LogWarning("settings: finished the change that the last visit left unfinished");
        }
        sorvo_storage_remove(kChangeItem);
    }
    return store;
}

std::optional<SettingValue> LocalStorageSettings::GetStored(const std::string& key) const {
    std::string item;
    if (!Item(key, &item)) return std::nullopt;
    return ParseItem(item);
}

std::string LocalStorageSettings::ApplyStored(const SettingsChange& change) {
    std::vector<std::pair<std::string, std::string>> items;
    for (const SettingsChange::Entry& e : change.Entries()) items.emplace_back(e.key, ItemText(e));
    std::string why;
    if (items.size() == 1) {
        why = WriteItems(items);
    } else if (!items.empty()) {
        why = SetItem(kChangeItem, Encode(change));
        if (why.empty()) why = WriteItems(items);
        if (why.empty()) sorvo_storage_remove(kChangeItem);
    }
    if (why.empty()) return {};
    return "cannot write '" + change.Entries().front().key + "' to local storage (" + why + ")";
}

std::unique_ptr<MemorySettings> LocalStorageSettings::ReadEverything(const std::string& why) {
    auto memory = std::make_unique<MemorySettings>(why);
    char* keys = sorvo_storage_keys();
    std::vector<std::pair<std::string, std::string>> ours;
    if (keys && Decode(keys, &ours)) {
        for (const auto& entry : ours) {
            std::string item;
            if (!Item(entry.first, &item)) continue;
            memory->Apply(SettingsChange().Set(entry.first, ParseItem(item)));
        }
    }
    std::free(keys);
    return memory;
}

std::string LocalStorageSettings::DeleteAllStored() {
    sorvo_storage_remove_ours();
    return {};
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
