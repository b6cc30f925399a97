#!/usr/bin/env python3
# Writes the "Dressing" child of Room 02, its twin and the hallway (Assets/Prefabs/Main Room 02*.json,
# Main Room 03 Hallway.json): skirting, pipes, and the dirt, rust and damp decals on walls and floors.
# Decals are thin quads (Quad faces -z; the Decal materials draw both sides) a few millimetres off
# the surface. Run from the checkout's root after changing a table below.
import json

FLOOR, CEIL, WALL = 5.0, 8.2, 0.2
OFF = 0.012  # decal gap off a wall or floor

def r3(v): return [round(x, 3) for x in v]

def quad(name, pos, rot, w, h, material):
    return {"name": name, "position": r3(pos), "rotation": rot, "scale": r3([w, h, 1]),
            "components": [{"type": "MeshRenderer", "mesh": "Quad", "materials": [material]}]}

def box(name, pos, scale, material, rot=None):
    o = {"name": name, "position": r3(pos)}
    if rot: o["rotation"] = rot
    o["scale"] = r3(scale)
    o["components"] = [{"type": "MeshRenderer", "mesh": "Box", "materials": [material]}]
    return o

def cyl(name, pos, rot, diameter, length, material):
    # Cylinder: diameter 1, height 2 along its own y.
    return {"name": name, "position": r3(pos), "rotation": rot, "scale": r3([diameter, length / 2, diameter]),
            "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "materials": [material]}]}

class Room:
    def __init__(self, minx, minz, maxx, maxz):
        self.minx, self.minz, self.maxx, self.maxz = minx, minz, maxx, maxz
    # A point on the inner face of a wall, `along` x (north/south) or z (east/west), `d` off it.
    def on(self, wall, along, y, d):
        return {"north": ([along, y, self.maxz - WALL - d], [0, 0, 0]),
                "south": ([along, y, self.minz + WALL + d], [0, 180, 0]),
                "east": ([self.maxx - WALL - d, y, along], [0, 90, 0]),
                "west": ([self.minx + WALL + d, y, along], [0, -90, 0])}[wall]
    def decal(self, name, wall, along, y, w, h, material):
        pos, rot = self.on(wall, along, y, OFF)
        return quad(name, pos, rot, w, h, material)
    # A run along a wall from a to b (x or z), skipping the gaps [g0, g1].
    def spans(self, a, b, gaps):
        out, start = [], a
        for g0, g1 in sorted(gaps):
            if g0 > start: out.append((start, g0))
            start = max(start, g1)
        if b > start: out.append((start, b))
        return out
    def skirting(self, name, wall, gaps, material="Prop Dark Wood"):
        horiz = wall in ("north", "south")
        a, b = ((self.minx + WALL, self.maxx - WALL) if horiz else (self.minz + WALL, self.maxz - WALL))
        parts = []
        for i, (s0, s1) in enumerate(self.spans(a, b, gaps)):
            pos, _ = self.on(wall, (s0 + s1) / 2, FLOOR + 0.06, 0.015)
            scale = [s1 - s0, 0.12, 0.03] if horiz else [0.03, 0.12, s1 - s0]
            parts.append(box(f"{name} {i + 1}", pos, scale, material))
        return parts
    def wainscot(self, name, wall, gaps, height=1.15):
        # The lower wall painted (a thin panel over the concrete) and capped by a rail.
        horiz = wall in ("north", "south")
        a, b = ((self.minx + WALL, self.maxx - WALL) if horiz else (self.minz + WALL, self.maxz - WALL))
        parts = []
        for i, (s0, s1) in enumerate(self.spans(a, b, gaps)):
            pos, _ = self.on(wall, (s0 + s1) / 2, FLOOR + height / 2, 0.004)
            rail, _ = self.on(wall, (s0 + s1) / 2, FLOOR + height, 0.015)
            panel = [s1 - s0, height, 0.008] if horiz else [0.008, height, s1 - s0]
            cap = [s1 - s0, 0.05, 0.03] if horiz else [0.03, 0.05, s1 - s0]
            parts.append(box(f"{name} {i + 1}", pos, panel, "Level Wall Paint"))
            parts.append(box(f"{name} Rail {i + 1}", rail, cap, "Prop Dark Wood"))
        return parts
    def grime(self, name, wall, gaps, repeat=8.0):
        # The grime picture repeats every 2 m (material tiling 4 over a quad of 8 m); runs are cut
        # into pieces near that length so the stains keep their shape.
        horiz = wall in ("north", "south")
        a, b = ((self.minx + WALL, self.maxx - WALL) if horiz else (self.minz + WALL, self.maxz - WALL))
        parts = []
        for s0, s1 in self.spans(a, b, gaps):
            n = max(1, round((s1 - s0) / repeat))
            step = (s1 - s0) / n
            for k in range(n):
                c = s0 + step * (k + 0.5)
                parts.append(self.decal(f"{name} {len(parts) + 1}", wall, c, FLOOR + 0.27, step, 0.5, "Decal Grime"))
        return parts
    def floor_decal(self, name, x, z, size, yaw, material):
        return quad(name, [x, FLOOR + 0.004, z], [90, yaw, 0], size, size, material)
    def ceiling_decal(self, name, x, z, size, yaw, material):
        return quad(name, [x, CEIL - 0.004, z], [90, yaw, 0], size, size, material)

def pipe_run(name, room, wall, a, b, y, d, diameter=0.11, brackets=4):
    # A pipe along a wall at height y, standing d off it, with brackets and rust under its joints.
    horiz = wall in ("north", "south")
    mid = (a + b) / 2
    pos, _ = room.on(wall, mid, y, d)
    rot = [0, 0, 90] if horiz else [90, 0, 0]
    parts = [cyl(f"{name}", pos, rot, diameter, abs(b - a), "Prop Dark Metal")]
    for k in range(brackets):
        t = a + (b - a) * (k + 0.5) / brackets
        bpos, _ = room.on(wall, t, y, d / 2)
        scale = [0.05, 0.16, d] if horiz else [d, 0.16, 0.05]
        parts.append(box(f"{name} Bracket {k + 1}", bpos, scale, "Prop Painted Metal"))
        parts.append(room.decal(f"{name} Rust {k + 1}", wall, t + 0.08, y - 0.55, 0.55, 0.9, "Decal Rust"))
    return parts

def write(path, nodes, comment):
    text = open(path).read()
    lines = ",\n".join("    " + json.dumps(n) for n in nodes)
    block = '  {"name": "Dressing", "children": [\n' + lines + "\n  ]}"
    marker = '{"name": "Dressing"'
    if marker in text:
        start = text.index("  " + marker)
        end = text.index("\n  ]}", start) + len("\n  ]}")
        text = text[:start] + block + text[end:]
    else:
        # Appended as the root's last child.
        end = text.rindex("]")
        head = text[:end].rstrip()
        text = head + ",\n" + block + "\n " + text[end:]
    open(path, "w").write(text)


# ----------------------------------------------------------------------------- furniture
def group(name, pos, yaw, parts, collider=None):
    # parts in the group's own space; collider = (size, center) for a solid piece
    o = {"name": name, "position": r3(pos)}
    if yaw: o["rotation"] = [0, yaw, 0]
    if collider:
        o["components"] = [{"type": "BoxCollider", "size": r3(collider[0]), "center": r3(collider[1])}]
    o["children"] = parts
    return o

def filing_cabinet(name, pos, yaw, drawers=4):
    h = 1.32
    parts = [box("Body", [0, h / 2, 0], [0.48, h, 0.6], "Prop Painted Metal")]
    for k in range(drawers):
        y = 0.2 + k * (h - 0.12) / drawers
        parts.append(box(f"Drawer {k + 1}", [0, y + 0.1, -0.305], [0.42, (h - 0.2) / drawers - 0.03, 0.015], "Prop Painted Metal"))
        parts.append(box(f"Handle {k + 1}", [0, y + 0.17, -0.32], [0.14, 0.025, 0.02], "Prop Dark Metal"))
    return group(name, pos, yaw, parts, ([0.48, h, 0.6], [0, h / 2, 0]))

def radiator(name, pos, yaw, fins=7):
    parts = []
    for k in range(fins):
        x = -0.45 + k * 0.9 / (fins - 1)
        parts.append(box(f"Fin {k + 1}", [x, 0.45, 0], [0.09, 0.62, 0.09], "Prop Painted Metal"))
    parts += [box("Pipe Top", [0, 0.74, 0], [0.98, 0.04, 0.04], "Prop Dark Metal"),
              box("Pipe Bottom", [0, 0.16, 0], [0.98, 0.04, 0.04], "Prop Dark Metal"),
              box("Foot 1", [-0.4, 0.07, 0], [0.04, 0.14, 0.04], "Prop Dark Metal"),
              box("Foot 2", [0.4, 0.07, 0], [0.04, 0.14, 0.04], "Prop Dark Metal")]
    return group(name, pos, yaw, parts)

def carton(name, pos, yaw, size, lid=True):
    w, h, d = size
    parts = [box("Box", [0, h / 2, 0], [w, h, d], "Prop Card Box")]
    if lid:
        parts.append(box("Tape", [0, h + 0.002, 0], [0.06, 0.004, d + 0.004], "Prop Paper"))
    return group(name, pos, yaw, parts, ([w, h, d], [0, h / 2, 0]))

def notices(name, room, wall, along, y, sheets):
    # Papers pinned to a wall: (dx, dy, w, h, tilt) each.
    out = []
    for k, (dx, dy, w, h, tilt) in enumerate(sheets):
        pos, rot = room.on(wall, along + dx, y + dy, 0.006 + 0.001 * k)
        out.append({"name": f"{name} {k + 1}", "position": r3(pos), "rotation": [rot[0], rot[1], tilt],
                    "scale": r3([w, h, 1]), "components": [{"type": "MeshRenderer", "mesh": "Quad", "materials": ["Prop Paper"]}]})
    return out

def fallen_chair(name, pos, yaw):
    # A plain chair tipped over onto its back: built upright inside a pivot turned 90 about x,
    # so the back rests on the floor and the legs point sideways.
    chair = [box("Seat", [0, 0.45, 0], [0.44, 0.04, 0.42], "Prop Dark Wood"),
             box("Back", [0, 0.72, 0.2], [0.44, 0.5, 0.03], "Prop Dark Wood")]
    for k, (x, z) in enumerate([(-0.19, -0.18), (0.19, -0.18), (-0.19, 0.18), (0.19, 0.18)]):
        chair.append(box(f"Leg {k + 1}", [x, 0.22, z], [0.035, 0.44, 0.035], "Prop Dark Wood"))
    pivot = {"name": "Tipped", "position": [0, 0.215, 0.0], "rotation": [90, 0, 0], "children": chair}
    return group(name, pos, yaw, [pivot])

def bench(name, pos, yaw, length=1.8):
    parts = [box("Seat", [0, 0.45, 0], [length, 0.05, 0.4], "Prop Dark Wood"),
             box("Leg 1", [-length / 2 + 0.12, 0.21, 0], [0.05, 0.42, 0.36], "Prop Dark Metal"),
             box("Leg 2", [length / 2 - 0.12, 0.21, 0], [0.05, 0.42, 0.36], "Prop Dark Metal")]
    return group(name, pos, yaw, parts, ([length, 0.48, 0.4], [0, 0.24, 0]))

def extinguisher(name, pos, yaw):
    parts = [cyl("Body", [0, 0.32, 0], [0, 0, 0], 0.16, 0.52, "Prop Red Lamp"),
             cyl("Head", [0, 0.62, 0], [0, 0, 0], 0.06, 0.08, "Prop Dark Metal"),
             box("Bracket", [0, 0.4, 0.09], [0.2, 0.05, 0.02], "Prop Dark Metal")]
    return group(name, pos, yaw, parts)

def exit_sign(name, pos, yaw):
    parts = [box("Case", [0, 0, 0], [0.42, 0.17, 0.06], "Prop Dark Metal"),
             box("Face", [0, 0, -0.032], [0.38, 0.13, 0.004], "Level Green Lamp")]
    return group(name, pos, yaw, parts)

# ----------------------------------------------------------------------------- Room 02
r2 = Room(-12, -22, 0, 0)
n = []
n += r2.skirting("Skirting North", "north", [])
n += r2.skirting("Skirting West", "west", [])
n += r2.skirting("Skirting South", "south", [(-6.8, -5.2)])
n += r2.skirting("Skirting East", "east", [(-8.8, -7.2)])
n += r2.wainscot("Paint North", "north", [])
n += r2.wainscot("Paint West", "west", [])
n += r2.wainscot("Paint South", "south", [(-6.8, -5.2)])
n += r2.wainscot("Paint East", "east", [(-8.8, -7.2)])
n += r2.grime("Grime North", "north", [])
n += r2.grime("Grime West", "west", [])
n += r2.grime("Grime South", "south", [(-6.8, -5.2)])
n += r2.grime("Grime East", "east", [(-8.8, -7.2)])
n += pipe_run("Pipe North", r2, "north", -11.8, -0.2, 7.85, 0.16)
n += pipe_run("Pipe West", r2, "west", -21.8, -0.2, 7.85, 0.16, brackets=5)
n += [
    r2.decal("Leak North", "north", -6.3, 7.3, 1.6, 1.6, "Decal Leak"),
    r2.decal("Leak West", "west", -17.5, 7.2, 1.8, 1.8, "Decal Leak"),
    r2.decal("Leak East", "east", -12.5, 7.3, 1.5, 1.5, "Decal Leak"),
    r2.decal("Rust Keypad", "south", -4.75, 5.85, 0.35, 0.8, "Decal Rust"),
    r2.decal("Dirt Wall East", "east", -3.5, 6.1, 1.4, 1.4, "Decal Dirt Splash"),
    r2.decal("Dirt Wall South", "south", -9.5, 5.9, 1.7, 1.7, "Decal Dirt"),
    r2.floor_decal("Floor Stain 1", -6.4, -7.6, 2.4, 20, "Decal Dirt"),
    r2.floor_decal("Floor Stain 2", -2.0, -12.5, 1.6, 75, "Decal Dirt Splash"),
    r2.floor_decal("Floor Stain 3", -9.8, -16.5, 2.0, 140, "Decal Dirt"),
    r2.floor_decal("Floor Stain 4", -5.6, -20.4, 1.3, 210, "Decal Dirt Splash"),
    r2.floor_decal("Floor Stain 5", -10.6, -7.0, 1.4, 300, "Decal Dirt Splash"),
    r2.ceiling_decal("Ceiling Stain 1", -7.5, -11.0, 2.2, 30, "Decal Leak"),
    r2.ceiling_decal("Ceiling Stain 2", -2.5, -3.0, 1.6, 160, "Decal Leak"),
]
n += [
    filing_cabinet("Filing Cabinet 1", [-11.45, FLOOR, -17.2], -90),
    filing_cabinet("Filing Cabinet 2", [-11.45, FLOOR, -17.75], -90),
    radiator("Radiator South", [-9.4, FLOOR, -21.72], 0),
    radiator("Radiator East", [-0.28, FLOOR, -4.2], 90),
    carton("Carton 1", [-0.55, FLOOR, -19.8], 10, [0.5, 0.4, 0.5]),
    carton("Carton 2", [-0.6, FLOOR + 0.4, -19.75], -8, [0.42, 0.32, 0.42]),
    carton("Carton 3", [-1.2, FLOOR, -20.9], 25, [0.6, 0.45, 0.45]),
    carton("Carton 4", [-11.2, FLOOR + 0.5, -20.95], 5, [0.45, 0.3, 0.4], lid=False),
    fallen_chair("Fallen Chair", [-8.2, FLOOR, -13.0], 35),
]
n += notices("Notice East", r2, "east", -5.0, 6.55, [(0, 0, 0.3, 0.42, 3), (0.42, 0.05, 0.3, 0.42, -4), (0.2, -0.45, 0.42, 0.3, 2)])
n += notices("Notice West", r2, "west", -10.0, 6.6, [(0, 0, 0.32, 0.44, -2), (0.45, -0.08, 0.3, 0.42, 5)])
write("Assets/Prefabs/Main Room 02.json", n, "")

# ----------------------------------------------------------------------------- Room 02 / Twin
tw = Room(-12, -30, 0, -22)
n = []
n += tw.skirting("Skirting North", "north", [(-6.8, -5.2)])
n += tw.skirting("Skirting South", "south", [(-8.8, -7.2)])
n += tw.skirting("Skirting East", "east", [])
n += tw.skirting("Skirting West", "west", [])
n += tw.wainscot("Paint North", "north", [(-6.8, -5.2)])
n += tw.wainscot("Paint South", "south", [(-8.8, -7.2)])
n += tw.wainscot("Paint East", "east", [])
n += tw.wainscot("Paint West", "west", [])
n += tw.grime("Grime North", "north", [(-6.8, -5.2)], repeat=5)
n += tw.grime("Grime South", "south", [(-8.8, -7.2)], repeat=5)
n += tw.grime("Grime East", "east", [], repeat=7.6)
n += tw.grime("Grime West", "west", [], repeat=7.6)
n += pipe_run("Pipe East", tw, "east", -29.8, -22.2, 7.8, 0.16, brackets=3)
n += [
    tw.decal("Leak South", "south", -3.8, 7.25, 1.7, 1.7, "Decal Leak"),
    tw.decal("Leak West", "west", -26.0, 7.35, 1.4, 1.4, "Decal Leak"),
    tw.decal("Rust Box", "south", -5.4, 5.75, 0.5, 0.9, "Decal Rust"),
    tw.decal("Dirt Wall North", "north", -9.8, 6.0, 1.5, 1.5, "Decal Dirt"),
    tw.floor_decal("Floor Stain 1", -6.0, -24.2, 1.5, 40, "Decal Dirt Splash"),
    tw.floor_decal("Floor Stain 2", -3.2, -28.2, 2.2, 100, "Decal Dirt"),
    tw.floor_decal("Floor Stain 3", -9.3, -26.4, 1.7, 250, "Decal Dirt"),
    tw.ceiling_decal("Ceiling Stain", -7.0, -26.5, 2.0, 80, "Decal Leak"),
]
n += [
    radiator("Radiator North", [-2.6, FLOOR, -22.28], 180),
    carton("Carton 1", [-0.6, FLOOR, -22.8], 15, [0.55, 0.45, 0.5]),
    carton("Carton 2", [-0.65, FLOOR + 0.45, -22.85], -10, [0.45, 0.35, 0.4]),
    carton("Carton 3", [-1.4, FLOOR, -22.7], 40, [0.5, 0.35, 0.45], lid=False),
    filing_cabinet("Filing Cabinet", [-11.45, FLOOR, -29.2], -90, drawers=3),
    fallen_chair("Fallen Chair", [-3.8, FLOOR, -27.6], -60),
]
n += notices("Notice East", tw, "east", -28.4, 6.6, [(0, 0, 0.3, 0.42, -3), (0.4, 0.06, 0.3, 0.42, 4)])
write("Assets/Prefabs/Main Room 02 Twin.json", n, "")

# ----------------------------------------------------------------------------- Room 03 / Hallway
west = Room(-12, -46, -4, -30)
south = Room(-12, -54, 12, -46)
east = Room(9, -46, 12, -24)
n = []
n += west.skirting("West Skirting West", "west", [])
n += west.skirting("West Skirting East", "east", [])
n += south.skirting("South Skirting South", "south", [])
n += south.skirting("South Skirting North", "north", [(-12, -4), (9, 12)])
n += east.skirting("East Skirting East", "east", [(-28.5, -25.5)])
n += east.skirting("East Skirting West", "west", [(-36.7, -35.3)])
n += west.wainscot("West Paint West", "west", [])
n += west.wainscot("West Paint East", "east", [])
n += south.wainscot("South Paint South", "south", [])
n += south.wainscot("South Paint North", "north", [(-12, -4), (9, 12)])
n += east.wainscot("East Paint East", "east", [(-28.5, -25.5)])
n += east.wainscot("East Paint West", "west", [(-36.7, -35.3)])
n += west.grime("West Grime West", "west", [])
n += west.grime("West Grime East", "east", [])
n += south.grime("South Grime South", "south", [])
n += south.grime("South Grime North", "north", [(-12, -4), (9, 12)])
n += east.grime("East Grime East", "east", [(-28.5, -25.5)])
n += east.grime("East Grime West", "west", [(-36.7, -35.3)])
n += pipe_run("Pipe West", west, "west", -45.8, -30.2, 7.85, 0.16, brackets=4)
n += pipe_run("Pipe South", south, "south", -11.8, 11.8, 7.85, 0.16, brackets=6)
n += pipe_run("Pipe East", east, "east", -45.8, -34.0, 7.85, 0.16, brackets=3)
n += [
    west.decal("Leak West", "west", -35.0, 7.2, 1.8, 1.8, "Decal Leak"),
    west.decal("West Dirt", "east", -42.0, 6.0, 1.6, 1.6, "Decal Dirt"),
    south.decal("Leak South 1", "south", -2.0, 7.25, 1.9, 1.9, "Decal Leak"),
    south.decal("Leak South 2", "south", 7.0, 7.3, 1.5, 1.5, "Decal Leak"),
    south.decal("Dirt South", "south", 3.0, 5.9, 1.8, 1.8, "Decal Dirt Splash"),
    east.decal("East Dirt", "east", -40.0, 6.0, 1.5, 1.5, "Decal Dirt"),
    west.floor_decal("Floor Stain 1", -8.3, -34.0, 2.0, 15, "Decal Dirt"),
    west.floor_decal("Floor Stain 2", -6.2, -42.5, 1.6, 120, "Decal Dirt Splash"),
    south.floor_decal("Floor Stain 3", -7.5, -50.5, 2.4, 200, "Decal Dirt"),
    south.floor_decal("Floor Stain 4", 1.5, -49.0, 1.8, 60, "Decal Dirt Splash"),
    south.floor_decal("Floor Stain 5", 8.0, -51.5, 2.0, 310, "Decal Dirt"),
    east.floor_decal("Floor Stain 6", 10.6, -38.5, 1.6, 90, "Decal Dirt Splash"),
    south.ceiling_decal("Ceiling Stain", 0.0, -50.0, 2.4, 45, "Decal Leak"),
]
n += [
    bench("Bench", [-2.0, FLOOR, -53.5], 0),
    carton("Carton 1", [-11.4, FLOOR, -53.4], 20, [0.6, 0.5, 0.5]),
    carton("Carton 2", [-11.35, FLOOR + 0.5, -53.3], -5, [0.45, 0.35, 0.45]),
    carton("Carton 3", [-10.7, FLOOR, -53.5], 50, [0.5, 0.35, 0.4], lid=False),
    carton("Carton 4", [11.4, FLOOR, -45.2], 12, [0.5, 0.4, 0.5]),
    extinguisher("Extinguisher", [-4.3, FLOOR + 0.55, -40.0], -90),
    exit_sign("Exit Sign", [11.75, 7.4, -24.95], -90),
    radiator("Radiator West", [-11.72, FLOOR, -44.0], 90),
]
n += notices("Notice South", south, "south", 5.0, 6.6, [(0, 0, 0.32, 0.44, 2), (0.45, 0.04, 0.3, 0.42, -3)])
write("Assets/Prefabs/Main Room 03 Hallway.json", n, "")
print("ok")
