/*
 * Turns JSON documents into game objects in two phases. Builder first creates the whole tree of
 * staged objects, with transforms and components, recursing through children and prefabs while
 * component fields go on a pending list. Then it reads those fields in list order, which lets
 * references point at any object and puts overrides after the prefab's own values. Objects stay
 * staged until Activate, which LoadInto and Instantiate call once building has succeeded. Prefab
 * documents come through the Assets cache, from a loader registered at the end.
 */
#include "engine/content/content_loader.h"

#include <set>

#include "engine/content/registry.h"

namespace eng {

namespace {

// One set of fields waiting for ApplyFields. A component can have several entries: its own, then
// one for each override. The pointers own nothing, so the objects and the Builder's scopes must
// last until the list has been read.
struct PendingFields {
    Component* component;
    const ComponentKind* kind;
    nlohmann::json fields;
    const ContentScope* scope;  // the file that wrote these fields; references resolve in its names
    std::string objectPath;     // the object's path in that file
};

// BuildObject refuses any key not listed here, so a new object key has to be added here as well as
// read there.
const std::set<std::string> kObjectKeys = {"name",     "active", "position",
                                           "rotation", "scale",  "components",
                                           "children", "prefab", "overrides"};

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Serves one Build call. Nested prefabs go through the same instance, so the pending fields and
// created objects of every level end up in one list each.
class Builder {
public:
    Builder(World& world) : world_(world) {}

    std::vector<GameObject*> Build(const nlohmann::json& doc, const std::string& file,
                                   Transform* parent) {
        ContentScope& scope = NewScope(file);
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw ContentError(file, "", "objects",
                               "expected a top-level object with an \"objects\" list");
        std::vector<GameObject*> roots;
        try {
            for (auto& o : doc["objects"])
                roots.push_back(&BuildObject(o, scope, "", parent, 0, 1));
            // Inside the try, so that a bad field value also undoes every object made, not just a
            // bad structure.
            ApplyFields();
        } catch (...) {
            // Newest first: children go before their parents, so every pointer is still valid.
            for (auto it = created_.rbegin(); it != created_.rend(); ++it)
                world_.DestroyImmediate(*it);
            throw;
        }
        return roots;
    }

private:
    // Each scope has its own allocation, so references returned here and pointers kept in pending_
    // stay valid when the vector grows.
    ContentScope& NewScope(const std::string& file) {
        scopes_.push_back(std::make_unique<ContentScope>());
        scopes_.back()->file = file;
        return *scopes_.back();
    }

    // depth counts prefab instances around this object, level the objects from the top.
    GameObject& BuildObject(const nlohmann::json& o, ContentScope& scope,
                            const std::string& parentPath, Transform* parent, int depth,
                            int level) {
        if (!o.is_object())
            throw ContentError(scope.file, parentPath, "", "an object entry must be a JSON object");
        // The level carries on through prefabs, so the limit holds for the combined tree and not
        // for each file.
        if (level > ContentLoader::kMaxObjectDepth)
            throw ContentError(scope.file, parentPath, "children",
                               "objects nest deeper than " +
                                   std::to_string(ContentLoader::kMaxObjectDepth) + " levels");
        if (o.contains("name") && !o["name"].is_string())
            throw ContentError(scope.file, parentPath, "name", "expected a string");
        // A prefab instance without a name of its own keeps the prefab's.
        std::string name = o.value("name", std::string());
        // For a prefab instance without a name this path is provisional and serves error messages
        // only; the real one is known once the prefab is built.
        std::string path = JoinPath(parentPath, name.empty() ? "Object" : name);
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!kObjectKeys.count(it.key()))
                throw ContentError(scope.file, path, it.key(), "unknown key");

        GameObject* g;
        if (o.contains("prefab")) {
            g = &BuildPrefabInstance(o, scope, parentPath, name, parent, depth, level);
            // With no name given and a prefab root called "Tile", the path changes from "Object"
            // to "Tile". The object is already in created_, put there by the inner BuildObject, so
            // only the other branch adds one.
            path = JoinPath(parentPath, g->name());
        } else {
            if (o.contains("overrides"))
                throw ContentError(scope.file, path, "overrides",
                                   "only a prefab instance has overrides");
            g = &world_.CreateStagedObject(name.empty() ? "Object" : name, parent);
            created_.push_back(g);
        }
        // Siblings with the same name share a path, and the later one takes the entry.
        scope.objects[path] = g;
        // From here on an instance is treated like a plain object: a transform key it gives
        // replaces the value of the prefab's root, a missing one leaves it, and its components and
        // children are added to the prefab's.
        ReadTransform(o, *g, scope, path);
        if (o.contains("active")) {
            bool active = true;
            FieldReader(o, scope, path).Read(o["active"], active, "active");
            g->SetActive(active);
        }
        if (o.contains("components")) {
            if (!o["components"].is_array())
                throw ContentError(scope.file, path, "components", "expected a list");
            for (auto& c : o["components"]) AddComponent(c, *g, scope, path);
        }
        if (o.contains("children")) {
            if (!o["children"].is_array())
                throw ContentError(scope.file, path, "children", "expected a list");
            for (auto& c : o["children"])
                BuildObject(c, scope, path, &g->transform(), depth, level + 1);
        }
        return *g;
    }

    GameObject& BuildPrefabInstance(const nlohmann::json& o, ContentScope& outer,
                                    const std::string& parentPath, const std::string& name,
                                    Transform* parent, int depth, int level) {
        std::string path = JoinPath(parentPath, name.empty() ? "Object" : name);
        // This counter is what stops a prefab whose root is an instance of itself, because level
        // does not grow on that way down. Depth starts at 0, so 17 instances may nest and the next
        // one is refused.
        if (depth > 16)
            throw ContentError(outer.file, path, "prefab",
                               "prefabs nest too deep (a prefab that contains itself?)");
        if (!o["prefab"].is_string())
            throw ContentError(outer.file, path, "prefab", "expected a prefab reference");
        std::string error;
        auto prefab = Assets::Load<Prefab>(o["prefab"].get<std::string>(), &error);
        if (!prefab) throw ContentError(outer.file, path, "prefab", error);
        // The loader has already checked that this list exists, but not its length. The local
        // shared pointer keeps the document alive during the build; pending fields are copies and
        // do not need it afterwards.
        const auto& objects = prefab->document["objects"];
        if (objects.size() != 1)
            throw ContentError(prefab->ref, "", "objects", "a prefab has exactly one root object");
        ContentScope& inner = NewScope(prefab->ref);
        // Entries from this index on belong to this instance, nested prefabs included, which
        // bounds the search in ApplyOverrides.
        size_t firstPending = pending_.size();
        // The level is passed unchanged, as the prefab's root stands in for the instance entry
        // instead of lying below it.
        GameObject& g = BuildObject(objects[0], inner, "", parent, depth + 1, level);
        // The instance's objects are also reachable from the outer file, under the instance's own
        // path.
        std::string innerRoot = g.name();
        // The old name is kept in innerRoot first, because the keys of inner.objects still begin
        // with it after the rename.
        if (!name.empty()) g.SetName(name);
        path = JoinPath(parentPath, g.name());
        // Swaps the root part of each path. With root "Tile" and the instance at "Board/A",
        // "Tile/Icon" loses its first 4 characters and becomes "Board/A/Icon".
        for (auto& [p, obj] : inner.objects) outer.objects[path + p.substr(innerRoot.size())] = obj;
        if (o.contains("overrides"))
            ApplyOverrides(o["overrides"], inner, innerRoot, firstPending, outer, path);
        return g;
    }

    // Overridden fields are read after the prefab's own, in the outer file's names; the prefab's
    // own fields keep resolving inside the instance.
    void ApplyOverrides(const nlohmann::json& overrides, const ContentScope& inner,
                        const std::string& innerRoot, size_t firstPending,
                        const ContentScope& outer, const std::string& path) {
        if (!overrides.is_object())
            throw ContentError(outer.file, path, "overrides", "expected an object");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            // An empty key means the prefab's root and any other key a path below it: with root
            // "Tile", "Icon" looks up "Tile/Icon". The lookup uses the prefab's names, while
            // objectPath holds the outer file's for messages.
            std::string target = it.key().empty() ? innerRoot : innerRoot + "/" + it.key();
            std::string objectPath = it.key().empty() ? path : path + "/" + it.key();
            auto obj = inner.objects.find(target);
            if (obj == inner.objects.end())
                throw ContentError(outer.file, path, "overrides",
                                   "no object '" + it.key() + "' in the prefab");
            if (!it.value().is_object())
                throw ContentError(outer.file, objectPath, "overrides",
                                   "expected an object per path");
            for (auto kind = it.value().begin(); kind != it.value().end(); ++kind) {
                const PendingFields* found = nullptr;
                // Stops at the first match, so when an object has two components of one kind, the
                // override goes to the one added first. AddComponent queues an entry even for a
                // component without fields, so that one is found too.
                for (size_t i = firstPending; i < pending_.size() && !found; ++i) {
                    const PendingFields& p = pending_[i];
                    if (&p.component->gameObject() == obj->second && p.kind->name == kind.key())
                        found = &p;
                }
                if (!found)
                    throw ContentError(outer.file, objectPath, "overrides",
                                       "the prefab's object has no " + kind.key());
                if (!kind.value().is_object())
                    throw ContentError(outer.file, objectPath, "overrides",
                                       "expected an object of fields");
                // The push may move the vector's storage, so found must not be used after it.
                // Inner instances append their overrides before outer ones, so the outermost
                // file's values are read last.
                pending_.push_back(
                    {found->component, found->kind, kind.value(), &outer, objectPath});
            }
        }
    }

    // Transform values are applied at once instead of being queued, and a key that is absent
    // leaves the transform as it was.
    void ReadTransform(const nlohmann::json& o, GameObject& g, ContentScope& scope,
                       const std::string& path) {
        FieldReader r(o, scope, path);
        Transform& t = g.transform();
        if (o.contains("position")) {
            Vec3 p;
            r.Read(o["position"], p, "position");
            t.SetLocalPosition(p);
        }
        if (o.contains("rotation")) {
            Vec3 e;
            r.Read(o["rotation"], e, "rotation");
            t.SetLocalEulerAngles(e);
        }
        if (o.contains("scale")) {
            Vec3 s;
            r.Read(o["scale"], s, "scale");
            t.SetLocalScale(s);
        }
    }

    void AddComponent(const nlohmann::json& c, GameObject& g, ContentScope& scope,
                      const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            throw ContentError(scope.file, path, "components", "each component needs a \"type\"");
        std::string type = c["type"].get<std::string>();
        const ComponentKind* kind = ComponentRegistry::Find(type);
        if (!kind) throw ContentError(scope.file, path, "type", "unknown component '" + type + "'");
        Component& comp = g.AddComponent(kind->create(), kind->frameCalls);
        if (c.contains("enabled")) {
            bool enabled = true;
            FieldReader(c, scope, path).Read(c["enabled"], enabled, type + ".enabled");
            comp.SetEnabled(enabled);
        }
        // A copy, since the document is const and may be a cached prefab that is built again. The
        // two keys handled here are removed so that RejectUnknown meets only the component's own
        // fields.
        nlohmann::json fields = c;
        fields.erase("type");
        fields.erase("enabled");
        pending_.push_back({&comp, kind, std::move(fields), &scope, path});
    }

    // After every object exists, so that references can point anywhere in the file.
    void ApplyFields() {
        // List order matters: a prefab's own fields come before the overrides on them. Each entry
        // resolves names in the scope of the file that wrote it, so one component may be read
        // through two scopes.
        for (auto& p : pending_) {
            FieldReader r(p.fields, *p.scope, p.objectPath, p.kind->name + ".");
            p.kind->readFields(*p.component, r);
            // Has to follow readFields, which is what asks for the known fields.
            r.RejectUnknown();
        }
    }

    World& world_;
    // One for the document and one for each prefab instance, all kept until the Builder ends
    // because pending_ points into them.
    std::vector<std::unique_ptr<ContentScope>> scopes_;
    std::vector<PendingFields> pending_;
    std::vector<GameObject*> created_;  // every object made, in creation order
};

// "line 5, column 7" of the byte the parser stopped at (1-based, as the parser counts it).
std::string PlaceOf(const std::string& text, size_t byte) {
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    // Column 1 is the fallback for byte 0, which would otherwise give column 0.
    size_t column = byte > lineStart ? byte - lineStart : 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The byte (1-based) where lists and objects first nest deeper than the limit, or 0. Checked
// before parsing, so that a hostile file costs neither deep recursion nor its memory.
size_t TooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string, while a quote after an escaped backslash does. Brackets inside strings are
            // not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > ContentLoader::kMaxNesting) return i + 1;
        } else if (c == ']' || c == '}') {
            // An unmatched closer takes the depth below zero; the parser, which runs next, gets no
            // further than that closer.
            --depth;
        }
    }
    return 0;
}

// The library's own parser, keeping where an error happened: its error for a number out of range
// carries no position of its own.
class PlacedParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    // The false turns off the base class's own throwing, so that errors arrive in parse_error.
    explicit PlacedParser(nlohmann::json& result) : json_sax_dom_parser(result, false) {}

    // Hides the base's function instead of overriding it; sax_parse is a template on the handler's
    // type, so it calls this one. Returning false ends the parse.
    template <class Exception>
    bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
        failed = true;
        errorByte = byte;
        // The library's text starts "[json.exception.parse_error.101] parse error at line 1,
        // column 2: "; keep only what went wrong.
        std::string what = e.what();
        size_t at = what.find("] ");
        if (at != std::string::npos) what = what.substr(at + 2);
        // A number out of range has no "parse error" prefix, so its text is kept whole.
        if (what.rfind("parse error", 0) == 0 && (at = what.find(": ")) != std::string::npos)
            what = what.substr(at + 2);
        error = what;
        return false;
    }

    bool failed = false;
    size_t errorByte = 0;
    std::string error;
};

}  // namespace

nlohmann::json ContentLoader::ParseText(const std::string& text, const std::string& fileName) {
    if (size_t at = TooDeepAt(text))
        throw ContentError(fileName, "", "",
                           PlaceOf(text, at) + ": lists and objects nest deeper than " +
                               std::to_string(kMaxNesting) + " levels");
    nlohmann::json result;
    PlacedParser parser(result);
    try {
        nlohmann::json::sax_parse(text, &parser);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(fileName, "", "", e.what());  // whatever else it throws names the file
    }
    // A syntax error does not throw, so this flag is the only sign that result must not be used.
    if (parser.failed)
        throw ContentError(fileName, "", "", PlaceOf(text, parser.errorByte) + ": " + parser.error);
    return result;
}

nlohmann::json ContentLoader::ParseFile(const std::string& ref) {
    std::string text, error;
    if (!Assets::ReadText(ref, &text, &error)) throw ContentError(ref, "", "", error);
    return ParseText(text, ref);
}

std::vector<GameObject*> ContentLoader::BuildStaged(World& world, const nlohmann::json& document,
                                                    const std::string& fileName,
                                                    Transform* parent) {
    // The Builder and its scopes end with this statement; by then ApplyFields has read every
    // pending entry.
    return Builder(world).Build(document, fileName, parent);
}

void ContentLoader::Activate(World& world, const std::vector<Ref<GameObject>>& roots) {
    // A root whose Ref no longer gives an object is skipped, for example one destroyed while an
    // earlier root was being activated.
    for (const Ref<GameObject>& r : roots)
        if (GameObject* g = r.Get()) world.Activate(*g);
}

std::vector<GameObject*> ContentLoader::LoadInto(World& world, const std::string& ref) {
    auto roots = BuildStaged(world, ParseFile(ref), ref);
    // Nothing is activated until the whole file is built and its fields are read, so a file that
    // fails leaves no live objects.
    Activate(world, std::vector<Ref<GameObject>>(roots.begin(), roots.end()));
    return roots;
}

namespace {
GameObject& InstantiateAt(const Prefab& prefab, const Vec3* position, Transform* parent) {
    // A parent decides the world; World::Current() counts only without one.
    World* target = parent ? &parent->gameObject().world() : World::Current();
    if (!target) throw ContentError(prefab.ref, "", "", "no world to instantiate into");
    World& world = *target;
    auto roots = ContentLoader::BuildStaged(world, prefab.document, prefab.ref, parent);
    // Build has returned by now and undoes nothing more, so surplus roots are destroyed here
    // before the throw.
    if (roots.size() != 1) {
        for (GameObject* r : roots) world.DestroyImmediate(r);
        throw ContentError(prefab.ref, "", "objects", "a prefab has exactly one root object");
    }
    // Set before Activate, so the object does not become active at the prefab's own place. Null
    // keeps that place.
    if (position) roots[0]->transform().SetPosition(*position);
    world.Activate(*roots[0]);
    return *roots[0];
}
}  // namespace

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    return InstantiateAt(prefab, nullptr, parent);
}

GameObject& Instantiate(const Prefab& prefab, Vec3 position, Transform* parent) {
    return InstantiateAt(prefab, &position, parent);
}

namespace {
// Prefabs are assets like any other: loaded by reference, parsed once, cached.
const bool kPrefabLoader = [] {
    // The constant exists so that this call runs during static initialisation.
    Assets::RegisterLoader<Prefab>(
        [](const std::string& ref, std::string* error) -> std::shared_ptr<Prefab> {
            try {
                auto p = std::make_shared<Prefab>();
                // The reference also serves as the file name in errors and scopes when the prefab
                // is built.
                p->ref = ref;
                p->document = ContentLoader::ParseFile(ref);
                // Checked once here, so that code using a cached prefab can index "objects"
                // directly. A failed check returns nullptr, so the bad document is not cached.
                if (!p->document.is_object() || !p->document.contains("objects") ||
                    !p->document["objects"].is_array()) {
                    *error = ref + ": expected a top-level object with an \"objects\" list";
                    return nullptr;
                }
                return p;
            } catch (const ContentError& e) {
                *error = e.what();
                return nullptr;
            }
        });
    return true;
}();
}  // namespace

}  // namespace eng
