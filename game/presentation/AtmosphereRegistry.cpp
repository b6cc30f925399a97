/*
 * Enters the demon, light, ambient motion, sound and activation component types in the engine's
 * ComponentRegistry, each under a string equal to its class name. It mirrors
 * RegisterPlayerComponents but keeps its own flag, so neither function registers the other's types
 * and both have to be called. A new component of this group needs its header included above and a
 * Register line in the function.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"
#include "game/presentation/BulbGlow.h"
#include "game/presentation/DemonDisappearEffect.h"
#include "game/presentation/DemonIntroController.h"
#include "game/presentation/DestroyAfterActivation.h"
#include "game/presentation/FloatMotion.h"
#include "game/presentation/FlickeringLightTrigger.h"
#include "game/presentation/FloatingDemonAnimator.h"
#include "game/presentation/FootstepSound.h"
#include "game/presentation/HorrorElectricFlicker.h"
#include "game/presentation/LightFlicker.h"
#include "game/presentation/MouseFollowLight.h"
#include "game/presentation/OneTimeActivator.h"
#include "game/presentation/PendulumRotation.h"
#include "game/presentation/PlaySoundOnEnable.h"
#include "game/presentation/PlaySoundOnTargetDisable.h"
#include "game/presentation/ProximityActivate.h"
#include "game/presentation/RandomAreaSound.h"
#include "game/presentation/ResetOnEnableGroup.h"
#include "game/presentation/SirenZoneTrigger.h"
#include "game/presentation/SmoothRandomRotation.h"
#include "game/presentation/SpawnEffect.h"
#include "game/presentation/TriggerActivator.h"
#include "game/presentation/TriggerSoundPlayer.h"
#include "game/presentation/WingFlutter.h"

namespace kv::game {

void RegisterAtmosphereComponents() {
    // Lives as long as the program, so the types are registered once per run and not once per
    // scene.
    static bool done = false;
    if (done) return;
    // Raised ahead of the registrations, which keeps a nested call from entering the same names
    // twice.
    done = true;
    // The demon
    ComponentRegistry::Register<DemonIntroController>("DemonIntroController");
    // Each line pairs a type with its name by hand; a copied line needs both halves changed,
    // because the compiler cannot notice a string that belongs to another class.
    ComponentRegistry::Register<DemonDisappearEffect>("DemonDisappearEffect");
    ComponentRegistry::Register<FloatingDemonAnimator>("FloatingDemonAnimator");
    ComponentRegistry::Register<SpawnEffect>("SpawnEffect");
    // Lights and ambient motion
    ComponentRegistry::Register<LightFlicker>("LightFlicker");
    ComponentRegistry::Register<BulbGlow>("BulbGlow");
    ComponentRegistry::Register<FlickeringLightTrigger>("FlickeringLightTrigger");
    ComponentRegistry::Register<HorrorElectricFlicker>("HorrorElectricFlicker");
    ComponentRegistry::Register<MouseFollowLight>("MouseFollowLight");
    ComponentRegistry::Register<PendulumRotation>("PendulumRotation");
    ComponentRegistry::Register<FloatMotion>("FloatMotion");
    ComponentRegistry::Register<WingFlutter>("WingFlutter");
    ComponentRegistry::Register<SmoothRandomRotation>("SmoothRandomRotation");
    // Trigger-driven sound and activation
    ComponentRegistry::Register<RandomAreaSound>("RandomAreaSound");
    ComponentRegistry::Register<SirenZoneTrigger>("SirenZoneTrigger");
    ComponentRegistry::Register<TriggerSoundPlayer>("TriggerSoundPlayer");
    ComponentRegistry::Register<PlaySoundOnEnable>("PlaySoundOnEnable");
    ComponentRegistry::Register<PlaySoundOnTargetDisable>("PlaySoundOnTargetDisable");
    ComponentRegistry::Register<TriggerActivator>("TriggerActivator");
    ComponentRegistry::Register<OneTimeActivator>("OneTimeActivator");
    ComponentRegistry::Register<DestroyAfterActivation>("DestroyAfterActivation");
    // Separate from the player's own steps, which SimpleFirstPersonController plays from its
    // footstepClips.
    ComponentRegistry::Register<FootstepSound>("FootstepSound");
    ComponentRegistry::Register<ProximityActivate>("ProximityActivate");
    ComponentRegistry::Register<ResetOnEnableGroup>("ResetOnEnableGroup");
}

}  // namespace kv::game
