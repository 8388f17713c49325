/*
 * Keeps one process-wide table of component kinds, found by name or by C++ type. Add fills it, and
 * a lookup by type goes through the name to reach the same entry. A name claimed by two types is
 * noted for Conflicts and does not stop registration.
 */
#include "engine/content/registry.h"

#include <algorithm>
#include <map>

namespace eng {

namespace {
struct Kinds {
    std::map<std::string, ComponentKind> byName;
    std::map<std::type_index, std::string> nameByType;
    std::vector<std::string> conflicts;
};
// Built on first use, so Add works from static initialisers in other source files, whose order C++
// does not fix.
Kinds& kinds() {
    static Kinds k;
    return k;
}
}  // namespace

std::string KindNameFromQualified(const char* qualified) {
    std::string s = qualified;
    size_t at = s.rfind("::");
    return at == std::string::npos ? s : s.substr(at + 2);
}

bool ComponentRegistry::Add(ComponentKind kind) {
    auto& k = kinds();
    if (auto it = k.byName.find(kind.name); it != k.byName.end()) {
        // Two kinds under one name would make content files mean whichever registered first.
        if (it->second.type != kind.type) k.conflicts.push_back(kind.name);
        return false;
    }
    // emplace keeps an existing entry, so a type registered under two names is found by type under
    // its first.
    k.nameByType.emplace(kind.type, kind.name);
    k.byName.emplace(kind.name, std::move(kind));
    return true;
}

std::vector<std::string> ComponentRegistry::Conflicts() {
    return kinds().conflicts;
}

const ComponentKind* ComponentRegistry::Find(const std::string& name) {
    auto& k = kinds();
    auto it = k.byName.find(name);
    // Map entries do not move when others are added, so the pointer stays valid after later Add
    // calls.
    return it == k.byName.end() ? nullptr : &it->second;
}

const ComponentKind* ComponentRegistry::Find(std::type_index type) {
    auto& k = kinds();
    auto it = k.nameByType.find(type);
    return it == k.nameByType.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, kind] : kinds().byName) out.push_back(name);
    return out;
}

}  // namespace eng
