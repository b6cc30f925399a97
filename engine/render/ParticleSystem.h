// ParticleSystem: small camera-facing sprites emitted from a shape, moved by their speed and
// gravity, fading and growing over their lifetime. Used for sparks, embers and heat haze.
//
//   ps->SetDuration(2);  ps->Play();    // emit for 2 s (again and again while `looping`)
//   ps->Stop();                          // stop emitting; the particles alive live out their lives
//   ps->Clear();                         // remove every particle at once
//   ps->Restart();                       // Clear, then Play from the start of the duration
//
// Simulation runs in Update on scaled time (frozen while paused), drawing on the engine's seedable
// random source only for the system's own generator seed (one draw when it wakes, none with a
// nonzero `randomSeed`), so runs repeat exactly. The renderer draws each system's live particles
// as one batch after the opaque geometry, depth-tested without depth writes, alpha-blended or
// additive; a system's particles are not sorted among themselves (additive ones need no order).
//
// Cost: software GL pays per covered pixel, so keep particles small and few; `maxParticles` is
// capped at kMaxParticles per system and the renderer draws at most
// ParticleSystem::kMaxParticlesPerFrame over all systems (RenderStats::particlesDropped counts the rest).
//
// Scene data: {"type": "ParticleSystem", "rateOverTime": 40, "startLifetime": [0.5, 1],
//              "startSpeed": [0.5, 1.5], "shape": 2, "radius": 0.3, "blend": 1, ...}
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/ParticleBatch.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kv {

class Texture;
struct FramePlan;
struct RenderStats;

// Where new particles start and which way they fly, in the object's own space.
enum class ParticleShape {
    Point = 0,   // from the origin, in every direction
    Sphere = 1,  // from inside a ball of `radius`, outwards from its centre
    Cone = 2,    // from a disc of `radius` in the local XZ plane, up (+Y) within `coneAngle` of the axis
};

// A number of particles emitted at once, `time` seconds into each cycle of the duration.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    static void Describe(Fields<ParticleBurst>& f);
};

// A key of a curve over the particle's life (time 0 at birth, 1 at death); linear between keys,
// flat beyond the ends.
struct ParticleCurveKey {
    float time = 0;
    float value = 1;
    static void Describe(Fields<ParticleCurveKey>& f);
};
struct ParticleColorKey {
    float time = 0;
    Color color{1, 1, 1, 1};
    static void Describe(Fields<ParticleColorKey>& f);
};

class ParticleSystem : public Component {
public:
    static constexpr int kMaxParticles = 2048;          // per system, whatever maxParticles says
    static constexpr int kMaxParticlesPerFrame = 4096;  // drawn over all systems in one frame

    // ----- Main
    float duration = 5;       // seconds of one emission cycle
    bool looping = true;      // start the next cycle at the end of this one
    bool playOnAwake = true;  // restart whenever the object becomes active
    int maxParticles = 1000;  // alive at once; what would exceed it is not emitted
    int randomSeed = 0;       // 0: drawn once from the engine's random source
    // ----- Emission
    float rateOverTime = 10;            // particles per second while emitting
    std::vector<ParticleBurst> bursts;  // extra particles at fixed times of each cycle
    // ----- Start values, each a uniform range [min, max]
    Vec2 startLifetime{5, 5};  // seconds
    Vec2 startSpeed{5, 5};     // metres per second along the shape's direction
    Vec2 startSize{1, 1};      // metres, the quad's side
    Vec2 startRotation{0, 0};  // degrees, the quad's turn in the view plane
    Vec2 rotationSpeed{0, 0};  // degrees per second
    Color startColor{1, 1, 1, 1};
    // ----- Over the lifetime
    std::vector<ParticleCurveKey> sizeOverLifetime;   // multiplies the start size; empty: 1
    std::vector<ParticleColorKey> colorOverLifetime;  // multiplies the start colour; empty: white
    float gravityModifier = 0;                        // times 9.81 m/s^2 downwards; negative rises
    float noiseStrength = 0;                          // metres per second of sideways wander (heat shimmer)
    float noiseFrequency = 1;                         // wander changes per second
    // ----- Shape and space
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;                  // metres (Sphere, Cone)
    float coneAngle = 25;              // degrees from the cone's axis
    bool simulateInWorldSpace = true;  // false: particles follow the object as it moves
    // ----- Look
    ParticleBlend blend = ParticleBlend::Alpha;
    Texture* texture = nullptr;  // null: a soft round spot (DefaultTexture)

    static void Describe(Fields<ParticleSystem>& f);
    static const std::vector<ParticleSystem*>& AllEnabled();

    // Starts emitting (from the start of the cycle if it was not playing); a playing system goes on.
    void Play();
    // Stops emitting; the particles alive live out their lives.
    void Stop();
    // Removes every particle now; emission is not affected.
    void Clear();
    // Clear, then Play from the start of the cycle.
    void Restart();
    // Emitting, or a finished one-shot whose last particles are still alive.
    bool IsPlaying() const;
    bool IsEmitting() const { return emitting_; }
    // Seconds of one cycle (at least 0.01).
    void SetDuration(float seconds);

    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    float CycleTime() const { return time_; }  // seconds into the current cycle
    // Advances the simulation by `dt` seconds (Update does this with the frame's scaled time).
    void Simulate(float dt);

    // Appends every enabled system's live particles to the plan as camera-facing quads, one draw
    // per system, farthest first; `visible(centre, radius)` culls whole systems.
    static void PlanDraws(FramePlan& plan, RenderStats& stats, const std::function<bool(Vec3, float)>& visible);
    // A 32 x 32 white spot, opaque at the centre and clear at the edge (process lifetime).
    static Texture* DefaultTexture();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Particle {
        Vec3 position{0};  // world or local, per simulateInWorldSpace
        Vec3 velocity{0};
        float age = 0, lifetime = 1;
        float size = 1, rotation = 0, spin = 0;
        float phase = 0;  // noise offset of this particle
        Color color{1};
    };

    void Emit(int count);
    void FireBursts(float from, float to);  // bursts with from <= time < to
    int Capacity() const;
    float RandomRange(Vec2 range);
    float Random01();
    void AppendQuads(FramePlan& plan, int budget, Vec3 right, Vec3 up) const;

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool finishing_ = false;            // a one-shot's cycle ended; its last particles still live
    float time_ = 0;                    // seconds into the cycle
    double emitCarry_ = 0;              // fractional particles owed by rateOverTime
    uint64_t random_ = 0;               // the system's own generator state
    Vec3 boundsMin_{0}, boundsMax_{0};  // of the live particles' centres (simulation space)
    float halfExtent_ = 0;              // widening for the largest quad
};

}  // namespace kv
