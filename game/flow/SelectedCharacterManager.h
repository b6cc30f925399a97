// The process-wide holder of the chosen character: 0 Tavo, 1 Mirel, 2 Kest, 3 Oren, 4 Dalvi,
// 5 Pell, 6 Brisa, or -1 while none is chosen. The first manager to wake becomes Instance and
// survives scene loads; a later one (the selection scene's own, on a second visit) removes itself,
// so the earlier value stays until the next confirmation overwrites it. Nothing is persisted.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace kv::game {

class SelectedCharacterManager : public Component {
  public:
    // The one live manager, or null. Read it when needed; do not keep the pointer.
    static Ref<SelectedCharacterManager> Instance;

    int selectedCharacterIndex = -1;  // written by the selector's YES, the auto-setter and the reset

    static void Describe(Fields<SelectedCharacterManager>& f);

    void Awake() override;
    void OnDestroy() override;

    void ResetSelectedCharacter();

    // Creates "SelectedCharacterManager (AutoCreated)", a surviving object whose manager becomes
    // Instance, for when none exists (index -1 until the caller sets it).
    static SelectedCharacterManager* CreateSurviving();
};

}  // namespace kv::game
