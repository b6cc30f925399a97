// RenderScaleGovernor: picks the 3D scene's render scale from the frame intervals the game sees.
// Over each stretch of about a second it compares the mean interval with the target: slower
// frames step the scale down (by more than a step when far slower), frames with clear room to
// spare step it back up one step at a time, within [min, max].
// Software GL pays per pixel, so this holds a frame rate on a slow or busy machine and gives the
// sharper picture back when there is time for it. Intervals over a quarter second (a load, a
// hidden page) are left out: they say nothing about what a frame costs.
#pragma once

namespace kv {

class RenderScaleGovernor {
public:
    struct Settings {
        float minScale = 0.5f;
        float maxScale = 0.75f;
        float step = 0.05f;
        double targetInterval = 1.0 / 30;  // seconds
        double stretch = 1.0;              // seconds of frames between decisions
    };

    explicit RenderScaleGovernor(const Settings& settings);

    // One frame's interval in seconds; returns the scale to draw the next frame at.
    float AddFrame(double interval);
    float Scale() const { return scale_; }

private:
    Settings settings_;
    float scale_;
    double sum_ = 0;
    int frames_ = 0;
};

}  // namespace kv
