// Activates an object the first time something with `targetTag` enters this trigger volume; later
// entries do nothing for the life of the component.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace kv::game {

class TriggerActivator : public Component {
public:
    ObjectRef targetObject;  // the object to activate
    std::string targetTag = "Player";

    static void Describe(Fields<TriggerActivator>& f);

    void OnTriggerEnter(Collider& other) override;

private:
    bool hasActivated = false;  // set on the first entry, even when the target is missing
};

}  // namespace kv::game
