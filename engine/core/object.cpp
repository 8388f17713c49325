/*
 * Changes state on game objects and components, then tells the world, which keeps activation,
 * roots and coroutines in step. Setters return early when nothing changes, so the world hears only
 * of real transitions.
 */
#include "engine/core/object.h"

#include "engine/core/world.h"

namespace eng {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough to make the whole subtree inactive, whatever its own flags
    // say.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.UpdateActivation(*this);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

Component& GameObject::Attach(std::unique_ptr<Component> component, bool frameCalls) {
    Component& c = *component;
    // The owner must be set before ComponentAttached, because the component reaches its object and
    // world through it.
    c.owner_ = this;
    c.frameCalls_ = frameCalls;
    components_.push_back(std::move(component));
    world_.ComponentAttached(c);
    return c;
}

bool GameObject::Alive(const Component& c) {
    return !c.destroyed_;
}

void GameObject::ParentChanged(Transform* oldParent) {
    // True only when exactly one of the two parents is null; moving between two parents leaves the
    // root list alone.
    if ((oldParent == nullptr) != (transform_.parent() == nullptr))
        world_.RootChanged(*this, transform_.parent() == nullptr);
    world_.UpdateActivation(*this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->world().ComponentEnabledChanged(*this);
}

CoroutineId Component::StartCoroutine(Coroutine coroutine) {
    return world().StartCoroutine(*this, std::move(coroutine));
}
void Component::StopCoroutine(CoroutineId id) {
    world().StopCoroutine(id);
}
void Component::StopAllCoroutines() {
    world().StopCoroutines(*this);
}

}  // namespace eng
