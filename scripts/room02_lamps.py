#!/usr/bin/env python3
# Writes the "Lights" child of Assets/Prefabs/Main Environment.json: the building's lamps, one line
# each. Run from the checkout's root after changing a table below.
import json, re

WARM = [0.95, 0.9, 0.75, 1]
GREEN = [0.55, 1, 0.6, 1]

def mesh(name, mesh_name, pos, scale, material, rot=None):
    o = {"name": name, "position": pos}
    if rot: o["rotation"] = rot
    o["scale"] = scale
    o["components"] = [{"type": "MeshRenderer", "mesh": mesh_name, "materials": [material]}]
    return o

def light(pos, rng, intensity, color, extra=None):
    comps = [{"type": "Light", "lightType": 2, "range": rng, "intensity": intensity, "color": color}]
    if extra: comps.append(extra)
    return {"name": "Light", "position": pos, "components": comps}

# Steady ceiling fittings: a metal housing flush with the ceiling and a glowing diffuser under it.
def ceiling_lamp(name, pos, rng, intensity, color=WARM, lens="Level Lamp"):
    return {"name": name, "position": pos, "children": [
        light([0, -0.25, 0], rng, intensity, color),
        mesh("Fixture", "Box", [0, 0.1, 0], [0.62, 0.1, 0.62], "Prop Dark Metal"),
        mesh("Diffuser", "Box", [0, 0.035, 0], [0.5, 0.03, 0.5], lens)]}

# A pendant: a cord from a ceiling rose, an enamelled shade and a bare bulb under it. With `swing`
# it hangs from a pivot that swings it (the light swings with it); `flicker` drives its light.
def pendant(name, pos, cord, rng, intensity, color, flicker, swing=False):
    parts = [
        mesh("Rose", "Cylinder", [0, -0.015, 0], [0.14, 0.015, 0.14], "Prop Dark Metal"),
        mesh("Cord", "Box", [0, -cord / 2, 0], [0.018, cord, 0.018], "Prop Dark Metal"),
        mesh("Shade Neck", "Cylinder", [0, -cord - 0.03, 0], [0.13, 0.05, 0.13], "Prop Painted Metal"),
        mesh("Shade", "Cylinder", [0, -cord - 0.1, 0], [0.46, 0.035, 0.46], "Prop Painted Metal"),
        mesh("Shade Rim", "Cylinder", [0, -cord - 0.14, 0], [0.5, 0.012, 0.5], "Prop Dark Metal"),
        mesh("Bulb", "Sphere", [0, -cord - 0.2, 0], [0.13, 0.16, 0.13], "Level Lamp"),
        light([0, -cord - 0.27, 0], rng, intensity, color, flicker)]
    o = {"name": name, "position": pos}
    if swing:
        o["components"] = [{"type": "PendulumRotation", "maxAngle": 30, "speed": 2.5, "localRotation": True}]
    o["children"] = parts
    return o

CEIL = 8.2
lamps = [
    ceiling_lamp("Room 01 Lamp 1", [5, 8.05, -4.5], 10, 3.4),
    ceiling_lamp("Room 01 Lamp 2", [5, 8.05, -11.5], 10, 3.4),
]
# Room 02: four pendants whose light wavers (smooth noise); the light's colour carries the strength
# the room needs, the flicker's range is the tuned 0.3 to 0.7.
for i, (x, z) in enumerate([(-3.2, -5), (-8.8, -5), (-3.2, -17), (-8.8, -17)], 1):
    lamps.append(pendant(f"Room 02 Lamp {i}", [x, CEIL, z], 0.55, 11, 0.5, [4.8, 4.5, 3.7, 1],
                         {"type": "LightFlicker", "minIntensity": 0.3, "maxIntensity": 0.7, "flickerSpeed": 8}))
lamps += [
    ceiling_lamp("Room 02 Twin Lamp", [-4, 8.05, -26.5], 10, 3.2),
    ceiling_lamp("Hallway West Lamp", [-8, 8.05, -38], 10, 3),
    ceiling_lamp("Hallway South Lamp 1", [-6, 8.05, -50], 10, 3),
    ceiling_lamp("Hallway South Lamp 2", [6, 8.05, -50], 10, 3),
    ceiling_lamp("Hallway East Lamp", [10.5, 8.05, -31], 10, 3),
    ceiling_lamp("Room 01 Twin Lamp", [4.5, 8.05, -36], 10, 3.4),
]
# Room 04 (dark): six swinging lamps whose bulbs stutter, each lighting little more than itself.
for i, (x, z) in enumerate([(15.5, -25.5), (20.5, -28.5), (25.5, -25.5), (30.5, -28.5), (35.5, -25.5), (40, -28)], 1):
    lamps.append(pendant(f"Room 04 Swing Lamp {i}", [x, CEIL, z], 0.8, 3.6, 3, WARM,
                         {"type": "HorrorElectricFlicker", "maxIntensity": 6}, swing=True))
# The maze: seven swinging lamps with stuttering bulbs, and three wide area lights that waver slowly.
maze = [(56, -27), (76, -35), (80, -43), (52, -51), (80, -59), (104, -51), (104, -59)]
for i, (x, z) in enumerate(maze, 1):
    lamps.append(pendant(f"Maze Lamp {i}", [x, CEIL, z], 0.7, 7, 3, GREEN if i % 2 else WARM,
                         {"type": "HorrorElectricFlicker", "maxIntensity": 4}, swing=True))
for i, (x, z) in enumerate([(64, -43), (96, -27), (88, -59)], 1):
    lamps.append({"name": f"Maze Area Light {i}", "position": [x, 7.6, z], "components": [
        {"type": "Light", "lightType": 2, "range": 12, "intensity": 0.8, "color": [0.7, 1.2, 0.75, 1]},
        {"type": "LightFlicker", "minIntensity": 0.5, "maxIntensity": 1, "flickerSpeed": 2}]})

path = "Assets/Prefabs/Main Environment.json"
text = open(path).read()
start = text.index('  {"name": "Lights", "children": [')
end = text.rindex("\n ]\n}")
body = ",\n".join("   " + json.dumps(l) for l in lamps)
text = text[:start] + '  {"name": "Lights", "children": [\n' + body + "]}" + text[end:]
open(path, "w").write(text)
print(len(lamps), "lamps")
