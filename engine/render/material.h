#pragma once
// Materials: a shader of the built-in library plus named float properties ("_Size", "_FadeEnable").
// Setting a material's float affects everything drawn with it; a MaterialPropertyBlock overrides
// single floats for one renderer without touching the shared material.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Property names are interned once, so per-frame lookups compare ints instead of strings.
int PropertyId(std::string_view name);
const std::string& PropertyName(int id);

struct PropertyValue {
    int id = 0;
    float value = 0;
    bool operator==(const PropertyValue&) const = default;
};

// A few named floats in the order they were first set; linear search beats hashing at this size.
class FloatProperties {
public:
    void Set(int id, float value);
    const float* Find(int id) const;
    float Get(int id) const {  // 0 when not set
        const float* v = Find(id);
        return v ? *v : 0.0f;
    }
    void Clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }
    std::span<const PropertyValue> values() const { return values_; }

private:
    std::vector<PropertyValue> values_;
};

class Material {
public:
    // Starts with the shader's declared defaults; an unknown shader draws as "sprite".
    explicit Material(std::string shader = "sprite", std::string name = {});

    const std::string& shader() const { return shader_; }
    const std::string& name() const { return name_; }

    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    void SetFloat(int id, float value) {
        floats_.Set(id, value);
        version_ = NextVersion();
    }
    float GetFloat(std::string_view name) const { return GetFloat(PropertyId(name)); }
    // 0 for a property neither set nor declared by the shader.
    float GetFloat(int id) const { return floats_.Get(id); }
    bool HasFloat(std::string_view name) const { return floats_.Find(PropertyId(name)) != nullptr; }
    std::span<const PropertyValue> floats() const { return floats_.values(); }
    // Unique to this material's current values, across all materials ever made: a frame that
    // draws a material of the same version draws it the same way.
    uint64_t version() const { return version_; }

private:
    static uint64_t NextVersion();
    std::string shader_;
    std::string name_;
    FloatProperties floats_;
    uint64_t version_ = NextVersion();
};

class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    void SetFloat(int id, float value) { floats_.Set(id, value); }
    float GetFloat(std::string_view name) const { return GetFloat(PropertyId(name)); }
    float GetFloat(int id) const { return floats_.Get(id); }  // 0 when not set
    bool HasFloat(std::string_view name) const { return floats_.Find(PropertyId(name)) != nullptr; }
    void Clear() { floats_.Clear(); }
    bool isEmpty() const { return floats_.empty(); }
    std::span<const PropertyValue> values() const { return floats_.values(); }

private:
    FloatProperties floats_;
};

}  // namespace eng
