/*
 * Fills C++ fields from one JSON object and turns every mismatch it finds into a ContentError that
 * names the file, object and field. A type's Fields method calls the reader once per field; the
 * call looks up the key and passes its value to Read, which picks the conversion by the field's
 * type at compile time. Read calls itself for lists, optionals and nested records, extending the
 * field name as it goes. Once Fields has run, RejectUnknown compares the object's keys with the
 * names collected on the way, so it must come last.
 */
#pragma once
// Reads declared fields from JSON. Components and content records declare their fields once:
//     template <class F> void Fields(F& f) { f("mainRotateTime", mainRotateTime); ... }
// and this reader (or any other visitor with the same call shape) walks them.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/assets.h"
#include "engine/content/content_error.h"
#include "engine/content/field_bounds.h"
#include "engine/core/object.h"

namespace eng {

// Declaring it is enough here, as Read only compares the type. Code that reads a sound field needs
// the full class, since Assets::Load takes its typeid.
class AudioClip;

// Names to objects of one content file (or one prefab instance), by path from the file's top level.
struct ContentScope {
    std::string file;
    // Plain pointers: an entry is not cleared when its object is destroyed, so the scope is good
    // only while its objects live.
    std::map<std::string, GameObject*> objects;
};

// A JSON number that a float holds: 1e300 is finite as a double but infinite as a float.
inline bool FitsFloat(const nlohmann::json& j) {
    // Anything but a number gives false, so callers that want a separate message for a wrong type
    // test is_number first.
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}
inline constexpr const char* kFloatRange =
    "a number within the range of a float (about -3.4e38 to 3.4e38)";

// An enumeration read from content declares how many values it has, beside its definition:
//     constexpr int EnumValueCount(RNGType) { return 2; }
// and the reader rejects numbers outside 0 .. count - 1.
template <class T>
concept CountedEnum = std::is_enum_v<T> && requires(T v) {
    { EnumValueCount(v) } -> std::convertible_to<int>;
};

// Declared ahead because HasFields names the reader and the reader's own Read uses HasFields.
class FieldReader;
template <class T>
concept HasFields = requires(T& t, FieldReader& r) {
    t.Fields(r);
};

class FieldReader {
public:
    FieldReader(const nlohmann::json& object, const ContentScope& scope, std::string objectPath,
                std::string prefix = "")
        : json_(object),
          scope_(scope),
          objectPath_(std::move(objectPath)),
          prefix_(std::move(prefix)) {}

    template <class T>
    void operator()(const char* name, T& value) {
        // Recorded before the lookup, so the set holds each declared name, present or not. An
        // absent key leaves the value at the default its owner gave it.
        used_.insert(name);
        auto it = json_.find(name);
        if (it == json_.end()) return;
        Read(*it, value, prefix_ + name);
    }

    template <class T>
    void operator()(const char* name, T& value, AtLeast bound) {
        (*this)(name, value);
        // The bound is checked only when the key is present; a default below it is not rejected.
        // The value is already stored when this throws.
        if (json_.contains(name) && static_cast<int64_t>(value) < bound.min)
            Fail(prefix_ + name, "expected at least " + std::to_string(bound.min) + ", not " +
                                     std::to_string(value));
    }

    // Keys that no field declared are errors, so that a misspelt field never goes unnoticed.
    void RejectUnknown(const std::set<std::string>& alsoAllowed = {}) const {
        // Call it after Fields: before that used_ is empty, and every key outside alsoAllowed
        // would be reported as unknown.
        for (auto it = json_.begin(); it != json_.end(); ++it)
            if (!used_.count(it.key()) && !alsoAllowed.count(it.key()))
                Fail(prefix_ + it.key(), "unknown field");
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw ContentError(scope_.file, objectPath_, field, what);
    }

    // The order of the branches matters: bool is also an integral type, so it must be caught
    // before the integer branch. A throw part way through a list or record leaves the elements
    // read so far in value.
    template <class T>
    void Read(const nlohmann::json& j, T& value, const std::string& field) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) Fail(field, "expected true or false");
            value = j.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            // Reading in the underlying type rejects numbers that the enum could not store before
            // the count is looked at.
            const auto v = ReadInteger<std::underlying_type_t<T>>(j, field);
            if constexpr (CountedEnum<T>) {
                // The T{} argument only selects the overload. With a count of 2, the values 0 and
                // 1 pass and 2 fails with "expected one of 0 .. 1, not 2".
                const int count = EnumValueCount(T{});
                if (v < 0 || v >= count)
                    Fail(field, "expected one of 0 .. " + std::to_string(count - 1) + ", not " +
                                    std::to_string(+v));
            }
            // An enum without EnumValueCount takes any number that fits its underlying type.
            value = static_cast<T>(v);
        } else if constexpr (std::is_integral_v<T>) {
            value = ReadInteger<T>(j, field);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) Fail(field, "expected a number");
            // Applies to double fields too, so their range is that of a float as well.
            if (!FitsFloat(j)) Fail(field, std::string("expected ") + kFloatRange);
            value = j.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) Fail(field, "expected a string");
            value = j.get<std::string>();
        } else if constexpr (std::is_same_v<T, Vec2>) {
            auto f = Floats(j, 2, 2, field);
            value = {f[0], f[1]};
        } else if constexpr (std::is_same_v<T, Vec3>) {
            // Two numbers are enough: [3, 4] becomes (3, 4, 0).
            auto f = Floats(j, 2, 3, field);
            value = {f[0], f[1], f.size() > 2 ? f[2] : 0.0f};
        } else if constexpr (std::is_same_v<T, Color>) {
            ReadColor(j, value, field);
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) Fail(field, "expected a list");
            value.clear();
            // The old elements are dropped and new ones made, so a key missing from a list element
            // falls back to the element type's default, not to what stood there before.
            value.resize(j.size());
            for (size_t i = 0; i < j.size(); ++i)
                Read(j[i], value[i], field + "[" + std::to_string(i) + "]");
        } else if constexpr (IsRef<T>::value) {
            ReadRef(j, value, field);
        } else if constexpr (IsOptional<T>::value) {
            if (j.is_null()) {
                value.reset();
                return;
            }
            // emplace makes a new value first, so nothing of an earlier one survives in keys the
            // content leaves out.
            Read(j, value.emplace(), field);
        } else if constexpr (IsSharedPtr<T>::value) {
            if (j.is_null()) {
                value.reset();
                return;
            }
            if (!j.is_string()) Fail(field, "expected an asset reference");
            std::string error;
            // The element type picks the loader, so the same reference can name assets of
            // different kinds.
            value = Assets::Load<typename T::element_type>(j.get<std::string>(), &error);
            // A sound that cannot be had leaves the game playing on without it.
            if constexpr (std::is_same_v<typename T::element_type, AudioClip>) {
                if (!value) ReportMissingSound(j.get<std::string>(), field, error);
            } else if (!value) {
                Fail(field, error);
            }
        } else if constexpr (HasFields<T>) {
            if (!j.is_object()) Fail(field, "expected an object");
            // The inner reader has its own set of used names, so equal names at different levels
            // do not hide each other. The prefix builds up: a key "pay" in the third element of
            // "lines" is reported as "lines[2].pay".
            FieldReader inner(j, scope_, objectPath_, field + ".");
            value.Fields(inner);
            inner.RejectUnknown();
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be read from content");
        }
    }

    // Looks the path up in the scope exactly as written, so objects must be entered there before
    // fields that refer to them are read.
    GameObject* ResolveObject(const nlohmann::json& j, const std::string& field) const {
        if (!j.is_string()) Fail(field, "expected an object path");
        auto it = scope_.objects.find(j.get<std::string>());
        if (it == scope_.objects.end())
            Fail(field, "reference '" + j.get<std::string>() + "' resolves to nothing");
        return it->second;
    }

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T>
    struct IsRef : std::false_type {};
    template <class T>
    struct IsRef<Ref<T>> : std::true_type {};
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

    // Both limits are inclusive. The size is checked before any element is read, so callers may
    // index up to min - 1 without a test and must check the size beyond that.
    std::vector<float> Floats(const nlohmann::json& j, size_t min, size_t max,
                              const std::string& field) const {
        if (!j.is_array() || j.size() < min || j.size() > max)
            Fail(field, "expected a list of " + std::to_string(min) +
                            (min == max ? "" : " to " + std::to_string(max)) + " numbers");
        std::vector<float> out;
        for (auto& e : j) {
            if (!e.is_number()) Fail(field, "expected numbers");
            if (!FitsFloat(e)) Fail(field, std::string("expected numbers, each ") + kFloatRange);
            out.push_back(e.get<float>());
        }
        return out;
    }

    void ReadColor(const nlohmann::json& j, Color& c, const std::string& field) const;
    // A warning naming the file and the field, once per sound reference in the process.
    void ReportMissingSound(const std::string& ref, const std::string& field,
                            const std::string& error) const;

    // An integer that fits T: a count of -1 or 300 in a byte must not wrap round silently.
    template <class T>
    T ReadInteger(const nlohmann::json& j, const std::string& field) const {
        // A number written with a fraction, such as 1.0, is stored as a float by the JSON library
        // and is refused here, even though its value is whole.
        if (!j.is_number_integer()) Fail(field, "expected an integer");
        bool fits;
        if (j.is_number_unsigned()) {
            // Unsigned values are compared as uint64_t, because one above the int64_t maximum
            // would turn negative if read as signed. For a byte, 300 <= 255 is false, so 300 is
            // refused.
            fits = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
        } else {
            int64_t v = j.get<int64_t>();
            // For an unsigned T the sign is tested before the cast; cast first, -1 would become
            // the largest uint64_t and the message would rest on the wrong test.
            fits = std::is_signed_v<T>
                       ? v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                             v <= static_cast<int64_t>(std::numeric_limits<T>::max())
                       : v >= 0 && static_cast<uint64_t>(v) <= std::numeric_limits<T>::max();
        }
        // The unary plus promotes byte-sized types to int, so the limits are formed as numbers.
        if (!fits)
            Fail(field, "integer out of range (" + std::to_string(+std::numeric_limits<T>::min()) +
                            " to " + std::to_string(+std::numeric_limits<T>::max()) + ")");
        return j.get<T>();
    }

    template <class T>
    void ReadRef(const nlohmann::json& j, Ref<T>& value, const std::string& field) const {
        // Null clears the reference on purpose; a path that resolves to nothing is an error
        // instead.
        if (j.is_null()) {
            value.Reset();
            return;
        }
        GameObject* g = ResolveObject(j, field);
        if constexpr (std::is_same_v<T, GameObject>) {
            value = g;
        } else if constexpr (std::is_same_v<T, Transform>) {
            value = &g->transform();
        } else {
            // The path names an object, and the field's type decides which of its components is
            // meant.
            T* c = g->GetComponent<T>();
            if (!c)
                Fail(field, "object '" + j.get<std::string>() +
                                "' has no component of the referenced kind");
            value = c;
        }
    }

    // Both are held by reference, so the JSON object and the scope must outlive the reader.
    const nlohmann::json& json_;
    const ContentScope& scope_;
    std::string objectPath_;
    std::string prefix_;
    std::set<std::string> used_;
};

}  // namespace eng
