/*
 * Sets process-wide engine state back to its start values through plain setter calls and
 * assignments to statics. A value added to the header's list needs its own line here, or it would
 * carry over between runs.
 */
#include "engine/ProcessState.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"

namespace kv {

void ResetProcessState() {
    Random::Seed(Random::kStartSeed);
    AudioListener::SetVolume(1);
    AudioSystem::SetClipStartedListener({});
    Physics::queriesHitTriggers = false;
    Physics::gravity = Physics::kStartGravity;
    Log::SetMinimumLevel(LogLevel::Debug);
    Log::ShowOnlyTopics({});
    DebugDraw::enabled = false;
    DebugDraw::Clear();
    RenderSystem::SetBrightness(RenderSystem::kBrightnessDefault);
}

}  // namespace kv
