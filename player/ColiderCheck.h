#pragma once
// Releases a hanging or resting body when the hero comes near: a trigger contact with an
// object tagged "Player" makes `rigidbodyTarget` dynamic, so it starts to fall or swing.
//
// Data: {"type": "ColiderCheck", "rigidbodyTarget": "path/of/object"} (from this object;
// "" or left out: the body on this object).
#include <string>

#include "platform/engine/Object.h"

class Rigidbody2D;

class ColiderCheck : public ComponentT<ColiderCheck> {
public:
    Handle<Rigidbody2D> rigidbodyTarget;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override;

private:
    std::string targetPath_;
    bool hasPath_ = false;
};
