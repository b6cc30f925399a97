// The shell of one rectangular room: floor, ceiling and four walls, with openings (door gaps) in
// the walls and a door frame around each framed opening, built as child objects in Awake:
//   "Floor", "Ceiling", "Walls" (solid: one BoxCollider per wall piece), "Door Frames" (not solid).
//
// The walls stand inside the extent, so two rooms that share a side each build their own wall and
// the openings of both line up when they name the same place. East and west walls run the whole
// depth; north and south walls fit between them. All numbers are metres in the object's space.
// An opening may run past its wall's ends (clipped: a side open from corner to corner); one that
// names an unknown wall, misses its wall or overlaps another is skipped with one log line.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace kv {
class Material;
}

namespace kv::game {

struct WallOpening {
    std::string wall = "north";  // "north" (+z side), "south" (-z), "east" (+x) or "west" (-x)
    float at = 0;                // centre along the wall: x on north/south walls, z on east/west walls
    float width = 1.4f;          // clear width
    float height = 2.4f;         // clear height above the floor; 0, or the wall's height or more: open to the ceiling
    bool frame = true;           // a door frame on the room's side

    static void Describe(Fields<WallOpening>& f);
};

class RoomShell : public Component {
public:
    // ----- Extent
    Vec2 min{0};            // x, z of the south-west corner
    Vec2 max{10};           // x, z of the north-east corner
    float floorY = 5;       // top of the floor
    float ceilingY = 8.2f;  // underside of the ceiling
    float wallThickness = 0.2f;
    float slabThickness = 0.2f;  // floor and ceiling
    bool buildCeiling = true;
    // ----- Openings
    std::vector<WallOpening> openings;
    // ----- Look
    Material* floorMaterial = nullptr;
    Material* wallMaterial = nullptr;
    Material* ceilingMaterial = nullptr;
    Material* frameMaterial = nullptr;
    float frameWidth = 0.12f;  // the trim's face beside and above the gap
    float frameDepth = 0.06f;  // how far the trim stands out of the wall

    static void Describe(Fields<RoomShell>& f);

    void Awake() override;

private:
    std::vector<std::unique_ptr<Mesh>> meshes_;  // drawn by the child objects built in Awake
};

}  // namespace kv::game
