/*
 * Registers the text-effect and interface component types with the engine's component registry,
 * pairing every class with a string that matches its class name. The work is one function guarded
 * by a static flag, so the first call registers the whole list and later calls return at once. The
 * full header of each type is included because the registration template is instantiated on the
 * class itself.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/GameRegistry.h"
#include "game/presentation/ButtonAudioPlayer.h"
#include "game/presentation/ButtonHoverSound.h"
#include "game/presentation/ButtonScaleAndFadeEffect.h"
#include "game/presentation/FallingText.h"
#include "game/presentation/FallingTextTyper.h"
#include "game/presentation/GlitchEffectController.h"
#include "game/presentation/GlitchTextureAnimator.h"
#include "game/presentation/ImageAlphaBlink.h"
#include "game/presentation/PadBackButton.h"
#include "game/presentation/PopupAutoHide.h"
#include "game/presentation/PopupUIAnimator.h"
#include "game/presentation/StartupUIBlink.h"
#include "game/presentation/TutorialMessageOnce.h"
#include "game/presentation/TypewriterEffect.h"
#include "game/presentation/UIFadeInOnStart.h"
#include "game/presentation/UIWidthChanger.h"
#include "game/presentation/VideoUIPlayer.h"

namespace kv::game {

void RegisterPresentationComponents() {
    // The flag lasts as long as the process, so calling this again, for instance from several
    // start-up paths, never registers a name twice. It is set before the first registration, so a
    // nested call would return early too.
    static bool done = false;
    if (done) return;
    done = true;
    // Text effects
    ComponentRegistry::Register<TypewriterEffect>("TypewriterEffect");
    // Type and string are passed separately, so renaming a class leaves its registered name
    // unchanged; a new component needs both its include above and a line here.
    ComponentRegistry::Register<FallingTextTyper>("FallingTextTyper");
    ComponentRegistry::Register<GlitchEffectController>("GlitchEffectController");
    ComponentRegistry::Register<FallingText>("FallingText");
    ComponentRegistry::Register<GlitchTextureAnimator>("GlitchTextureAnimator");
    // Interface widgets and transitions
    ComponentRegistry::Register<ButtonHoverSound>("ButtonHoverSound");
    ComponentRegistry::Register<ButtonAudioPlayer>("ButtonAudioPlayer");
    ComponentRegistry::Register<ButtonScaleAndFadeEffect>("ButtonScaleAndFadeEffect");
    ComponentRegistry::Register<PadBackButton>("PadBackButton");
    ComponentRegistry::Register<PopupUIAnimator>("PopupUIAnimator");
    ComponentRegistry::Register<PopupAutoHide>("PopupAutoHide");
    ComponentRegistry::Register<UIFadeInOnStart>("UIFadeInOnStart");
    ComponentRegistry::Register<UIWidthChanger>("UIWidthChanger");
    ComponentRegistry::Register<StartupUIBlink>("StartupUIBlink");
    ComponentRegistry::Register<ImageAlphaBlink>("ImageAlphaBlink");
    ComponentRegistry::Register<TutorialMessageOnce>("TutorialMessageOnce");
    ComponentRegistry::Register<VideoUIPlayer>("VideoUIPlayer");
}

}  // namespace kv::game
