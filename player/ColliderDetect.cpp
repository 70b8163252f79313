/*
 * Both event methods wrap their call in a lambda, and Forward decides whether the parent's
 * components get it. A parent that carries this component too passes the event on to its own
 * parent by the same rule.
 */
#include "player/ColliderDetect.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"

REGISTER_COMPONENT(ColliderDetect);

template <class Fn>
void ColliderDetect::Forward(Fn&& deliver) {
    GameObject* parent = gameObject()->parent();
    if (!parent) return;
    // With no collider here, or one attached to another body or to none, the event is forwarded.
    if (const Collider2D* own = GetComponent<Collider2D>()) {
        const Rigidbody2D* body = own->attachedRigidbody();
        if (body && body->gameObject() == parent) return;
    }
    // A handler may destroy or hide things: take the list first and re-check each one.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : parent->components()) receivers.emplace_back(c.get());
    for (const Handle<Component>& h : receivers)
        if (Component* c = h.Get(); c && c->isActiveAndEnabled()) deliver(c);
}

void ColliderDetect::OnTriggerEnter2D(Collider2D* other) {
    Forward([other](Component* c) { c->OnTriggerEnter2D(other); });
}

void ColliderDetect::OnCollisionEnter2D(const Collision2D& collision) {
    Forward([&collision](Component* c) { c->OnCollisionEnter2D(collision); });
}
