# The island (build index 7): an island in a turquoise sea, gates over the beach and the water.
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flight_scene import flight_scene, write_scene, heights

terrain = {"position": [-250, -4, -250], "size": [500, 14, 500], "resolution": 257,
           "relief_seed": 21, "relief_amplitude": 0.55, "relief_scale": 90, "relief_island": 0.55}
angles = [15, 60, 105, 150, 195, 240, 285, 330]
radii = [112, 130, 112, 128, 110, 132, 114, 126]
pts = [(r * math.sin(math.radians(a)), r * math.cos(math.radians(a))) for a, r in zip(angles, radii)]
gates = []
for i, (x, z) in enumerate(pts):
    px, pz = pts[i - 1]
    nx, nz = pts[(i + 1) % len(pts)]
    heading = math.degrees(math.atan2(nx - px, nz - pz)) % 360
    gates.append((round(x, 1), round(z, 1), round(heading, 1)))
random.seed(7)
palms = []
while len(palms) < 45:
    a, r = random.uniform(0, 360), random.uniform(20, 100)
    x, z = r * math.sin(math.radians(a)), r * math.cos(math.radians(a))
    if any((x - g[0]) ** 2 + (z - g[1]) ** 2 < 25 ** 2 for g in gates) or (x) ** 2 + (z - 92) ** 2 < 20 ** 2:
        continue
    palms.append((round(x, 1), round(z, 1), round(random.uniform(0.9, 1.4), 2)))
start = (0, 92)
h0 = math.degrees(math.atan2(gates[0][0] - start[0], gates[0][1] - start[1])) % 360
pier_x, pier_z = -60, 100
extra = [
    {"name": "Water", "position": [0, 0, 0], "scale": [3000, 1, 3000],
     "components": [{"type": "MeshRenderer", "primitive": "plane", "color": [0.1, 0.72, 0.78, 0.85], "texture": "water"}]},
    {"name": "Pier", "position": [-95, 0.6, 80], "euler": [0, 300, 0], "scale": [4, 0.3, 40],
     "components": [{"type": "MeshRenderer", "primitive": "box", "color": [0.55, 0.4, 0.25, 1], "texture": "planks"},
                    {"type": "BoxCollider"}]},
    {"name": "Lighthouse", "position": [-70, heights(terrain, [(-70, -60)])[0] - 0.5, -60],
     "components": [{"type": "CapsuleCollider", "radius": 2.2, "height": 22, "center": [0, 11, 0]}],
     "children": [
         {"name": "Tower", "position": [0, 10, 0], "scale": [4.2, 20, 4.2],
          "components": [{"type": "MeshRenderer", "primitive": "cylinder", "color": [0.95, 0.95, 0.95, 1], "texture": "stripes"}]},
         {"name": "Lantern", "position": [0, 21, 0], "scale": [3.2, 2.2, 3.2],
          "components": [{"type": "MeshRenderer", "primitive": "cylinder", "color": [1, 0.9, 0.4, 1], "texture": "glow"}]},
         {"name": "Roof", "position": [0, 22.8, 0], "scale": [4, 2, 4],
          "components": [{"type": "MeshRenderer", "primitive": "cone", "color": [0.75, 0.1, 0.1, 1]}]}]},
]
scene = flight_scene("island", terrain, start, round(h0, 1), gates, palms, extra_objects=extra, light=1.15,
                     water_level=0.0)
write_scene(scene, sys.argv[1])
