// A cell of a puzzle grid: a pair of ints. What x and y count (from which side, up or down) is each
// grid's own business; scene data writes a cell as {"x": 1, "y": 2}.
#pragma once

#include "engine/core/Fields.h"

namespace kv::game {

struct GridCell {
    int x = 0;
    int y = 0;

    static void Describe(Fields<GridCell>& f) {
        f.Field("x", &GridCell::x);
        f.Field("y", &GridCell::y);
    }
    bool operator==(const GridCell&) const = default;
    GridCell operator-(const GridCell& o) const { return {x - o.x, y - o.y}; }
};

}  // namespace kv::game
