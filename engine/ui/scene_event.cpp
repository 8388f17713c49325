/*
 * Keeps the table of methods that content can name and fires events through it, resolving each
 * call by name at every firing.
 */
#include "engine/ui/scene_event.h"

#include <map>

namespace eng {

namespace {
// Built on first use, so registrations during static initialisation find it ready.
std::map<std::string, SceneMethod>& Methods() {
    static std::map<std::string, SceneMethod> m;
    return m;
}
}  // namespace

bool SceneMethods::Add(SceneMethod method) {
    // Copied before the move below; a repeated name replaces the earlier entry.
    std::string key = method.name;
    Methods()[key] = std::move(method);
    return true;
}

const SceneMethod* SceneMethods::Find(const std::string& name) {
    auto it = Methods().find(name);
    return it == Methods().end() ? nullptr : &it->second;
}

void SceneEvent::Invoke() const {
    // Copied first: a handler may rewire the event it is called from.
    std::vector<SceneCall> copy = calls;
    for (const SceneCall& call : copy) {
        GameObject* g = call.target.Get();
        const SceneMethod* m = SceneMethods::Find(call.method);
        if (!g || !m) continue;
        if (Component* c = m->find(*g)) m->call(*c);
    }
    listeners_.Invoke();
}

}  // namespace eng
