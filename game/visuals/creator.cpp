/*
 * Builds sprite objects and template instances in code, while Start keeps one component as
 * Instance. Both kinds of object are created without a parent and then attached through the same
 * helper, which gives them the parent's world scale. The order of scale, parent and position
 * decides where an object ends up.
 */
#include "game/visuals/creator.h"

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

SORVO_COMPONENT(Creator)

eng::Ref<Creator> Creator::Instance;

void Creator::Start() {
    if (Instance && Instance.Get() != this) {
        // A second creator removes its whole object, not just this component.
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

namespace {

// Puts a new object under parent so that its world scale equals the parent's.
void AttachKeepingParentScale(eng::GameObject& g, eng::Transform* parent) {
    if (!parent) return;
    // Without a parent, local scale is world scale, so it is set before attaching. Set afterwards,
    // it would be multiplied by the parent's scale: a parent at 2 would give 4. An instance's own
    // root scale is overwritten here.
    g.transform().SetLocalScale(parent->lossyScale());
    g.transform().SetParent(parent, true);
}

}  // namespace

eng::SpriteRenderer* Creator::CreateSpriteAtPosition(eng::Transform* parent,
                                                     std::shared_ptr<eng::Sprite> sprite,
                                                     eng::Vec3 position, int sortingLayerID,
                                                     int sortingOrder) {
    eng::World* world = parent ? &parent->gameObject().world() : eng::World::Current();
    if (!world) return nullptr;
    // The name is read here because sprite is moved into the renderer below.
    eng::GameObject& g = world->CreateObject(sprite ? sprite->name : "Sprite");
    AttachKeepingParentScale(g, parent);
    // Set after attaching, so that the parent's transform does not shift it.
    g.transform().SetPosition(position);
    auto& sr = g.AddComponent<eng::SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.sortingLayer = sortingLayerID;
    sr.sortingOrder = sortingOrder;
    return &sr;
}

eng::SpriteRenderer* Creator::CreateSpriteAtPosition(eng::Transform* parent,
                                                     std::shared_ptr<eng::Sprite> sprite,
                                                     std::shared_ptr<eng::Material> material,
                                                     eng::Vec3 position, int sortingLayerID,
                                                     int sortingOrder) {
    eng::SpriteRenderer* sr =
        CreateSpriteAtPosition(parent, std::move(sprite), position, sortingLayerID, sortingOrder);
    // Without a material the renderer keeps the one it was created with.
    if (sr && material) sr->material = std::move(material);
    return sr;
}

eng::GameObject* Creator::InstantiateTemplateAtPosition(const std::shared_ptr<eng::Prefab>& prefab,
                                                        eng::Transform* parent, eng::Vec3 position,
                                                        float destroyTime) {
    if (!prefab) return nullptr;
    eng::GameObject& g = eng::Instantiate(*prefab, position);
    g.transform().SetRotation(eng::Quat{});
    AttachKeepingParentScale(g, parent);
    if (destroyTime > 0) g.world().Destroy(&g, destroyTime);
    return &g;
}
