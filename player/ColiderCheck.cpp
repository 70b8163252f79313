/*
 * Awake settles which body will be released, and a contact then only switches that body's type.
 * Nothing here switches it back.
 */
#include "player/ColiderCheck.h"

#include "platform/physics/Collider2D.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"

REGISTER_COMPONENT(ColiderCheck);

void ColiderCheck::Awake() {
    // A target set beforehand wins over the path from the data.
    if (rigidbodyTarget) return;
    GameObject* target = targetPath_.empty() ? gameObject() : gameObject()->FindChild(targetPath_);
    if (target) rigidbodyTarget = target->GetComponent<Rigidbody2D>();
    // A missing body is reported only when the data named the field, even with an empty path; a
    // component without the field stays silent.
    if (!rigidbodyTarget && hasPath_)
        Log::Error("ColiderCheck on '" + gameObject()->name + "': no Rigidbody2D at '" + targetPath_ +
                   "'; nothing will be released");
}

void ColiderCheck::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    // The hero's collider may sit on a child of the hero's body.
    const Rigidbody2D* body = other->attachedRigidbody();
    if (!other->gameObject()->CompareTag("Player") && !(body && body->gameObject()->CompareTag("Player"))) return;
    if (Rigidbody2D* target = rigidbodyTarget.Get()) target->SetBodyType(RigidbodyType2D::Dynamic);
}

void ColiderCheck::ReadFields(const nlohmann::json& j) {
    if (j.is_object() && j.contains("rigidbodyTarget")) hasPath_ = true;
    Fields::Read(j, "rigidbodyTarget", targetPath_);
}

void ColiderCheck::RemapReferences(const ReferenceMap& map) { map.Remap(rigidbodyTarget); }
