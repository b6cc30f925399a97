/*
 * Update asks IsTargetNear whether the viewer is close enough and facing the panel, and turns
 * changes in the answer into a fade direction. That direction moves the panel's opacity and also
 * gates the info panel, while activeState decides whether the object turns to the viewer or back
 * to its start rotation. Start must run first, as it records that rotation and fills in the
 * viewer.
 */
#include "game/presentation/ProximityActivate.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

namespace kv::game {
namespace {

// Whether a viewer at `eye` looking along `forward` looks at `point`.
bool LooksAt(const Vec3& eye, const Vec3& forward, const Vec3& point) {
    // `forward` must have unit length, so that the dot product is the cosine of the angle; 0.95
    // allows about 18 degrees off centre.
    Vec3 direction = point - eye;
    float length = Length(direction);
    // A point at the eye has no direction; the zero vector gives a dot of 0, which counts as not
    // looking and avoids a division by zero.
    direction = length < 0.00001f ? Vec3{0} : direction / length;
    return glm::dot(forward, direction) > ProximityActivate::kLookDot;
}

}  // namespace

void ProximityActivate::Describe(Fields<ProximityActivate>& f) {
    f.Field("distanceActivator", &ProximityActivate::distanceActivator);
    f.Field("lookAtActivator", &ProximityActivate::lookAtActivator);
    f.Field("distance", &ProximityActivate::distance);
    f.Field("activator", &ProximityActivate::activator);
    f.Field("activeState", &ProximityActivate::activeState);
    f.Field("target", &ProximityActivate::target);
    f.Field("lookAtCamera", &ProximityActivate::lookAtCamera);
    f.Field("enableInfoPanel", &ProximityActivate::enableInfoPanel);
    f.Field("infoIcon", &ProximityActivate::infoIcon);
    f.Field("infoPanel", &ProximityActivate::infoPanel);
    f.State("alpha", &ProximityActivate::alpha);
    f.State("originRotation", &ProximityActivate::originRotation);
    f.State("targetRotation", &ProximityActivate::targetRotation);
}

void ProximityActivate::Start() {
    originRotation = GetTransform().Rotation();
    targetRotation = originRotation;
    // Sets only the fade direction; the panel keeps its own opacity and moves on from there.
    alpha = activeState ? 1.0f : -1.0f;
    if (!activator)
        if (Camera* camera = Camera::Main()) activator = &camera->Object();
    if (SceneObject* icon = infoIcon.Get()) icon->SetActive(static_cast<bool>(infoPanel));
}

bool ProximityActivate::IsTargetNear() const {
    SceneObject* point = distanceActivator.Get();
    SceneObject* viewer = activator.Get();
    if (!point || !viewer) return false;
    Vec3 offset = point->GetTransform().Position() - viewer->GetTransform().Position();
    // Compares squares to spare a root. The edge counts as outside: 3 units away with distance 3
    // gives 9 >= 9, and a distance of 0 never activates.
    if (glm::dot(offset, offset) >= distance * distance) return false;
    const Transform& view = viewer->GetTransform();
    Vec3 eye = view.Position();
    Vec3 forward = view.Forward();
    // The explicit look point first, then the panel itself: looking at either will do.
    if (SceneObject* look = lookAtActivator.Get())
        if (LooksAt(eye, forward, look->GetTransform().Position())) return true;
    if (CanvasGroup* panel = target.Get()) return LooksAt(eye, forward, panel->GetTransform().Position());
    return false;
}

void ProximityActivate::Update() {
    bool near = IsTargetNear();
    if (!activeState && near) {
        activeState = true;
        alpha = 1;
    } else if (activeState && !near) {
        activeState = false;
        alpha = -1;
        // Leaving closes the info panel, so it does not reopen by itself on the next approach.
        enableInfoPanel = false;
    }
    float dt = Time::DeltaTime();
    // At dt = 0.02 the opacity moves by 0.02 a frame; the clamp stops it at 0 and 1.
    if (CanvasGroup* panel = target.Get()) panel->SetAlpha(Clamp01(panel->Alpha() + alpha * dt));

    if (CanvasGroup* info = infoPanel.Get()) {
        if (Input::GetKeyDown(KeyCode::Space)) enableInfoPanel = !enableInfoPanel;
        // While the main panel is fading out alpha is -1, so the goal is 0 whatever the toggle
        // says.
        float goal = enableInfoPanel ? Clamp01(alpha) : 0.0f;
        // Covers a share of the remaining gap each frame: at dt = 0.02 that is a fifth, so 0, 0.2,
        // 0.36 and so on towards 1.
        info->SetAlpha(Lerp(info->Alpha(), goal, Clamp01(dt * 10)));
    }

    if (lookAtCamera) {
        SceneObject* viewer = activator.Get();
        if (activeState && viewer) {
            Vec3 toViewer = viewer->GetTransform().Position() - GetTransform().Position();
            // A viewer at the object's own position gives no direction, so the previous target
            // rotation is kept.
            if (Length(toViewer) > 0.00001f) targetRotation = LookRotation(toViewer, kUp);
        } else {
            targetRotation = originRotation;
        }
        GetTransform().SetRotation(Slerp(GetTransform().Rotation(), targetRotation, dt));
    }
}

}  // namespace kv::game
