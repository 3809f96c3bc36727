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

# Farm scenery beside the course: a barn with hay bales, a fence along the field and bushes.
# Only the barn is solid; it stands well off the racing line.
import math
from flight_scene import heights, r3, renderer


def part(name, position, scale, primitive, color, texture=None, euler=None):
    o = {"name": name, "position": r3(position), "scale": r3(scale),
         "components": [renderer(primitive, color, texture)]}
    if euler: o["euler"] = euler
    return o


def clear_of_course(x, z, margin):
    for a, b in zip(gates, gates[1:] + gates[:1]):
        dx, dz = b[0] - a[0], b[1] - a[1]
        t = max(0, min(1, ((x - a[0]) * dx + (z - a[1]) * dz) / (dx * dx + dz * dz)))
        if (a[0] + t * dx - x) ** 2 + (a[1] + t * dz - z) ** 2 < margin ** 2: return False
    return x * x + z * z > margin ** 2


def clear_of_trees(x, z, margin):
    return all((x - t[0]) ** 2 + (z - t[1]) ** 2 > margin ** 2 for t in trees)


red, trim = [0.62, 0.17, 0.12, 1], [0.92, 0.9, 0.85, 1]
barn_x, barn_z, barn_heading = -52, 64, 25
assert clear_of_course(barn_x, barn_z, 35) and clear_of_trees(barn_x, barn_z, 14)
barn_y = min(heights(terrain, [(barn_x + dx, barn_z + dz) for dx in (-7, 7) for dz in (-10, 10)]))
# Walls 12 × 6 × 18 m; a square prism turned 45° on top makes the gables, and two roof sheets
# lie on its upper faces.
side = 12 / math.sqrt(2)
barn = {"name": "Barn", "position": r3([barn_x, barn_y - 0.3, barn_z]), "euler": [0, barn_heading, 0],
        "children": [
            {**part("Walls", [0, 3, 0], [12, 6, 18], "box", red, "planks"), "components": [
                renderer("box", red, "planks"), {"type": "BoxCollider"}]},
            part("Gables", [0, 6, 0], [side, side, 18], "box", red, "planks", [0, 0, 45]),
            part("Roof right", [3.09, 9.09, 0], [side + 0.8, 0.25, 19], "box", [0.46, 0.48, 0.5, 1], "roof", [0, 0, -45]),
            part("Roof left", [-3.09, 9.09, 0], [side + 0.8, 0.25, 19], "box", [0.46, 0.48, 0.5, 1], "roof", [0, 0, 45]),
            part("Door", [0, 2.3, 9.03], [4.2, 4.6, 0.1], "box", [0.45, 0.12, 0.09, 1], "planks"),
            part("Door frame top", [0, 4.65, 9.06], [4.5, 0.2, 0.1], "box", trim),
            part("Door brace", [0, 2.3, 9.08], [0.2, 6.0, 0.06], "box", trim, euler=[0, 0, 42]),
            part("Door brace 2", [0, 2.3, 9.08], [0.2, 6.0, 0.06], "box", trim, euler=[0, 0, -42]),
            part("Loft window", [0, 8.0, 9.03], [1.6, 1.6, 0.1], "box", trim)]}
extra = [barn]
bale_spots = [(-38, 52), (-36.4, 54.2), (-40, 49), (-62, 44), (-60.5, 42.2)]
for i, (h, (x, z)) in enumerate(zip(heights(terrain, bale_spots), bale_spots), start=1):
    extra.append(part(f"Hay bale {i}", [x, h + 0.7, z], [1.5, 1.25, 1.5], "cylinder", [0.86, 0.74, 0.4, 1], "sand",
                      [0, (i * 47) % 180, 90]))

# The fence runs up the field west of the start; posts every 3.5 m, two rails between them.
fence_x = -24
posts = [(fence_x + 0.6 * math.sin(z * 0.05), z) for z in [-30 + 3.5 * k for k in range(38)]]
assert all(clear_of_trees(x, z, 2.5) and clear_of_course(x, z, 14) for x, z in posts)
post_h = heights(terrain, posts)
wood = [0.58, 0.47, 0.34, 1]
for k, ((x, z), h) in enumerate(zip(posts, post_h), start=1):
    extra.append(part(f"Fence post {k}", [x, h + 0.55, z], [0.14, 1.3, 0.14], "box", wood, "planks"))
    if k == len(posts): break
    (x2, z2), h2 = posts[k], post_h[k]
    run = math.hypot(x2 - x, z2 - z)
    heading = math.degrees(math.atan2(x2 - x, z2 - z))
    pitch = -math.degrees(math.atan2(h2 - h, run))
    for level, y in (("low", 0.45), ("high", 0.95)):
        extra.append(part(f"Fence rail {k} {level}", [(x + x2) / 2, (h + h2) / 2 + y, (z + z2) / 2],
                          [0.06, 0.14, math.hypot(run, h2 - h) + 0.1], "box", wood, "planks", [round(pitch, 2), round(heading, 2), 0]))

# Bushes: two or three overlapping leafy balls, darker than the trees.
random.seed(88)
bushes = []
while len(bushes) < 28:
    x, z = random.uniform(-120, 250), random.uniform(-110, 240)
    if clear_of_course(x, z, 9) and clear_of_trees(x, z, 5) and abs(x - fence_x) > 3 and \
            (x - barn_x) ** 2 + (z - barn_z) ** 2 > 14 ** 2:
        bushes.append((x, z, random.uniform(0.8, 1.6)))
for i, ((x, z, s), h) in enumerate(zip(bushes, heights(terrain, [(b[0], b[1]) for b in bushes])), start=1):
    shade = 0.8 + 0.25 * ((i * 29) % 7) / 6
    balls = [part("Leaves", [0, 0.5, 0], [1.8, 1.3, 1.6], "sphere", [0.16 * shade, 0.36 * shade, 0.12, 1], "leaves"),
             part("Leaves 2", [0.7, 0.35, 0.4], [1.2, 0.95, 1.2], "sphere", [0.18 * shade, 0.4 * shade, 0.13, 1], "leaves")]
    if i % 2: balls.append(part("Leaves 3", [-0.6, 0.3, -0.4], [1.1, 0.85, 1.0], "sphere", [0.15 * shade, 0.33 * shade, 0.11, 1], "leaves"))
    extra.append({"name": f"Bush {i}", "position": r3([x, h - 0.1, z]), "scale": r3([s, s, s]),
                  "euler": [0, (i * 71) % 360, 0], "children": balls})

scene = flight_scene("meadow", terrain, (0, 0), 0, gates, trees, extra_objects=extra, light=1.0)
from flight_scene import write_scene
write_scene(scene, sys.argv[1])
