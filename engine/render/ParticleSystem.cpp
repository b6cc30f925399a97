/*
 * Simulates particles on the CPU and turns them into camera-facing quads for the frame plan.
 * Update runs Simulate, which ages and moves the living, emits newcomers from the rate and the
 * bursts, and then refreshes the bounds. PlanDraws goes over the enabled systems, culls them by
 * those bounds, appends their quads within a budget shared by the whole frame, and sorts the
 * draws. emitting_ says that a cycle is running; finishing_ says that it ended by itself while
 * particles may still be alive. Awake must seed random_ before anything is emitted.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/InstanceList.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kv {

namespace {

constexpr float kGravity = 9.81f;
// Keeps the cycle length positive, so that the emission loop in Simulate always has time to use
// up.
constexpr float kMinDuration = 0.01f;
constexpr float kMaxRate = 1e6f;  // particles per second; keeps the owed count finite

// Linear between keys, which must be in ascending time order; outside them the end values hold.
// Keys (0, 1) and (1, 0) give 0.75 at t = 0.25. Two keys at the same time make a step, with the
// earlier one's value at that very time. No keys means a factor of 1.
float EvaluateCurve(const std::vector<ParticleCurveKey>& keys, float t) {
    if (keys.empty()) return 1;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const ParticleCurveKey &a = keys[i - 1], &b = keys[i];
        if (t <= b.time)
            return b.time > a.time ? LerpUnclamped(a.value, b.value, (t - a.time) / (b.time - a.time)) : b.value;
    }
    return keys.back().value;
}

// Follows the same rules as EvaluateCurve; the result multiplies the particle's own colour.
Color EvaluateGradient(const std::vector<ParticleColorKey>& keys, float t) {
    if (keys.empty()) return Color{1};
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const ParticleColorKey &a = keys[i - 1], &b = keys[i];
        if (t <= b.time)
            return b.time > a.time ? a.color + (b.color - a.color) * ((t - a.time) / (b.time - a.time)) : b.color;
    }
    return keys.back().color;
}

// Adding 0.5 rounds to nearest: 0.5 becomes 128. Values outside 0 to 1 are clamped first, so they
// cannot wrap around.
uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// Mixes the bits so that neighbouring seeds such as 1 and 2 start from very different states.
uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
    f.Field("time", &ParticleBurst::time);
    f.Field("count", &ParticleBurst::count);
}
void ParticleCurveKey::Describe(Fields<ParticleCurveKey>& f) {
    f.Field("time", &ParticleCurveKey::time);
    f.Field("value", &ParticleCurveKey::value);
}
void ParticleColorKey::Describe(Fields<ParticleColorKey>& f) {
    f.Field("time", &ParticleColorKey::time);
    f.Field("color", &ParticleColorKey::color);
}

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    f.Field("duration", &ParticleSystem::duration);
    f.Field("looping", &ParticleSystem::looping);
    f.Field("playOnAwake", &ParticleSystem::playOnAwake);
    f.Field("maxParticles", &ParticleSystem::maxParticles);
    f.Field("randomSeed", &ParticleSystem::randomSeed);
    f.Field("rateOverTime", &ParticleSystem::rateOverTime);
    f.Field("bursts", &ParticleSystem::bursts);
    f.Field("startLifetime", &ParticleSystem::startLifetime);
    f.Field("startSpeed", &ParticleSystem::startSpeed);
    f.Field("startSize", &ParticleSystem::startSize);
    f.Field("startRotation", &ParticleSystem::startRotation);
    f.Field("rotationSpeed", &ParticleSystem::rotationSpeed);
    f.Field("startColor", &ParticleSystem::startColor);
    f.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f.Field("gravityModifier", &ParticleSystem::gravityModifier);
    f.Field("noiseStrength", &ParticleSystem::noiseStrength);
    f.Field("noiseFrequency", &ParticleSystem::noiseFrequency);
    f.Field("shape", &ParticleSystem::shape);
    f.Field("radius", &ParticleSystem::radius);
    f.Field("coneAngle", &ParticleSystem::coneAngle);
    f.Field("simulateInWorldSpace", &ParticleSystem::simulateInWorldSpace);
    f.Field("blend", &ParticleSystem::blend);
    f.Field("texture", &ParticleSystem::texture);
    f.State("emitting", &ParticleSystem::emitting_);
    f.State("time", &ParticleSystem::time_);
    f.Operation("Play", &ParticleSystem::Play);
    f.Operation("Stop", &ParticleSystem::Stop);
    f.Operation("Clear", &ParticleSystem::Clear);
    f.Operation("Restart", &ParticleSystem::Restart);
    f.Operation("SetDuration", &ParticleSystem::SetDuration);
}

const std::vector<ParticleSystem*>& ParticleSystem::AllEnabled() { return InstanceList<ParticleSystem>(); }

// A nonzero randomSeed gives the same sequence every time, while 0 picks a new one. The seed is
// read only here: Restart carries on with the sequence instead of repeating it.
void ParticleSystem::Awake() {
    uint64_t seed =
        randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : static_cast<uint64_t>(Random::Range(1, INT_MAX));
    random_ = SplitMix(seed) | 1;  // xorshift needs a nonzero state
}

void ParticleSystem::OnEnable() {
    InstanceList<ParticleSystem>().push_back(this);
    // Happens on each enable, not just the first, and clears whatever particles were left from
    // before.
    if (playOnAwake) Restart();
}

void ParticleSystem::OnDisable() { std::erase(InstanceList<ParticleSystem>(), this); }

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

// Does nothing while a cycle is running. Otherwise it begins a new one and leaves living particles
// alone, so an older cycle can still fade out beside it.
void ParticleSystem::Play() {
    if (emitting_) return;
    emitting_ = true;
    finishing_ = false;
    time_ = 0;
    emitCarry_ = 0;
}

// Only emission ends; living particles go on until their lifetime is over. IsPlaying turns false
// at once, unlike after a cycle that ran out by itself.
void ParticleSystem::Stop() {
    emitting_ = false;
    finishing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Restart() {
    Clear();
    // Without this Play would return early on a running system, and the time would not go back to
    // 0.
    emitting_ = false;
    Play();
}

bool ParticleSystem::IsPlaying() const { return emitting_ || (finishing_ && !particles_.empty()); }

void ParticleSystem::SetDuration(float seconds) {
    duration = seconds > kMinDuration ? seconds : kMinDuration;  // NaN too
}

// Lowering maxParticles below the living count removes nothing; Emit just adds none until enough
// have died.
int ParticleSystem::Capacity() const { return std::clamp(maxParticles, 0, kMaxParticles); }

// An xorshift64* step. The top 24 bits of the product are divided by 2^24; a float holds 24 bits
// exactly, so the result can be 0 but never rounds up to 1.
float ParticleSystem::Random01() {
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    return static_cast<float>((random_ * 0x2545F4914F6CDD1Dull) >> 40) * (1.0f / 16777216.0f);
}

float ParticleSystem::RandomRange(Vec2 range) { return range.x + (range.y - range.x) * Random01(); }

void ParticleSystem::Simulate(float dt) {
    // A frame without elapsed time leaves everything as it was, the bounds included.
    if (!(dt > 0)) return;  // NaN too
    // One step covers a frame of at most the longest frame time: a time scale of 1e30 made a
    // step so long that the cycle loop below could no longer shrink it, and never ended.
    dt = std::min(dt, Time::kMaximumDeltaTime);

    // Age and move the living first, so that this frame's newcomers start at age 0 where emitted.
    const Vec3 gravity{0, -kGravity * gravityModifier * dt, 0};
    const float wander = noiseStrength > 0 ? noiseStrength * dt : 0;
    const float turn = 2 * kPi * noiseFrequency;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // `i` stays put, because the particle moved into this slot has not been stepped yet.
            p = particles_.back();  // order within a system does not matter
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity already counts in the same step.
        p.velocity += gravity;
        p.position += p.velocity * dt;
        if (wander > 0) {
            // The phase differs per particle, so they do not sway in unison, and the factor 1.3
            // keeps z out of step with x. The sway goes straight into the position and never
            // builds up speed.
            float a = p.phase + p.age * turn;
            p.position += Vec3{std::sin(a), 0, std::cos(a * 1.3f)} * wander;
        }
        p.rotation += p.spin * dt;
        ++i;
    }

    // Emission, cycle by cycle: a long frame may cross the end of one (or several) cycles.
    const float cycle = duration > kMinDuration ? duration : kMinDuration;        // NaN too
    const double rate = rateOverTime > 0 ? std::min(rateOverTime, kMaxRate) : 0;  // NaN too
    // Each pass covers the time up to the end of the cycle or of the frame, whichever is nearer.
    // With a cycle of 1, time_ at 0.95 and 0.1 left, a looping system takes two steps of 0.05 and
    // ends at time 0.05. One that does not loop stops after the first.
    for (float remaining = dt; emitting_ && remaining > 0;) {
        if (time_ >= cycle) time_ = 0;  // a shortened duration ends the cycle at once
        const float step = std::min(remaining, cycle - time_);
        // The fraction is kept between frames, so low rates work: at 10 per second and steps of
        // 0.04, the carry goes 0.4, 0.8, 1.2, then one particle is emitted and 0.2 stays.
        emitCarry_ += rate * step;
        if (emitCarry_ >= 1) {
            const double owed = std::floor(emitCarry_);
            emitCarry_ -= owed;
            // Limited before the cast to int. Particles that find no room in Emit are lost, not
            // owed, as the carry has already been reduced.
            Emit(static_cast<int>(std::min(owed, static_cast<double>(kMaxParticles))));
        }
        FireBursts(time_, time_ + step);
        remaining -= step;
        // Set to `cycle` exactly when the step uses up the rest, since the rounded sum could fall
        // just short and leave a sliver of the cycle over.
        time_ = step == cycle - time_ ? cycle : time_ + step;
        if (time_ >= cycle) {
            if (looping) {
                time_ = 0;
            } else {
                emitting_ = false;
                finishing_ = true;
            }
        }
    }

    // Bounds for culling: the particles' centres, widened by the largest quad.
    if (particles_.empty()) return;
    boundsMin_ = boundsMax_ = particles_.front().position;
    float largest = 0;
    for (const Particle& p : particles_) {
        boundsMin_ = glm::min(boundsMin_, p.position);
        boundsMax_ = glm::max(boundsMax_, p.position);
        largest = std::max(largest, p.size);
    }
    // Interpolated values never exceed the larger of their two keys, so the highest key bounds the
    // whole curve.
    float grow = 0;
    for (const ParticleCurveKey& k : sizeOverLifetime) grow = std::max(grow, k.value);
    halfExtent_ = largest * (sizeOverLifetime.empty() ? 1 : grow) * 0.7072f;  // half a quad's diagonal
}

// The end is excluded, so a burst at the moment where two steps meet fires once, in the later one.
// A burst at time 0 fires at the start of every cycle; one at the full duration or later does not
// fire.
void ParticleSystem::FireBursts(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Emit(int count) {
    // Takes only what fits: with a capacity of 100 and 95 alive, a burst of 20 emits 5. A count of
    // zero or less ends below.
    count = std::min(count, Capacity() - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    const Mat4 toWorld = GetTransform().LocalToWorld();
    const Quat rotation = GetTransform().Rotation();
    // Any other value of the field is treated as Point.
    const ParticleShape kind =
        shape == ParticleShape::Sphere || shape == ParticleShape::Cone ? shape : ParticleShape::Point;
    const float r = std::max(radius, 0.0f);
    for (int n = 0; n < count; ++n) {
        Vec3 position{0}, direction{0, 1, 0};
        if (kind == ParticleShape::Cone) {
            // The square root spreads the points evenly over the disc; without it they would crowd
            // at the centre.
            float along = std::sqrt(Random01());
            float around = 2 * kPi * Random01();
            position = Vec3{std::cos(around), 0, std::sin(around)} * (r * along);
            // Tilted outwards in proportion to the distance from the axis, as a cone's side is.
            float tilt = glm::radians(std::clamp(coneAngle, 0.0f, 90.0f)) * (r > 0 ? along : std::sqrt(Random01()));
            // The cone opens along +y. With an angle of 30 degrees, a particle born halfway to the
            // rim leaves at 15 degrees. With radius 0 all start at the tip, so the tilt is drawn
            // at random instead.
            direction = Vec3{std::sin(tilt) * std::cos(around), std::cos(tilt), std::sin(tilt) * std::sin(around)};
        } else {
            // An even height z together with an even angle gives directions spread evenly over the
            // sphere. The max below guards the root against a tiny negative from rounding.
            float z = 2 * Random01() - 1;
            float around = 2 * kPi * Random01();
            float ring = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = Vec3{ring * std::cos(around), z, ring * std::sin(around)};
            // The cube root does for the volume what the square root does for the disc. Point
            // shares the random direction but starts at the origin.
            if (kind == ParticleShape::Sphere) position = direction * (r * std::cbrt(Random01()));
        }
        Particle p;
        // World particles are placed once, at birth, and do not follow the object afterwards.
        // Local ones keep object space and are transformed whenever they are drawn. The direction
        // is only rotated, so the object's scale does not change a world particle's speed.
        if (simulateInWorldSpace) {
            p.position = Vec3(toWorld * Vec4(position, 1));
            direction = rotation * direction;
        } else {
            p.position = position;
        }
        // The order of these draws is part of what a fixed randomSeed reproduces; an extra one in
        // between changes all the particles after it.
        p.velocity = direction * RandomRange(startSpeed);
        // The minimum keeps the division by lifetime in AppendQuads away from zero.
        p.lifetime = std::max(RandomRange(startLifetime), 1e-3f);
        p.size = std::max(RandomRange(startSize), 0.0f);
        p.rotation = RandomRange(startRotation);
        p.spin = RandomRange(rotationSpeed);
        p.phase = 2 * kPi * Random01();
        p.color = startColor;
        particles_.push_back(p);
    }
}

// Writes the first `budget` particles, so `budget` must not exceed the living count; PlanDraws
// sees to that.
void ParticleSystem::AppendQuads(FramePlan& plan, int budget, Vec3 right, Vec3 up) const {
    const bool local = !simulateInWorldSpace;
    const Mat4 toWorld = local ? GetTransform().LocalToWorld() : Mat4{1};
    // This table and kSide must list the corners in the same order, or the texture comes out
    // twisted.
    static constexpr Vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static constexpr float kSide[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int i = 0; i < budget; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        // Stays below 1, because Simulate removes a particle as soon as its age reaches its
        // lifetime.
        const float life = p.age / p.lifetime;
        const float half = 0.5f * p.size * EvaluateCurve(sizeOverLifetime, life);
        const Color c = p.color * EvaluateGradient(colorOverLifetime, life);
        // Only the centre goes through the object's matrix, so scaling the object spreads local
        // particles apart without enlarging their quads.
        const Vec3 centre = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
        const float angle = glm::radians(p.rotation);
        // a and b are the camera's right and up, turned by the particle's angle and half a side
        // long. At 90 degrees a points up and b points left.
        const Vec3 a = (right * std::cos(angle) + up * std::sin(angle)) * half;
        const Vec3 b = (up * std::cos(angle) - right * std::sin(angle)) * half;
        for (int k = 0; k < 4; ++k) {
            ParticleVertex& v = plan.particleVertices.emplace_back();
            v.position = centre + a * kSide[k][0] + b * kSide[k][1];
            v.uv = kUv[k];
            v.rgba[0] = Byte(c.r);
            v.rgba[1] = Byte(c.g);
            v.rgba[2] = Byte(c.b);
            v.rgba[3] = Byte(c.a);
        }
    }
}

// The plan's view matrix and camera position must be set before this call, as the quads and the
// sort distances come from them.
void ParticleSystem::PlanDraws(FramePlan& plan, RenderStats& stats, const std::function<bool(Vec3, float)>& visible) {
    // The camera's right and up in world space: the first two rows of the view's rotation.
    const Vec3 right{plan.view[0][0], plan.view[1][0], plan.view[2][0]};
    // glm indexes the column first, so a fixed second index walks along a row.
    const Vec3 up{plan.view[0][1], plan.view[1][1], plan.view[2][1]};
    const size_t firstDraw = plan.particleDraws.size();
    for (const ParticleSystem* ps : AllEnabled()) {
        const int alive = ps->ParticleCount();
        if (alive == 0) continue;
        Vec3 centre = (ps->boundsMin_ + ps->boundsMax_) * 0.5f;
        // A sphere around the box of centres, widened so that it also covers a quad at its edge.
        float reach = glm::length(ps->boundsMax_ - ps->boundsMin_) * 0.5f + ps->halfExtent_;
        if (!ps->simulateInWorldSpace) {
            const Mat4 toWorld = ps->GetTransform().LocalToWorld();
            centre = Vec3(toWorld * Vec4(centre, 1));
            // Uses the longest matrix column as the scale: an object scaled by (1, 3, 1) triples
            // the radius.
            reach *=
                std::max({glm::length(Vec3(toWorld[0])), glm::length(Vec3(toWorld[1])), glm::length(Vec3(toWorld[2]))});
        }
        if (!visible(centre, reach)) continue;
        // The budget is handed out in list order, not by distance, so when it runs out the systems
        // enabled last lose particles first. The shortfall goes into the statistics.
        const int room = kMaxParticlesPerFrame - static_cast<int>(plan.particleVertices.size() / 4);
        const int count = std::min(alive, std::max(room, 0));
        stats.particlesDropped += alive - count;
        if (count == 0) continue;
        ParticleDraw draw;
        draw.texture = ps->texture ? ps->texture : DefaultTexture();
        draw.blend = ps->blend == ParticleBlend::Additive ? ParticleBlend::Additive : ParticleBlend::Alpha;
        // Must be read before AppendQuads makes the vertex list longer.
        draw.firstQuad = static_cast<int>(plan.particleVertices.size() / 4);
        draw.quadCount = count;
        draw.distance = glm::length(centre - plan.cameraPosition);
        ps->AppendQuads(plan, count, right, up);
        plan.particleDraws.push_back(draw);
        stats.particles += count;
    }
    // Farthest first, so that nearer systems blend over those behind. Only the draw records move;
    // firstQuad still finds each one's vertices. Equal distances keep list order, so such systems
    // do not swap from frame to frame.
    std::stable_sort(plan.particleDraws.begin() + static_cast<std::ptrdiff_t>(firstDraw), plan.particleDraws.end(),
                     [](const ParticleDraw& a, const ParticleDraw& b) { return a.distance > b.distance; });
}

Texture* ParticleSystem::DefaultTexture() {
    // Made on the first call and shared by every system that has no texture.
    static Texture* spot = [] {
        constexpr int kSize = 32;
        // Colour stays white throughout and only alpha shapes the spot, so the particle's own tint
        // shows unchanged.
        std::vector<uint8_t> rgba(kSize * kSize * 4, 255);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Measured at pixel centres and scaled to -1 to 1: x = 0 gives -0.96875.
                float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                // Squared below for a soft edge: halfway out this is 0.75, giving an alpha of
                // 0.5625, stored as 143. Beyond the circle it is 0.
                float fall = Clamp01(1 - (dx * dx + dy * dy));
                rgba[static_cast<size_t>((y * kSize + x) * 4 + 3)] = Byte(fall * fall);
            }
        auto* t = new Texture();  // lives for the whole process, like Texture::White
        t->SetName("particle spot");
        t->SetPixels(kSize, kSize, std::move(rgba));
        t->wrap = TextureWrap::Clamp;
        t->filter = TextureFilter::Bilinear;
        return t;
    }();
    return spot;
}

}  // namespace kv
