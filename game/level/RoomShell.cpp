/*
 * Builds a room out of axis-aligned boxes, once, from the fields as they stand when Awake runs.
 * Each wall is described by a WallLine, so one loop serves all four directions: it walks along the
 * wall with a cursor, emits solid pieces between the openings, and adds a lintel and trim where an
 * opening needs them. MakeBox turns those wall terms back into x, y and z. The boxes are gathered
 * first and become child parts at the end, with their meshes kept in meshes_.
 */
#include "game/level/RoomShell.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/level/LevelGeometry.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace kv::game {

void WallOpening::Describe(Fields<WallOpening>& f) {
    f.Field("wall", &WallOpening::wall);
    f.Field("at", &WallOpening::at);
    f.Field("width", &WallOpening::width);
    f.Field("height", &WallOpening::height);
    f.Field("frame", &WallOpening::frame);
}

void RoomShell::Describe(Fields<RoomShell>& f) {
    f.Field("min", &RoomShell::min);
    f.Field("max", &RoomShell::max);
    f.Field("floorY", &RoomShell::floorY);
    f.Field("ceilingY", &RoomShell::ceilingY);
    f.Field("wallThickness", &RoomShell::wallThickness);
    f.Field("slabThickness", &RoomShell::slabThickness);
    f.Field("buildCeiling", &RoomShell::buildCeiling);
    f.Field("openings", &RoomShell::openings);
    f.Field("floorMaterial", &RoomShell::floorMaterial);
    f.Field("wallMaterial", &RoomShell::wallMaterial);
    f.Field("ceilingMaterial", &RoomShell::ceilingMaterial);
    f.Field("frameMaterial", &RoomShell::frameMaterial);
    f.Field("frameWidth", &RoomShell::frameWidth);
    f.Field("frameDepth", &RoomShell::frameDepth);
}

namespace {

// One wall in its own terms: it runs along `along` (0 = x, 2 = z) from `from` to `to`, is
// [across0, across1] thick on the other horizontal axis, and the room lies towards `inward`.
struct WallLine {
    const char* name;
    int along;
    float from, to;
    float across0, across1;
    float inward;  // +1 or -1 along the across axis
};

// The a values run along the wall, the c values through its thickness. Each pair must come in as
// low, high, since nothing is sorted here.
Bounds MakeBox(const WallLine& w, float a0, float a1, float y0, float y1, float c0, float c1) {
    Vec3 lo{0}, hi{0};
    int across = w.along == 0 ? 2 : 0;
    lo[w.along] = a0;
    hi[w.along] = a1;
    lo[across] = c0;
    hi[across] = c1;
    lo.y = y0;
    hi.y = y1;
    return Bounds{lo, hi};
}

}  // namespace

void RoomShell::Awake() {
    const float t = wallThickness, top = ceilingY, bottom = floorY, wallHeight = ceilingY - floorY;
    // The extent is a Vec2, so its y is the room's z.
    if (max.x <= min.x || max.y <= min.y || wallHeight <= 0) {
        Log::Warning("[RoomShell] " + Name() + ": 크기가 비어 있어 만들지 않습니다.");
        return;
    }
    // North and south stop one thickness short at both ends, because east and west already fill
    // the corners; full-length walls would overlap there.
    const WallLine walls[] = {
        {"north", 0, min.x + t, max.x - t, max.y - t, max.y, -1},
        {"south", 0, min.x + t, max.x - t, min.y, min.y + t, +1},
        {"east", 2, min.y, max.y, max.x - t, max.x, -1},
        {"west", 2, min.y, max.y, min.x, min.x + t, +1},
    };

    // The wall loop below picks openings by name, so a misspelt wall would otherwise vanish
    // without a word.
    for (const WallOpening& o : openings)
        if (std::none_of(std::begin(walls), std::end(walls), [&o](const WallLine& w) { return o.wall == w.name; }))
            Log::Warning("[RoomShell] " + Name() + ": 알 수 없는 벽 \"" + o.wall + "\"의 개구부를 건너뜁니다.");

    std::vector<Bounds> wallBoxes, frameBoxes;
    for (const WallLine& w : walls) {
        std::vector<const WallOpening*> gaps;
        for (const WallOpening& o : openings)
            if (o.wall == w.name) gaps.push_back(&o);
        // The cursor only moves forward, so the gaps must come in order along the wall, whatever
        // their order in the scene data.
        std::sort(gaps.begin(), gaps.end(), [](auto* a, auto* b) { return a->at < b->at; });
        float cursor = w.from;
        for (const WallOpening* o : gaps) {
            // With the default heights and extent, a north opening at 5, 1.4 wide and 2.4 high,
            // gives g0 = 4.3 and g1 = 5.7: wall from 0.2 to 4.3, a lintel from y 7.4 to 8.2, and
            // wall from 5.7 to 9.8. The millimetre of slack in the overlap test lets openings that
            // share an edge pass despite rounding.
            float g0 = o->at - o->width / 2, g1 = o->at + o->width / 2;
            // An opening may run past the wall's ends (a side open from corner to corner); it must
            // overlap the wall and leave the previous opening alone.
            if (o->width <= 0 || g1 <= w.from || g0 >= w.to || std::max(g0, w.from) < cursor - 1e-3f) {
                char at[32];
                std::snprintf(at, sizeof at, "%g", static_cast<double>(o->at));
                Log::Warning("[RoomShell] " + Name() + ": " + w.name + " 벽의 개구부(at " + at +
                             ")가 벽을 벗어나거나 다른 개구부와 겹쳐서 건너뜁니다.");
                // The cursor stays put, so the wall runs on solid where the skipped opening would
                // have been.
                continue;
            }
            g0 = std::max(g0, w.from);
            g1 = std::min(g1, w.to);
            if (g0 > cursor) wallBoxes.push_back(MakeBox(w, cursor, g0, bottom, top, w.across0, w.across1));
            bool toCeiling = o->height <= 0 || o->height >= wallHeight;
            float gapTop = toCeiling ? top : bottom + o->height;
            if (!toCeiling) wallBoxes.push_back(MakeBox(w, g0, g1, gapTop, top, w.across0, w.across1));
            if (o->frame) {
                // Trim on the room's face: two jambs and a head, standing frameDepth out of the wall.
                float face = w.inward > 0 ? w.across1 : w.across0;
                // The trim grows towards the room, which is the negative direction for north and
                // east, so min and max put the ends back in order.
                float c0 = std::min(face, face + w.inward * frameDepth),
                      c1 = std::max(face, face + w.inward * frameDepth);
                float headTop = std::min(top, gapTop + frameWidth);
                frameBoxes.push_back(MakeBox(w, std::max(w.from, g0 - frameWidth), g0, bottom, headTop, c0, c1));
                frameBoxes.push_back(MakeBox(w, g1, std::min(w.to, g1 + frameWidth), bottom, headTop, c0, c1));
                // A gap open to the ceiling leaves no room for a head, only for the jambs.
                if (headTop > gapTop) frameBoxes.push_back(MakeBox(w, g0, g1, gapTop, headTop, c0, c1));
            }
            cursor = g1;
        }
        if (w.to > cursor) wallBoxes.push_back(MakeBox(w, cursor, w.to, bottom, top, w.across0, w.across1));
    }

    SceneObject& self = Object();
    CreateLevelPart(self, "Floor", {Bounds{{min.x, bottom - slabThickness, min.y}, {max.x, bottom, max.y}}},
                    floorMaterial, true, meshes_);
    CreateLevelPart(self, "Walls", wallBoxes, wallMaterial, true, meshes_);
    if (buildCeiling)
        CreateLevelPart(self, "Ceiling", {Bounds{{min.x, top, min.y}, {max.x, top + slabThickness, max.y}}},
                        ceilingMaterial, true, meshes_);
    if (!frameBoxes.empty()) CreateLevelPart(self, "Door Frames", frameBoxes, frameMaterial, false, meshes_);
}

}  // namespace kv::game
