# The meadow (build index 8): rolling grass hills and a course of eight gates.
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flight_scene import flight_scene
terrain = {"position": [-300, 0, -300], "size": [600, 24, 600], "resolution": 257,
           "relief_seed": 8, "relief_amplitude": 0.7, "relief_scale": 140}
gates = [(0, 40, 0), (30, 120, 20), (100, 160, 90), (170, 120, 150), (180, 40, 180),
         (130, -30, 225), (60, -50, 270), (10, -20, 330)]
import random
random.seed(8)
trees = []
while len(trees) < 60:
    x, z = random.uniform(-140, 280), random.uniform(-140, 260)
    # Keep the racing line and the start clear.
    if any((x - g[0]) ** 2 + (z - g[1]) ** 2 < 18 ** 2 for g in gates) or x * x + z * z < 25 ** 2:
        continue
    near_line = False
    for a, b in zip(gates, gates[1:] + gates[:1]):
        ax, az, bx, bz = a[0], a[1], b[0], b[1]
        dx, dz = bx - ax, bz - az
        t = max(0, min(1, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        if (ax + t * dx - x) ** 2 + (az + t * dz - z) ** 2 < 12 ** 2: near_line = True
    if near_line: continue
    trees.append((round(x, 1), round(z, 1), round(random.uniform(0.8, 1.5), 2)))
scene = flight_scene("meadow", terrain, (0, 0), 0, gates, trees, light=1.0)
from flight_scene import write_scene
write_scene(scene, sys.argv[1])
