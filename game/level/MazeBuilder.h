// The maze, built in Awake from its layout text (the same file the maze papers are drawn from):
// a floor and a ceiling over the whole grid, a solid block for every '#' cell (runs of wall cells
// merged into single boxes, drawn as one mesh per tile of `chunkColumns` columns by `chunkRows` rows
// so that the renderer can skip the tiles out of view and each tile is shaded by the few lamps near
// it), a thin closing wall on the outer side of every open border cell except the entrance 'S', and
// the seven card objects moved onto their cells. With `chunkRows` above 0 the floor and the ceiling
// are cut into the same tiles (tiles of wall cells only get none).
//
// Cell (row r, column c) spans x origin.x + c * cellSize .. + cellSize and z origin.z - r * cellSize
// .. - cellSize in the object's space (row 0 is the north side); origin.y is the top of the floor.
// With a `trimMaterial`, a skirting strip runs along the foot of every wall face that borders a
// floor cell, without colliders, one mesh per tile (meant for an unlit material: no lights).
// While the builder is enabled, the maze's cells are registered with the renderer (CellVisibility:
// '#' cells solid, 'S' the portal to the world outside), so that what its walls hide is not drawn.
// Children: "Floor" and "Ceiling" (or "Floor 1".."Floor n", "Ceiling 1".."Ceiling n" when tiled),
// "Walls 1".."Walls n", "Border", "Trim 1".."Trim n". A bad or missing layout logs one
// line and builds nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"
#include "game/level/MazeLayout.h"

#include <memory>
#include <optional>
#include <vector>

namespace kv {
class CellVisibility;
class Material;
}  // namespace kv

namespace kv::game {

class TextAsset;

class MazeBuilder : public Component {
public:
    static constexpr char kFirstCard = 'a';

    // ----- Layout
    TextAsset* layout = nullptr;   // "maze"
    Vec3 origin{0};                // north-west corner of cell (0, 0), at the floor's top
    float cellSize = 4;            // metres
    float wallHeight = 3.2f;       // floor top to ceiling underside
    float slabThickness = 0.2f;    // floor and ceiling
    float borderThickness = 0.2f;  // the closing walls outside the open border cells
    int chunkColumns = 4;          // columns per wall mesh
    int chunkRows = 0;             // rows per wall, floor and ceiling mesh; 0: the whole grid's
    // ----- Look
    Material* floorMaterial = nullptr;
    Material* wallMaterial = nullptr;
    Material* ceilingMaterial = nullptr;
    Material* trimMaterial = nullptr;  // none: no skirting
    float trimHeight = 0.14f;
    float trimDepth = 0.03f;  // how far the skirting stands out of the wall
    // ----- Card places
    std::vector<ObjectRef> cards;  // the cards of 'a', 'b', ... in letter order; each is moved to
                                   // its cell's centre, keeping its own height

    static void Describe(Fields<MazeBuilder>& f);

    MazeBuilder();  // out of line, with the destructor: the cell visibility is only declared here
    ~MazeBuilder() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The layout read in Awake (none when it was missing or bad).
    const std::optional<MazeLayout>& Layout() const { return layout_; }
    // Centre of a cell at floor level, in the object's space.
    Vec3 CellCentre(int row, int column) const;
    // What the walls hide, as registered with the renderer (none when nothing was built, or when
    // the object is turned or scaled: the grid lies along the world's axes).
    const CellVisibility* Visibility() const { return visibility_.get(); }

private:
    void Build(const MazeLayout& maze);
    void PlaceCards(const MazeLayout& maze);
    void BuildVisibility(const MazeLayout& maze);

    std::optional<MazeLayout> layout_;
    std::vector<std::unique_ptr<Mesh>> meshes_;  // drawn by the child objects built in Awake
    std::unique_ptr<CellVisibility> visibility_;
};

}  // namespace kv::game
