#pragma once
// Events wired in content as well as in code, such as a button's onClick. Content names a target
// object and a registered method of one of its components:
//     "onClick": [ { "target": "HUD/Menu", "method": "SlotMenuController.LinesPlus_Click" } ]
// A component's .cpp makes a method callable from content once:
//     SORVO_METHOD(Sorvo::SlotMenuController, LinesPlus_Click)
// and declares the event among its fields with SceneEventField, which checks every call at load
// time.
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/field_reader.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace eng {

struct SceneMethod {
    std::string name;  // "Kind.Method"
    std::function<Component*(GameObject&)> find;
    std::function<void(Component&)> call;
};

class SceneMethods {
public:
    static bool Add(SceneMethod method);
    static const SceneMethod* Find(const std::string& name);
};

template <class T, auto Method>
bool RegisterSceneMethod(const char* qualifiedType, const char* method) {
    return SceneMethods::Add({KindNameFromQualified(qualifiedType) + "." + method,
                              [](GameObject& g) -> Component* { return g.GetComponent<T>(); },
                              [](Component& c) { (static_cast<T&>(c).*Method)(); }});
}

// One call of an event as content wires it.
struct SceneCall {
    Ref<GameObject> target;
    std::string method;

    template <class F>
    void Fields(F& f) {
        f("target", target);
        f("method", method);
    }
};

class SceneEvent {
public:
    std::vector<SceneCall> calls;  // from content, invoked first

    // Code listeners; the id removes one again.
    int AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }
    bool empty() const { return calls.empty() && listeners_.Empty(); }

    // Calls whose target or component is gone are skipped.
    void Invoke() const;

private:
    Event<> listeners_;
};

// Declares an event field and, when content is read, rejects calls that name an unknown method or
// a target without the method's component.
template <class F, class C>
void SceneEventField(F& f, C& component, const char* name, SceneEvent& event) {
    f(name, event.calls);
    if constexpr (std::is_same_v<F, FieldReader>) {
        const ComponentKind* kind = ComponentRegistry::Find(std::type_index(typeid(component)));
        std::string prefix = (kind ? kind->name + "." : std::string()) + name;
        for (size_t i = 0; i < event.calls.size(); ++i) {
            const SceneCall& call = event.calls[i];
            std::string field = prefix + "[" + std::to_string(i) + "]";
            const SceneMethod* m = SceneMethods::Find(call.method);
            if (!m) f.Fail(field + ".method", "unknown method '" + call.method + "'");
            if (!call.target) f.Fail(field + ".target", "a call needs a target object");
            if (!m->find(*call.target))
                f.Fail(field + ".target", "object has no component for '" + call.method + "'");
        }
    }
}

}  // namespace eng

#define SORVO_METHOD(Type, Method)                                                        \
    [[maybe_unused]] static const bool SORVO_CONCAT(sorvo_method_registered_, __LINE__) = \
        ::eng::RegisterSceneMethod<Type, &Type::Method>(#Type, #Method);
