#include "game/player/SimpleFirstPersonController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/player/AudioSourceSetup.h"
#include "game/player/PlayerControlBlocker.h"

#include <algorithm>

namespace kv::game {
namespace {

const Vec3 kDown{0, -1, 0};
// Rays start this far above the body's origin: inside its own capsule, which rays ignore.
constexpr float kProbeLift = 0.1f;
constexpr float kCorrectionReach = 2.5f;
constexpr float kStuckReach = 0.05f;
constexpr float kNudge = 0.02f;
// How much higher than the sunk floor another floor piece may reach and still count as floor.
constexpr float kFloorTolerance = 0.005f;

}  // namespace

void SimpleFirstPersonController::Describe(Fields<SimpleFirstPersonController>& f) {
    f.Field("moveSpeed", &SimpleFirstPersonController::moveSpeed);
    f.Field("playerCamera", &SimpleFirstPersonController::playerCamera);
    f.Field("mouseSensitivity", &SimpleFirstPersonController::mouseSensitivity);
    f.Field("lookClamp", &SimpleFirstPersonController::lookClamp);
    f.Field("invertLook", &SimpleFirstPersonController::invertLook);
    f.Field("padLookSpeed", &SimpleFirstPersonController::padLookSpeed);
    f.Field("footstepClips", &SimpleFirstPersonController::footstepClips);
    f.Field("footstepInterval", &SimpleFirstPersonController::footstepInterval);
    f.Field("moveThreshold", &SimpleFirstPersonController::moveThreshold);
    f.Field("correctionInterval", &SimpleFirstPersonController::correctionInterval);
    f.Field("correctionThreshold", &SimpleFirstPersonController::correctionThreshold);
    f.State("cameraPitch", &SimpleFirstPersonController::cameraPitch);
    f.State("footstepTimer", &SimpleFirstPersonController::footstepTimer);
    f.State("footstepIndex", &SimpleFirstPersonController::footstepIndex);
    f.State("correctionTimer", &SimpleFirstPersonController::correctionTimer);
    f.State("stuckCooldownTimer", &SimpleFirstPersonController::stuckCooldownTimer);
}

void SimpleFirstPersonController::Awake() {
    // The component requires both; a scene that forgot one gets a default, as an editor would add.
    if (!GetComponent<CharacterController>()) Object().AddComponent<CharacterController>();
    if (!GetComponent<AudioSource>()) Object().AddComponent<AudioSource>();
}

void SimpleFirstPersonController::Start() {
    controller = GetComponent<CharacterController>();
    audioSource = RequireAudioSource(*this);
    audioSource->loop = false;
    lastPosition = GetTransform().Position();
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
}

void SimpleFirstPersonController::Update() {
    if (!controller || !controller->IsActiveAndEnabled()) return;
    if (PlayerControlBlocker::IsBlocked) return;

    Move();
    LookAround();
    HandleFootsteps();

    correctionTimer += Time::DeltaTime();
    if (correctionInterval <= correctionTimer) {
        correctionTimer = 0;
        CorrectHeightIfNeeded();
    }

    stuckCooldownTimer -= Time::DeltaTime();
    if (stuckCooldownTimer <= 0 && IsSubtleStuck() && IsUnstuckSafe()) {
        ForceUnstuck();
        stuckCooldownTimer = stuckCheckCooldown;
    }
}

void SimpleFirstPersonController::Move() {
    float h = Input::GetAxisRaw("Horizontal");
    float v = Input::GetAxisRaw("Vertical");
    Transform& body = GetTransform();
    Vec3 direction = body.Right() * h + body.Forward() * v;
    float length = Length(direction);
    // Any non-zero input walks at full speed, and diagonals no faster than straight lines.
    direction = length > 0.00001f ? direction / length : Vec3(0);
    controller->Move(direction * moveSpeed * Time::DeltaTime());
}

void SimpleFirstPersonController::LookAround() {
    float x = Input::GetAxisRaw("Mouse X");
    float y = Input::GetAxisRaw("Mouse Y");
    // Mouse axes are per-frame movements: no frame time there. A stick is a rate.
    float stick = padLookSpeed * Time::DeltaTime();
    x += Input::GetAxisRaw("Look X") * stick;
    y += Input::GetAxisRaw("Look Y") * stick;
    float pitch = -y * mouseSensitivity;
    ApplyLook(x * mouseSensitivity, invertLook ? -pitch : pitch);
}

void SimpleFirstPersonController::ApplyLook(float yawDegrees, float pitchDegrees) {
    cameraPitch = Clamp(cameraPitch + pitchDegrees, -lookClamp, lookClamp);
    if (SceneObject* camera = playerCamera.Get())
        camera->GetTransform().SetLocalRotation(AngleAxis(cameraPitch, kRight));
    GetTransform().Rotate(kUp, yawDegrees, Space::Self);
}

void SimpleFirstPersonController::HandleFootsteps() {
    Vec3 p = GetTransform().Position();
    float dx = p.x - lastPosition.x, dz = p.z - lastPosition.z;
    float moved = dx * dx + dz * dz;
    if (moved > moveThreshold) {
        footstepTimer -= Time::DeltaTime();
        // A clip still sounding is never cut: the step waits, with the timer at or below zero,
        // for the first frame after it ends.
        if (footstepTimer <= 0 && !(audioSource && audioSource->IsPlaying())) {
            PlayNextFootstep();
            footstepTimer = footstepInterval;
        }
    } else {
        // Standing: walking off again sounds the first step within 0.1 s.
        footstepTimer = std::min(footstepTimer, 0.1f);
    }
    lastPosition = p;
}

void SimpleFirstPersonController::PlayNextFootstep() {
    if (footstepClips.empty()) return;
    if (footstepIndex < 0 || footstepIndex >= int(footstepClips.size())) footstepIndex = 0;
    if (audioSource) {
        audioSource->clip = footstepClips[size_t(footstepIndex)];
        audioSource->Play();
    }
    footstepIndex = (footstepIndex + 1) % int(footstepClips.size());
}

void SimpleFirstPersonController::CorrectHeightIfNeeded() {
    if (!controller || !controller->IsActiveAndEnabled()) return;
    Vec3 p = GetTransform().Position();
    RaycastHit hit;
    if (!Physics::Raycast(p + Vec3(0, kProbeLift, 0), kDown, hit, kCorrectionReach, Layers::kAllButIgnoreRaycast))
        return;
    float gap = hit.point.y - p.y;
    // The mover's collision stops the body on the floor, so the whole gap can be asked for.
    if (std::abs(gap) > correctionThreshold) controller->Move(Vec3(0, gap, 0));
}

bool SimpleFirstPersonController::IsSubtleStuck() {
    sunkFloor = nullptr;
    if (!controller->IsGrounded()) return false;
    Vec3 velocity = controller->Velocity();
    if (glm::dot(velocity, velocity) > 0.0001f) return false;
    RaycastHit hit;
    Vec3 p = GetTransform().Position();
    if (!Physics::Raycast(p + Vec3(0, kProbeLift, 0), kDown, hit, kStuckReach, Layers::kAllButIgnoreRaycast))
        return false;
    if (hit.normal.y <= 0.7f) return false;
    sunkFloor = hit.collider;
    sunkFloorTop = hit.point.y;
    return true;
}

bool SimpleFirstPersonController::IsUnstuckSafe() {
    float h = controller->height;
    float r = controller->radius;
    Vec3 p = GetTransform().Position();
    Vec3 lower = p + Vec3(0, 0.01f, 0);
    Vec3 upper = lower + Vec3(0, h - 0.02f, 0);
    // The body's own capsule always overlaps this one, and so does the floor it has sunk into
    // (the stuck ray just found that floor on the capsule's axis), together with any neighbouring
    // piece of a floor built of several boxes that reaches no higher; none makes the nudge unsafe.
    for (Collider* c : Physics::OverlapCapsule(lower, upper, r, Layers::kAllButIgnoreRaycast)) {
        if (c == controller || c == sunkFloor) continue;
        if (c->Bounds().max.y <= sunkFloorTop + kFloorTolerance) continue;
        return false;
    }
    return true;
}

void SimpleFirstPersonController::ForceUnstuck() {
    controller->SetEnabled(false);
    Transform& body = GetTransform();
    body.SetPosition(body.Position() + Vec3(0, kNudge, 0));
    controller->SetEnabled(true);
}

}  // namespace kv::game
