#pragma once
// Makes sprite objects and template instances at a position; the scene's single creator component
// is Instance. Both factories are static: they work without an Instance in the scene.
#include <memory>

#include "engine/content/content_loader.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace eng {
class SpriteRenderer;
class Material;
}  // namespace eng

class Creator : public eng::Component {
public:
    static eng::Ref<Creator> Instance;

    template <class F>
    void Fields(F&) {}

    void Start() override;

    // A new object showing sprite at world position; under parent (taking its world scale) when
    // given.
    static eng::SpriteRenderer* CreateSpriteAtPosition(eng::Transform* parent,
                                                       std::shared_ptr<eng::Sprite> sprite,
                                                       eng::Vec3 position, int sortingLayerID,
                                                       int sortingOrder);
    // The same with the display's material set when material is given.
    static eng::SpriteRenderer* CreateSpriteAtPosition(eng::Transform* parent,
                                                       std::shared_ptr<eng::Sprite> sprite,
                                                       std::shared_ptr<eng::Material> material,
                                                       eng::Vec3 position, int sortingLayerID,
                                                       int sortingOrder);
    // A new instance at world position with no rotation, or nullptr without a template; destroyed
    // after destroyTime seconds when that is above 0.
    static eng::GameObject* InstantiateTemplateAtPosition(
        const std::shared_ptr<eng::Prefab>& prefab, eng::Transform* parent, eng::Vec3 position,
        float destroyTime);
};
