#include "engine/render/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr double kStall = 0.25;  // seconds: longer intervals are not frames of play
constexpr double kSlower = 1.1;  // step down when the mean interval is over this times the target
// Step up when it is under this times the target: room for a step (about a fifth more pixels)
// without crossing kSlower, so that a target near the view's own rate still gets a band to hold in.
constexpr double kRoomy = 0.85;
}  // namespace

RenderScaleGovernor::RenderScaleGovernor(const Settings& settings) : settings_(settings), scale_(settings.maxScale) {
    settings_.minScale = std::min(settings_.minScale, settings_.maxScale);
}

float RenderScaleGovernor::AddFrame(double interval) {
    if (!(interval > 0) || interval > kStall) return scale_;
    sum_ += interval;
    ++frames_;
    if (sum_ < settings_.stretch) return scale_;
    double mean = sum_ / frames_;
    sum_ = 0;
    frames_ = 0;
    if (mean > settings_.targetInterval * kSlower) {
        // A scene's pixels cost about the square of the scale: far over the target, the step is
        // what that square says would meet it (a little short, as the rest of the frame does not
        // shrink), so a heavy scene after a light one (the title after the intro) comes to its rate
        // in two or three stretches instead of one step a stretch.
        const float toTarget = scale_ * static_cast<float>(std::sqrt(settings_.targetInterval / mean));
        scale_ = std::min(scale_ - settings_.step, toTarget);
    } else if (mean < settings_.targetInterval * kRoomy) {
        scale_ += settings_.step;
    }
    scale_ = std::clamp(scale_, settings_.minScale, settings_.maxScale);
    return scale_;
}

}  // namespace kv
