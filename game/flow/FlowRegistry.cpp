/*
 * Registers the flow component types with ComponentRegistry, each under a string equal to its
 * class name. RegisterFlowComponents does this in one pass, and a static flag turns repeated calls
 * into no-ops.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"
#include "game/flow/AdjustTimeScale.h"
#include "game/flow/AutoSceneChangerWithFade.h"
#include "game/flow/BrightnessManager.h"
#include "game/flow/CharacterSelector.h"
#include "game/flow/CursorEnabler.h"
#include "game/flow/EndingAController.h"
#include "game/flow/EndingBController.h"
#include "game/flow/EndingTracker.h"
#include "game/flow/EscPanelUIManager.h"
#include "game/flow/FullScreenToggle.h"
#include "game/flow/GamePauseManager.h"
#include "game/flow/GameResetController.h"
#include "game/flow/IntroAutoSkipWithTimeline.h"
#include "game/flow/LoadingBarController.h"
#include "game/flow/LookOptionsManager.h"
#include "game/flow/MouseSensitivityManager.h"
#include "game/flow/ResetManager.h"
#include "game/flow/SceneLoadOnActive.h"
#include "game/flow/SelectedCharacterAutoSetter.h"
#include "game/flow/SelectedCharacterManager.h"
#include "game/flow/SelectedCharacterUIActivator.h"
#include "game/flow/StartTransition.h"
#include "game/flow/TrueEndingMarker.h"
#include "game/flow/VolumeManager.h"

namespace kv::game {

void RegisterFlowComponents() {
    // The flag lasts for the whole run of the program. It is a plain bool without locking, so the
    // guard holds for calls that come one after another, not for first calls made at the same time
    // from several threads.
    static bool done = false;
    if (done) return;
    // Set before the registrations, so that a nested call made during them would also return at
    // once.
    done = true;
    // The template argument picks the class and the string is the name it is registered under. The
    // compiler does not tie the two together, so renaming a class leaves its string unchanged. A
    // new component needs both its include above and a line here; the list is kept in alphabetical
    // order.
    ComponentRegistry::Register<AdjustTimeScale>("AdjustTimeScale");
    ComponentRegistry::Register<AutoSceneChangerWithFade>("AutoSceneChangerWithFade");
    ComponentRegistry::Register<BrightnessManager>("BrightnessManager");
    ComponentRegistry::Register<CharacterSelector>("CharacterSelector");
    ComponentRegistry::Register<CursorEnabler>("CursorEnabler");
    // The shared base EndingController has no entry: its ConditionMet is pure virtual, so only the
    // two concrete doors can be created. Each door's Describe inherits the base's fields.
    ComponentRegistry::Register<EndingAController>("EndingAController");
    ComponentRegistry::Register<EndingBController>("EndingBController");
    ComponentRegistry::Register<EndingTracker>("EndingTracker");
    ComponentRegistry::Register<EscPanelUIManager>("EscPanelUIManager");
    ComponentRegistry::Register<FullScreenToggle>("FullScreenToggle");
    ComponentRegistry::Register<GamePauseManager>("GamePauseManager");
    ComponentRegistry::Register<GameResetController>("GameResetController");
    ComponentRegistry::Register<IntroAutoSkipWithTimeline>("IntroAutoSkipWithTimeline");
    ComponentRegistry::Register<LoadingBarController>("LoadingBarController");
    ComponentRegistry::Register<LookOptionsManager>("LookOptionsManager");
    ComponentRegistry::Register<MouseSensitivityManager>("MouseSensitivityManager");
    ComponentRegistry::Register<ResetManager>("ResetManager");
    ComponentRegistry::Register<SceneLoadOnActive>("SceneLoadOnActive");
    ComponentRegistry::Register<SelectedCharacterAutoSetter>("SelectedCharacterAutoSetter");
    ComponentRegistry::Register<SelectedCharacterManager>("SelectedCharacterManager");
    ComponentRegistry::Register<SelectedCharacterUIActivator>("SelectedCharacterUIActivator");
    ComponentRegistry::Register<StartTransition>("StartTransition");
    ComponentRegistry::Register<TrueEndingMarker>("TrueEndingMarker");
    ComponentRegistry::Register<VolumeManager>("VolumeManager");
}

}  // namespace kv::game
