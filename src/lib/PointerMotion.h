// PointerMotion: turns the pointer's positions, as the X server reports them while the shell holds
// the pointer, into the motion the player made. The shell keeps the pointer near the view's centre
// by warping it back; the warp itself moves the pointer too, and that move is no player's.
//
//   PointerMotion motion;
//   motion.Start(x, y);                 // where the pointer is when the capture begins
//   motion.Moved(x, y, now);            // each motion event, in the order the server sent them
//   if (motion.FarFrom(cx, cy, r)) { warp there; motion.Warped(cx, cy, now); }
//   auto [dx, dy] = motion.Take();      // the player's motion since the last Take
//
// Events the server sent before the warp took effect still count from the last position seen, so
// nothing is lost or counted twice when the player moves while a warp is on its way. The first event
// at the warp's target is the warp's own; a warp that brings no event (the pointer was already
// there) is forgotten after kWarpForgetSeconds.
#pragma once

#include <cmath>
#include <utility>

namespace karvaleescapedesktop_lib {

class PointerMotion {
  public:
    static constexpr double kWarpForgetSeconds = 0.25;

    void Start(double x, double y) {
        last = {x, y};
        warp = Warp{};
        dx = dy = 0;
    }

    void Moved(double x, double y, double now) {
        if (warp.pending && now - warp.at > kWarpForgetSeconds) warp.pending = false;
        if (warp.pending && x == warp.x && y == warp.y) {
            warp.pending = false;
        } else {
            dx += x - last.first;
            dy += y - last.second;
        }
        last = {x, y};
    }

    // A warp to (x, y) has been asked for at `now`; only one is on its way at a time.
    void Warped(double x, double y, double now) { warp = Warp{true, x, y, now}; }
    bool WarpPending() const { return warp.pending; }

    // The last position seen is more than `radius` from (x, y), and no warp is on its way.
    bool FarFrom(double x, double y, double radius) const {
        return !warp.pending && std::hypot(last.first - x, last.second - y) > radius;
    }

    std::pair<double, double> Take() {
        const std::pair<double, double> taken{dx, dy};
        dx = dy = 0;
        return taken;
    }

  private:
    struct Warp {
        bool pending = false;
        double x = 0, y = 0, at = 0;
    };
    std::pair<double, double> last{0, 0};
    Warp warp;
    double dx = 0, dy = 0;
};

}  // namespace karvaleescapedesktop_lib
