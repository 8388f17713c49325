#pragma once
// The component registry: content files name components by kind ("SlotController") and set their
// declared fields. A component's .cpp registers it once:  SORVO_COMPONENT(Sorvo::SlotController)
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/field_reader.h"

namespace eng {

struct ComponentKind {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, FieldReader&)> readFields;
    bool frameCalls = true;  // see HasFrameCalls
};

class ComponentRegistry {
public:
    // False when the name is taken already; a different type under a taken name is a conflict.
    static bool Add(ComponentKind kind);
    // Names that more than one component type tried to register (only the first one counts).
    static std::vector<std::string> Conflicts();
    static const ComponentKind* Find(const std::string& name);
    static const ComponentKind* Find(std::type_index type);
    static std::vector<std::string> Names();
};

// "Sorvo::SlotController" -> "SlotController"
std::string KindNameFromQualified(const char* qualified);

// A component may check its values as read, beside its Fields:
//     void CheckFields(FieldReader& r) { if (size.x < 0) r.Fail("size", "expected ..."); }
template <class T>
concept HasFieldCheck = requires(T& t, FieldReader& r) {
    t.CheckFields(r);
};

template <class T>
bool RegisterComponent(const char* qualifiedName) {
    ComponentKind kind{KindNameFromQualified(qualifiedName), std::type_index(typeid(T)),
                       [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
                       [](Component& c, FieldReader& r) {
                           if constexpr (HasFields<T>) static_cast<T&>(c).Fields(r);
                           if constexpr (HasFieldCheck<T>) static_cast<T&>(c).CheckFields(r);
                       },
                       HasFrameCalls<T>()};
    return ComponentRegistry::Add(std::move(kind));
}

}  // namespace eng

#define SORVO_CONCAT_INNER(a, b) a##b
#define SORVO_CONCAT(a, b) SORVO_CONCAT_INNER(a, b)
#define SORVO_COMPONENT(Type)                                                                \
    [[maybe_unused]] static const bool SORVO_CONCAT(sorvo_component_registered_, __LINE__) = \
        ::eng::RegisterComponent<Type>(#Type);
