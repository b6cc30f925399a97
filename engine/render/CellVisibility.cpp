#include "engine/render/CellVisibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {

// Sight lines are sampled between kSamples x kSamples points spread evenly over each of the two
// cells. Every point of a cell lies within kSpacing / sqrt(2) of a sample (cell units), so a
// sampled line stays that close to any true sight line between the cells; shrinking the solid
// cells by that much (kShrink) leaves every sampled line near a true one clear.
constexpr int kSamples = 4;
constexpr float kSpacing = 1.0f / kSamples;
constexpr float kShrink = kSpacing * 0.70710678f + 1e-3f;

std::vector<const CellVisibility*>& Registered() {
    static std::vector<const CellVisibility*> grids;
    return grids;
}

// Whether the segment p + t (q - p), 0 < t < 1, passes through the inside of the box.
bool SegmentCrossesBox(Vec2 p, Vec2 q, Vec2 lo, Vec2 hi) {
    if (lo.x >= hi.x || lo.y >= hi.y) return false;
    float enter = 0, leave = 1;
    const Vec2 d = q - p;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-9f) {
            if (p[axis] <= lo[axis] || p[axis] >= hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - p[axis]) / d[axis], t1 = (hi[axis] - p[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter >= leave - 1e-6f) return false;
    }
    return true;
}

}  // namespace

CellVisibility::CellVisibility(Vec2 min, float cellSize, int columns, int rows, float minY, float maxY,
                               std::vector<uint8_t> solid, std::vector<int> portals)
    : min_(min),
      cellSize_(cellSize),
      columns_(std::max(0, columns)),
      rows_(std::max(0, rows)),
      minY_(minY),
      maxY_(maxY),
      solid_(std::move(solid)) {
    if (cellSize_ <= 0) columns_ = rows_ = 0;
    solid_.resize(static_cast<size_t>(Cells()), 0);
    for (int p : portals)
        if (p >= 0 && p < Cells() && !solid_[static_cast<size_t>(p)]) portals_.push_back(p);
    seen_.resize(static_cast<size_t>(Cells()));

    // Each solid cell shrunk away from the open space by kShrink: strips along its open sides,
    // and a square at each corner where only the diagonal neighbour is open (a plus shape, kept as
    // a horizontal and a vertical box). Between solid neighbours it reaches the cell's edge, so a
    // run of wall cells stays closed.
    blockers_.resize(static_cast<size_t>(Cells()));
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < columns_; ++i) {
            if (!solid_[static_cast<size_t>(j * columns_ + i)]) continue;
            const float e = kShrink;
            const float w = Open(i - 1, j) ? e : 0, east = Open(i + 1, j) ? e : 0;
            const float s = Open(i, j - 1) ? e : 0, n = Open(i, j + 1) ? e : 0;
            auto notch = [&](int di, int dj) { return Open(i + di, j + dj) && !Open(i + di, j) && !Open(i, j + dj); };
            const bool sw = notch(-1, -1), se = notch(1, -1), nw = notch(-1, 1), ne = notch(1, 1);
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            Box across{{fi + w, fj + std::max(s, sw || se ? e : 0.0f)},
                       {fi + 1 - east, fj + 1 - std::max(n, nw || ne ? e : 0.0f)}};
            Box along{{fi + std::max(w, sw || nw ? e : 0.0f), fj + s},
                      {fi + 1 - std::max(east, se || ne ? e : 0.0f), fj + 1 - n}};
            blockers_[static_cast<size_t>(j * columns_ + i)] = {across, along};
        }
}

bool CellVisibility::Open(int i, int j) const {
    return i >= 0 && j >= 0 && i < columns_ && j < rows_ && !solid_[static_cast<size_t>(j * columns_ + i)];
}

bool CellVisibility::LineClear(Vec2 p, Vec2 q) const {
    // The cells the segment passes through, in order (a grid walk), each solid one tested.
    int i = static_cast<int>(std::floor(p.x)), j = static_cast<int>(std::floor(p.y));
    const int iEnd = static_cast<int>(std::floor(q.x)), jEnd = static_cast<int>(std::floor(q.y));
    const Vec2 d = q - p;
    const int stepI = d.x > 0 ? 1 : d.x < 0 ? -1 : 0, stepJ = d.y > 0 ? 1 : d.y < 0 ? -1 : 0;
    constexpr float kNever = std::numeric_limits<float>::infinity();
    float nextI =
        stepI ? ((stepI > 0 ? static_cast<float>(i + 1) - p.x : p.x - static_cast<float>(i)) / std::abs(d.x)) : kNever;
    float nextJ =
        stepJ ? ((stepJ > 0 ? static_cast<float>(j + 1) - p.y : p.y - static_cast<float>(j)) / std::abs(d.y)) : kNever;
    const float deltaI = stepI ? 1 / std::abs(d.x) : kNever, deltaJ = stepJ ? 1 / std::abs(d.y) : kNever;
    for (int steps = std::abs(iEnd - i) + std::abs(jEnd - j) + 1; steps > 0; --steps) {
        if (i >= 0 && j >= 0 && i < columns_ && j < rows_)
            for (const Box& b : blockers_[static_cast<size_t>(j * columns_ + i)])
                if (SegmentCrossesBox(p, q, b.min, b.max)) return false;
        if (i == iEnd && j == jEnd) break;
        if (nextI < nextJ) {
            i += stepI;
            nextI += deltaI;
        } else {
            j += stepJ;
            nextJ += deltaJ;
        }
    }
    return true;
}

const CellVisibility::Bits& CellVisibility::SeenFrom(int cell) const {
    Bits& bits = seen_[static_cast<size_t>(cell)];
    if (!bits.empty()) return bits;
    bits.assign(static_cast<size_t>(Cells() + 63) / 64, 0);
    auto set = [&bits](int c) { bits[static_cast<size_t>(c) / 64] |= uint64_t{1} << (c % 64); };
    const int fi = cell % columns_, fj = cell / columns_;
    for (int to = 0; to < Cells(); ++to) {
        if (solid_[static_cast<size_t>(to)]) continue;
        if (to == cell) {
            set(to);
            continue;
        }
        const int ti = to % columns_, tj = to / columns_;
        bool seen = false;
        for (int a = 0; a < kSamples * kSamples && !seen; ++a) {
            Vec2 p{static_cast<float>(fi) + (static_cast<float>(a % kSamples) + 0.5f) * kSpacing,
                   static_cast<float>(fj) + (static_cast<float>(a / kSamples) + 0.5f) * kSpacing};
            for (int b = 0; b < kSamples * kSamples && !seen; ++b) {
                Vec2 q{static_cast<float>(ti) + (static_cast<float>(b % kSamples) + 0.5f) * kSpacing,
                       static_cast<float>(tj) + (static_cast<float>(b / kSamples) + 0.5f) * kSpacing};
                seen = LineClear(p, q);
            }
        }
        if (seen) set(to);
    }
    // A solid cell shows a face to every open cell beside it.
    for (int j = 0; j < rows_; ++j)
        for (int i = 0; i < columns_; ++i) {
            const int c = j * columns_ + i;
            if (!solid_[static_cast<size_t>(c)]) continue;
            for (auto [di, dj] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
                if (Open(i + di, j + dj) && Test(bits, (j + dj) * columns_ + i + di)) {
                    set(c);
                    break;
                }
        }
    return bits;
}

const CellVisibility::Bits& CellVisibility::SeenThroughPortals() const {
    if (throughPortalsDone_) return throughPortals_;
    throughPortalsDone_ = true;
    throughPortals_.assign(static_cast<size_t>(Cells() + 63) / 64, 0);
    for (int portal : portals_) {
        const Bits& bits = SeenFrom(portal);
        for (size_t k = 0; k < bits.size(); ++k) throughPortals_[k] |= bits[k];
    }
    return throughPortals_;
}

bool CellVisibility::Sees(int from, int to) const {
    if (from < 0 || to < 0 || from >= Cells() || to >= Cells() || solid_[static_cast<size_t>(from)]) return false;
    return Test(SeenFrom(from), to);
}

bool CellVisibility::SeenFromOutside(int to) const { return to >= 0 && to < Cells() && Test(SeenThroughPortals(), to); }

CellVisibility::View CellVisibility::ViewFrom(Vec3 camera) const {
    View view;
    view.camera = camera;
    const float x = (camera.x - min_.x) / cellSize_, z = (camera.z - min_.y) / cellSize_;
    const bool over =
        Cells() > 0 && x >= 0 && z >= 0 && x < static_cast<float>(columns_) && z < static_cast<float>(rows_);
    if (!over || camera.y < minY_ || camera.y > maxY_) {
        view.place = View::Place::Outside;
        return view;
    }
    view.cell = static_cast<int>(z) * columns_ + static_cast<int>(x);
    view.place = solid_[static_cast<size_t>(view.cell)] ? View::Place::SolidCell : View::Place::OpenCell;
    return view;
}

bool CellVisibility::AnySet(const Bits& bits, int i0, int i1, int j0, int j1) const {
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            if (Test(bits, j * columns_ + i)) return true;
    return false;
}

bool CellVisibility::MayBeSeen(const View& view, const Bounds& bounds) const {
    if (view.place == View::Place::SolidCell || Cells() == 0) return true;
    const Vec2 lo{min_.x, min_.y};
    const Vec2 hi = lo + Vec2{static_cast<float>(columns_), static_cast<float>(rows_)} * cellSize_;
    const Vec3 centre = bounds.Center();
    const bool inside = centre.x >= lo.x && centre.x <= hi.x && centre.z >= lo.y && centre.z <= hi.y &&
                        centre.y >= minY_ && centre.y <= maxY_;
    // The cells the bounds cover (a face on a cell's edge belongs to the cell it bounds).
    constexpr float kEdge = 1e-3f;
    const int i0 = std::max(0, static_cast<int>(std::floor((bounds.min.x - lo.x + kEdge) / cellSize_)));
    const int i1 = std::min(columns_ - 1, static_cast<int>(std::floor((bounds.max.x - lo.x - kEdge) / cellSize_)));
    const int j0 = std::max(0, static_cast<int>(std::floor((bounds.min.z - lo.y + kEdge) / cellSize_)));
    const int j1 = std::min(rows_ - 1, static_cast<int>(std::floor((bounds.max.z - lo.y - kEdge) / cellSize_)));
    const bool covers = i0 <= i1 && j0 <= j1 && bounds.max.y >= minY_ && bounds.min.y <= maxY_;

    if (view.place == View::Place::OpenCell) {
        const Bits& seen = SeenFrom(view.cell);
        if (covers && AnySet(seen, i0, i1, j0, j1)) return true;
        if (inside) return false;
        for (int portal : portals_)
            if (Test(seen, portal)) return true;
        return false;
    }
    // Outside: only the shell's outer faces and what the portals let through can be seen.
    if (!inside) return true;
    const bool reachesSide = bounds.min.x <= lo.x + kEdge || bounds.max.x >= hi.x - kEdge ||
                             bounds.min.z <= lo.y + kEdge || bounds.max.z >= hi.y - kEdge;
    const bool reachesBelow = bounds.min.y <= minY_ + kEdge && view.camera.y < minY_;
    const bool reachesAbove = bounds.max.y >= maxY_ - kEdge && view.camera.y > maxY_;
    if (reachesSide || reachesBelow || reachesAbove) return true;
    return covers && AnySet(SeenThroughPortals(), i0, i1, j0, j1);
}

void CellVisibility::Register(const CellVisibility* grid) {
    if (grid && std::find(Registered().begin(), Registered().end(), grid) == Registered().end())
        Registered().push_back(grid);
}
void CellVisibility::Unregister(const CellVisibility* grid) { std::erase(Registered(), grid); }
const std::vector<const CellVisibility*>& CellVisibility::All() { return Registered(); }

}  // namespace kv
