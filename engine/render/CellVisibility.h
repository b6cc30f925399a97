// CellVisibility: what the walls of a level built on a grid hide, so that the renderer skips it.
//
// A level of square cells over the x-z plane (a maze) registers one while it exists: each cell is
// solid (opaque from the floor to the ceiling) or open, and a few open cells are portals, where the
// world outside the grid can be seen (an entrance). Everywhere else the level's shell is taken to be
// closed: solid cells, the walls along its outer edge, its floor and its ceiling, all between minY
// and maxY.
//
// Which cells a sight line from anywhere in an open cell reaches without crossing a solid cell is
// worked out the first time the camera stands in that cell (a few thousand short line tests, once
// a cell), and errs on the side of seeing: the lines are sampled between points spread over both
// cells, and the solid cells are shrunk by the samples' spacing, so that a cell that can be seen
// is never judged hidden. A solid cell counts as seen when an open cell beside it is.
//
// What the renderer asks of every registered grid, for every object (MayBeSeen), by where the
// camera stands and where the centre of the object's bounds lies:
//   camera in an open cell:   an object inside the grid is drawn when a cell it covers is seen;
//                             one outside when a portal is seen (or a cell it reaches into is);
//   camera outside the grid:  an object inside is drawn when it reaches the shell's outer faces
//                             (those can be seen from outside) or covers a cell a portal sees;
//                             an object outside always;
//   camera in a solid cell:   everything (nothing is known there).
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace kv {

class CellVisibility {
public:
    // `columns` cells along +x from min.x and `rows` along +z from min.y (a world x, z), each
    // `cellSize` metres square; cell (column i, row j) has index j * columns + i. `solid` holds one
    // flag a cell (missing ones are open); `portals` are cell indices (solid or out-of-range ones
    // are ignored). A grid with no cells, or a cell size of 0 or less, hides nothing.
    CellVisibility(Vec2 min, float cellSize, int columns, int rows, float minY, float maxY, std::vector<uint8_t> solid,
                   std::vector<int> portals);

    // Where the camera stands, worked out once a frame (ViewFrom) and handed to MayBeSeen.
    struct View {
        enum class Place { Outside, OpenCell, SolidCell } place = Place::SolidCell;
        int cell = -1;
        Vec3 camera{0};
    };
    View ViewFrom(Vec3 camera) const;
    // False only when the grid's walls hide the whole of `bounds` (world space) from the view.
    bool MayBeSeen(const View& view, const Bounds& bounds) const;

    // Whether a sight line from somewhere in open cell `from` reaches cell `to` (false when
    // `from` is solid or out of range).
    bool Sees(int from, int to) const;
    // Whether some sight line from outside the grid, through a portal, reaches cell `to`.
    bool SeenFromOutside(int to) const;

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool IsSolid(int cell) const { return cell >= 0 && cell < Cells() && solid_[static_cast<size_t>(cell)]; }

    // The grids the renderer consults (registered by their owners while they exist).
    static void Register(const CellVisibility* grid);
    static void Unregister(const CellVisibility* grid);
    static const std::vector<const CellVisibility*>& All();

private:
    using Bits = std::vector<uint64_t>;
    struct Box {
        Vec2 min, max;  // in cell units from the grid's corner
    };

    int Cells() const { return columns_ * rows_; }
    bool Open(int i, int j) const;  // outside the grid: not open
    const Bits& SeenFrom(int cell) const;
    const Bits& SeenThroughPortals() const;
    bool LineClear(Vec2 p, Vec2 q) const;  // cell units
    bool AnySet(const Bits& bits, int i0, int i1, int j0, int j1) const;
    static bool Test(const Bits& bits, int cell) { return (bits[static_cast<size_t>(cell) / 64] >> (cell % 64)) & 1u; }

    Vec2 min_;
    float cellSize_;
    int columns_, rows_;
    float minY_, maxY_;
    std::vector<uint8_t> solid_;
    std::vector<int> portals_;
    std::vector<std::vector<Box>> blockers_;  // per solid cell: what blocks a sampled line there
    mutable std::vector<Bits> seen_;          // per open cell, filled on first use
    mutable Bits throughPortals_;
    mutable bool throughPortalsDone_ = false;
};

}  // namespace kv
