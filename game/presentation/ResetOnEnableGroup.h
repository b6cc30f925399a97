// Puts every rigid body under its object (its own included) back where it was at Start, at rest,
// each time the object is activated again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv {
class Rigidbody;
}

namespace kv::game {

class ResetOnEnableGroup : public Component {
public:
    static void Describe(Fields<ResetOnEnableGroup>& f);

    void Start() override;
    void OnEnable() override;

private:
    std::vector<Vec3> initialPositions;  // world, one per body
    std::vector<Quat> initialRotations;  // world, one per body
    std::vector<Ref<Rigidbody>> rigidbodies;
};

}  // namespace kv::game
