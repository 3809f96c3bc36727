# The island (build index 7): an island in a turquoise sea, gates over the beach and the water.
# The ring of gates swings between the beach and the open sea; the start looks north along the
# western beach to the pier and the lighthouse on its rock.
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flight_scene import flight_scene, write_scene, heights, renderer, r3, start_behind

terrain = {"position": [-250, -4, -250], "size": [500, 14, 500], "resolution": 257,
           "relief_seed": 21, "relief_amplitude": 0.55, "relief_scale": 90, "relief_island": 0.55}
angles = [285, 330, 15, 60, 105, 150, 195, 240]
radii = [86, 150, 114, 152, 116, 150, 112, 152]  # about 150: out over the water
pts = [(r * math.sin(math.radians(a)), r * math.cos(math.radians(a))) for a, r in zip(angles, radii)]
gates = []
for i, (x, z) in enumerate(pts):
    px, pz = pts[i - 1]
    nx, nz = pts[(i + 1) % len(pts)]
    heading = math.degrees(math.atan2(nx - px, nz - pz)) % 360
    gates.append((round(x, 1), round(z, 1), round(heading, 1)))
LIGHTHOUSE = (-156, 138)  # on a rock out at sea
# The start lies on gate 1's approach along the western beach, looking north up the coast.
start, h0 = start_behind(gates[0], 20)
h0 = round(h0 - 30, 1)  # turned towards the sea; gate 1 stands to the right
random.seed(7)
palms = []
while len(palms) < 45:
    a, r = random.uniform(0, 360), random.uniform(20, 100)
    x, z = r * math.sin(math.radians(a)), r * math.cos(math.radians(a))
    if any((x - g[0]) ** 2 + (z - g[1]) ** 2 < 25 ** 2 for g in gates) or (x - start[0]) ** 2 + (z - start[1]) ** 2 < 20 ** 2:
        continue
    if (x - LIGHTHOUSE[0]) ** 2 + (z - LIGHTHOUSE[1]) ** 2 < 12 ** 2: continue
    palms.append((round(x, 1), round(z, 1), round(random.uniform(0.9, 1.4), 2)))
pier_x, pier_z = -60, 100
extra = [
    {"name": "Water", "position": [0, 0, 0], "scale": [3000, 1, 3000],
     "components": [{"type": "MeshRenderer", "primitive": "plane", "color": [0.1, 0.72, 0.78, 0.85], "texture": "water"}]},
    {"name": "Pier", "position": [-95, 0.6, 80], "euler": [0, 300, 0], "scale": [4, 0.3, 40],
     "components": [{"type": "MeshRenderer", "primitive": "box", "color": [0.55, 0.4, 0.25, 1], "texture": "planks"},
                    {"type": "BoxCollider"}]},
    {"name": "Lighthouse rock", "position": [LIGHTHOUSE[0], 0, LIGHTHOUSE[1]], "scale": [15, 6, 13],
     "components": [renderer("sphere", [0.5, 0.48, 0.45, 1], "rock")]},
    {"name": "Lighthouse", "position": [LIGHTHOUSE[0], 1.6, LIGHTHOUSE[1]],
     "components": [{"type": "CapsuleCollider", "radius": 2.2, "height": 22, "center": [0, 11, 0]}],
     "children": [
         {"name": "Tower", "position": [0, 10, 0], "scale": [4.2, 20, 4.2],
          "components": [{"type": "MeshRenderer", "primitive": "cylinder", "color": [0.95, 0.95, 0.95, 1], "texture": "stripes"}]},
         {"name": "Lantern", "position": [0, 21, 0], "scale": [3.2, 2.2, 3.2],
          "components": [{"type": "MeshRenderer", "primitive": "cylinder", "color": [1, 0.9, 0.4, 1], "texture": "glow"}]},
         {"name": "Roof", "position": [0, 22.8, 0], "scale": [4, 2, 4],
          "components": [{"type": "MeshRenderer", "primitive": "cone", "color": [0.75, 0.1, 0.1, 1]}]}]},
]
# Rocks along the shore and a rowing boat moored at the pier; drawn only, nothing to hit.
from flight_scene import renderer, r3
random.seed(77)
shore_rocks = []
while len(shore_rocks) < 14:
    a = random.uniform(0, 360)
    x, z = 128 * math.sin(math.radians(a)), 128 * math.cos(math.radians(a))
    if all((x - g[0]) ** 2 + (z - g[1]) ** 2 > 30 ** 2 for g in gates) and (x - pier_x) ** 2 + (z - pier_z) ** 2 > 40 ** 2:
        shore_rocks.append((x, z, random.uniform(1.0, 2.4)))
for i, ((x, z, s), h) in enumerate(zip(shore_rocks, heights(terrain, [(r[0], r[1]) for r in shore_rocks])), start=1):
    extra.append({"name": f"Rock {i}", "position": r3([x, max(h, -0.6), z]), "euler": [0, (i * 67) % 360, 0],
                  "scale": r3([s * 1.3, s * 0.8, s]), "components": [renderer("sphere", [0.52, 0.5, 0.47, 1], "rock")]})
boat = {"name": "Boat", "position": [-108, 0.15, 95], "euler": [0, 210, 0], "children": [
    {"name": "Hull", "scale": [1.3, 0.45, 3.6], "components": [renderer("sphere", [0.92, 0.92, 0.88, 1], "planks")]},
    {"name": "Stripe", "position": [0, 0.12, 0], "scale": [1.34, 0.06, 3.5], "components": [renderer("sphere", [0.1, 0.35, 0.7, 1])]},
    {"name": "Seat", "position": [0, 0.2, 0.3], "scale": [1.1, 0.06, 0.3], "components": [renderer("box", [0.55, 0.4, 0.25, 1], "planks")]}]}
extra.append(boat)
scene = flight_scene("island", terrain, start, round(h0, 1), gates, palms, extra_objects=extra, light=1.15,
                     water_level=0.0, palms=True, camera_offset=(5.0, -6.0))
write_scene(scene, sys.argv[1])
