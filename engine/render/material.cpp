/*
 * Hands out integer ids for property names from one process-wide table and keeps material floats
 * as a short list of id and value pairs. A new material is filled with its shader's declared
 * defaults, under the same ids that later lookups by name use.
 */
#include "engine/render/material.h"

#include <memory>
#include <unordered_map>

#include "engine/render/shader_library.h"

namespace eng {

namespace {
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::unique_ptr<std::string>> names{};  // stable addresses for PropertyName
};
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}
}  // namespace

int PropertyId(std::string_view name) {
    PropertyNames& n = Names();
    std::string key(name);
    if (auto it = n.ids.find(key); it != n.ids.end()) return it->second;
    // The first name gets id 1 and sits at index 0, which is why PropertyName subtracts one.
    int id = static_cast<int>(n.names.size()) + 1;  // 0 stays free as "no property"
    n.names.push_back(std::make_unique<std::string>(key));
    n.ids.emplace(std::move(key), id);
    return id;
}

const std::string& PropertyName(int id) {
    static const std::string kNone;
    PropertyNames& n = Names();
    if (id < 1 || id > static_cast<int>(n.names.size())) return kNone;
    return *n.names[static_cast<size_t>(id - 1)];
}

void FloatProperties::Set(int id, float value) {
    for (PropertyValue& p : values_)
        if (p.id == id) {
            p.value = value;
            return;
        }
    values_.push_back({id, value});
}

// The result points into the vector, so a later Set that appends, or a Clear, can leave it
// dangling.
const float* FloatProperties::Find(int id) const {
    for (const PropertyValue& p : values_)
        if (p.id == id) return &p.value;
    return nullptr;
}

uint64_t Material::NextVersion() {
    static uint64_t last = 0;
    return ++last;
}

Material::Material(std::string shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {
    // An unknown shader leaves the list empty, so GetFloat gives 0 until something is set.
    if (const ShaderInfo* info = FindShader(shader_))
        for (const ShaderProperty& p : info->properties)
            floats_.Set(PropertyId(p.name), p.defaultValue);
}

}  // namespace eng
