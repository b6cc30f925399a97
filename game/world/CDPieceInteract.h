// Counts a CD piece the first frame its screen (targetUI) is open: sits on that screen, so it runs
// only while the screen shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class CDPieceInteract : public Component {
public:
    int cdIndex = 3;
    ObjectRef targetUI;

    static void Describe(Fields<CDPieceInteract>& f);

    void Update() override;

private:
    bool hasCollected = false;
};

}  // namespace kv::game
