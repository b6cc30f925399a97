// A thing's look-at prompt: one or more interface objects (often shared between things, such as
// the one "PICK UP" label) that ShowPrompt activates and HidePrompt deactivates. No counting: the
// last call wins, so the ray hides the old prompt before showing the new one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace kv::game {

class LookAtText : public Component {
public:
    bool isDisabled = false;  // while true, ShowPrompt does nothing

    static void Describe(Fields<LookAtText>& f);

    void Start() override;
    // Refused while the player is blocked or isDisabled is set.
    void ShowPrompt();
    // Always hides.
    void HidePrompt();

    const std::vector<ObjectRef>& PromptUIs() const { return promptUIs; }

private:
    std::vector<ObjectRef> promptUIs;  // empty entries are skipped
};

}  // namespace kv::game
