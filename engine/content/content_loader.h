#pragma once
// Scene and prefab files. Format:
//   { "objects": [ {
//       "name": "Reel1", "active": true,
//       "position": [x, y, z], "rotation": [ex, ey, ez] (degrees), "scale": [x, y, z],
//       "components": [ { "type": "SpriteRenderer", "enabled": true, "<field>": value, ... } ],
//       "children": [ ...objects... ],
//       "prefab": "prefabs/reel.json",                    (optional: this object is an instance of
//       it;
//                                                        without a "name" it keeps the prefab's)
//       "overrides": { "Child/Path": { "SpriteRenderer": { "<field>": value } } }   (for a prefab
//       instance;
//                                                                                   "" is the
//                                                                                   instance root)
//   } ] }
// Object references are paths from the file's top level ("Machine/Reels/Reel1"); inside a prefab
// they are paths within the prefab, and overridden fields resolve in the names of the file that
// overrides. A broken file throws ContentError and leaves nothing behind.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace eng {

// An object template loaded from a prefab file.
struct Prefab {
    std::string ref;
    nlohmann::json document;
};

class ContentLoader {
public:
    // Lists and objects nest at most this deep in a content file.
    static constexpr int kMaxNesting = 100;
    // Objects (children and prefab instances) nest at most this deep below a file's top level.
    static constexpr int kMaxObjectDepth = 32;

    // Parses a content file; every error names the file, the line and the column.
    static nlohmann::json ParseFile(const std::string& ref);
    static nlohmann::json ParseText(const std::string& text, const std::string& fileName);

    // Builds the objects of a document without waking them. Throws ContentError; on error nothing
    // stays.
    static std::vector<GameObject*> BuildStaged(World& world, const nlohmann::json& document,
                                                const std::string& fileName,
                                                Transform* parent = nullptr);

    // Wakes staged roots in order; one that an earlier root's callbacks destroyed is skipped.
    static void Activate(World& world, const std::vector<Ref<GameObject>>& roots);

    // Builds and wakes the objects of a scene file as new roots.
    static std::vector<GameObject*> LoadInto(World& world, const std::string& ref);
};

// Clones a prefab: the new object's world position is position, under parent when given.
GameObject& Instantiate(const Prefab& prefab, Vec3 position, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace eng
