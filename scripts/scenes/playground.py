# The playground (build index 9): a flat lawn with asphalt paths and a ball court, swings, a
# slide, a climbing frame, a roundabout, benches and a fence, under an overcast noon sky. A
# tight technical course of short legs weaves between the play equipment.
#   python3 scripts/scenes/playground.py assets/scenes/09_playground.json
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flight_scene import (flight_scene, write_scene, loop_headings, heading_to, part, distance_to_course,
                          lap_length, r3, renderer, start_behind)

terrain = {"position": [-160, 0, -160], "size": [320, 4, 320], "resolution": 65,
           "relief_seed": 9, "relief_amplitude": 0, "relief_scale": 60}
ASPHALT = [0.36, 0.36, 0.38, 1]
PAINT = [0.93, 0.93, 0.9, 1]
STEEL = [0.62, 0.65, 0.7, 1]
RED, YELLOW, BLUE, GREEN = [0.85, 0.16, 0.12, 1], [0.98, 0.78, 0.1, 1], [0.12, 0.38, 0.85, 1], [0.2, 0.62, 0.25, 1]
WOOD = [0.58, 0.44, 0.3, 1]

# (x, z) of the openings; gate 11 stands 2.5 m up on legs, by the sandpit.
points = [(-22, 14), (-52, 22), (-63, -14), (-46, -44), (-10, -46), (30, -52), (60, -34), (36, -4), (61, 16),
          (40, 46), (4, 38)]
gates = loop_headings(points)
gates[10] = gates[10] + (2.5,)
# The start lies on the approach to gate 1.
start, start_heading = start_behind(gates[0], 16)
course = [(g[0], g[1]) for g in gates]


def clear(x, z, r, what):
    d = distance_to_course(x, z, course, start)
    assert d > r, f"{what} {d:.1f} m from the racing line"


extra = []
# Asphalt: a path across the lawn and one along it, and the ball court; painted lines on top.
extra.append(part("Path east-west", [0, 0.03, -20], [150, 0.06, 3.2], "box", ASPHALT, "asphalt"))
extra.append(part("Path north-south", [-28, 0.031, 0], [3.2, 0.06, 124], "box", ASPHALT, "asphalt"))
court_x, court_z = 40, 14
extra.append(part("Court", [court_x, 0.032, court_z], [17, 0.06, 28], "box", [0.3, 0.42, 0.55, 1], "asphalt"))
for name, pos, size in [("Court line north", [0, 0, 13.6], [16.4, 0.01, 0.12]), ("Court line south", [0, 0, -13.6], [16.4, 0.01, 0.12]),
                        ("Court line east", [8.1, 0, 0], [0.12, 0.01, 27.2]), ("Court line west", [-8.1, 0, 0], [0.12, 0.01, 27.2]),
                        ("Court line middle", [0, 0, 0], [16.4, 0.01, 0.12])]:
    extra.append(part(name, [court_x + pos[0], 0.066, court_z + pos[2]], size, "box", PAINT))
extra.append(part("Court circle", [court_x, 0.066, court_z], [4, 0.01, 4], "torus", PAINT))
for k, dz in enumerate((-13, 13)):
    side = 1 if dz > 0 else -1
    extra.append({"name": f"Hoop {k + 1}", "position": [court_x, 0, court_z + dz], "euler": [0, 0 if dz < 0 else 180, 0],
                  "components": [{"type": "BoxCollider", "size": [0.2, 3.9, 0.2], "center": [0, 1.95, -0.6]}],
                  "children": [part("Pole", [0, 1.6, -0.6], [0.16, 3.2, 0.16], "cylinder", STEEL),
                               part("Board", [0, 3.35, 0], [1.8, 1.05, 0.06], "box", PAINT, solid=True),
                               part("Square", [0, 3.2, 0.035], [0.6, 0.45, 0.01], "box", RED),
                               part("Ring", [0, 3.05, 0.3], [0.5, 0.25, 0.5], "torus", [1, 0.4, 0.05, 1])]})

# Swings: two A-frames and a top bar, four seats on chains.
sw_x, sw_z = -44, 2
clear(sw_x, sw_z, 7, "the swings")
legs = []
for end, dx in (("west", -4.5), ("east", 4.5)):
    for k, (tilt, dz) in enumerate(((14, -0.75), (-14, 0.75))):
        legs.append(part(f"Leg {end} {k + 1}", [dx, 1.55, dz], [0.12, 3.2, 0.12], "cylinder", BLUE, euler=[tilt, 0, 0]))
seats = []
for k, dx in enumerate((-3.2, -1.1, 1.1, 3.2)):
    color = (RED, YELLOW, GREEN, RED)[k]
    seats += [part(f"Chain {k + 1} a", [dx - 0.22, 2.0, 0], [0.03, 2.1, 0.03], "cylinder", STEEL),
              part(f"Chain {k + 1} b", [dx + 0.22, 2.0, 0], [0.03, 2.1, 0.03], "cylinder", STEEL),
              part(f"Seat {k + 1}", [dx, 0.92, 0], [0.55, 0.06, 0.25], "box", color)]
extra.append({"name": "Swings", "position": [sw_x, 0, sw_z], "euler": [0, 90, 0],
              "components": [{"type": "BoxCollider", "size": [9.4, 0.2, 0.2], "center": [0, 3.05, 0]}],
              "children": legs + [part("Top bar", [0, 3.05, 0], [0.16, 9.4, 0.16], "cylinder", BLUE, euler=[0, 0, 90])] + seats})

# The slide: a ladder up to a roofed platform, a yellow chute down.
sl_x, sl_z = 14, 14
clear(sl_x, sl_z, 6, "the slide")
slide = {"name": "Slide", "position": [sl_x, 0, sl_z], "euler": [0, 200, 0],
         "components": [{"type": "BoxCollider", "size": [1.8, 2.6, 1.8], "center": [0, 1.3, 0]}],
         "children": [part(f"Post {k + 1}", [dx, 1.7, dz], [0.12, 3.4, 0.12], "cylinder", RED)
                      for k, (dx, dz) in enumerate(((-0.8, -0.8), (0.8, -0.8), (-0.8, 0.8), (0.8, 0.8)))] + [
             part("Deck", [0, 2.2, 0], [1.8, 0.1, 1.8], "box", WOOD, "planks"),
             part("Roof", [0, 3.8, 0], [2.6, 1.0, 2.6], "cone", RED),
             part("Rail left", [-0.9, 2.7, 0], [0.06, 0.06, 1.8], "box", YELLOW),
             part("Rail right", [0.9, 2.7, 0], [0.06, 0.06, 1.8], "box", YELLOW),
             part("Ladder left", [-0.4, 1.1, -1.35], [0.08, 2.6, 0.08], "box", STEEL, euler=[-22, 0, 0]),
             part("Ladder right", [0.4, 1.1, -1.35], [0.08, 2.6, 0.08], "box", STEEL, euler=[-22, 0, 0])] + [
             part(f"Rung {k + 1}", [0, 0.3 + 0.4 * k, -1.66 + 0.16 * k], [0.8, 0.05, 0.05], "box", STEEL) for k in range(5)] + [
             part("Chute", [0, 1.15, 2.75], [0.9, 0.08, 4.4], "box", YELLOW, euler=[28, 0, 0]),
             part("Chute side left", [-0.45, 1.3, 2.75], [0.06, 0.3, 4.4], "box", YELLOW, euler=[28, 0, 0]),
             part("Chute side right", [0.45, 1.3, 2.75], [0.06, 0.3, 4.4], "box", YELLOW, euler=[28, 0, 0])]}
extra.append(slide)

# The climbing frame: a 3 × 3 × 2 lattice of bars with a red net roof; solid.
cf_x, cf_z = -8, -8
clear(cf_x, cf_z, 6, "the climbing frame")
bars = []
for i in range(4):
    for j in range(4):
        bars.append(part(f"Upright {i}{j}", [-3 + 2 * i, 1.5, -3 + 2 * j], [0.09, 3, 0.09], "cylinder", GREEN))
for level in (1, 2, 3):
    for i in range(4):
        bars.append(part(f"Rail x {level}{i}", [0, level, -3 + 2 * i], [0.07, 6, 0.07], "cylinder", YELLOW if level == 3 else GREEN, euler=[0, 0, 90]))
        bars.append(part(f"Rail z {level}{i}", [-3 + 2 * i, level, 0], [0.07, 6, 0.07], "cylinder", YELLOW if level == 3 else GREEN, euler=[90, 0, 0]))
extra.append({"name": "Climbing frame", "position": [cf_x, 0, cf_z], "euler": [0, 15, 0],
              "components": [{"type": "BoxCollider", "size": [6.2, 3.1, 6.2], "center": [0, 1.55, 0]}], "children": bars})

# The roundabout, the seesaw and the sandpit.
ra_x, ra_z = -36, -26
clear(ra_x, ra_z, 4, "the roundabout")
extra.append({"name": "Roundabout", "position": [ra_x, 0, ra_z],
              "components": [{"type": "CapsuleCollider", "radius": 1.6, "height": 3.2, "center": [0, 0.4, 0]}],
              "children": [part("Disc", [0, 0.35, 0], [3.4, 0.12, 3.4], "cylinder", RED),
                           part("Hub", [0, 0.8, 0], [0.2, 0.9, 0.2], "cylinder", STEEL),
                           part("Ring", [0, 1.2, 0], [2.6, 1.0, 2.6], "torus", YELLOW)]})
ss_x, ss_z = 22, -26
clear(ss_x, ss_z, 4, "the seesaw")
extra.append({"name": "Seesaw", "position": [ss_x, 0, ss_z], "euler": [0, 70, 0],
              "children": [part("Pivot", [0, 0.3, 0], [0.4, 0.6, 0.5], "box", BLUE),
                           part("Beam", [0, 0.55, 0], [0.3, 0.08, 4.2], "box", YELLOW, euler=[8, 0, 0]),
                           part("Handle 1", [0, 0.85, 1.6], [0.5, 0.05, 0.05], "box", RED),
                           part("Handle 2", [0, 0.55, -1.6], [0.5, 0.05, 0.05], "box", RED)]})
sp_x, sp_z = -2, 46
extra.append({"name": "Sandpit", "position": [sp_x, 0, sp_z], "children": [
    part("Sand", [0, 0.08, 0], [7, 0.16, 5], "box", [0.9, 0.8, 0.58, 1], "sand"),
    part("Edge north", [0, 0.15, 2.55], [7.2, 0.3, 0.15], "box", WOOD, "planks"),
    part("Edge south", [0, 0.15, -2.55], [7.2, 0.3, 0.15], "box", WOOD, "planks"),
    part("Edge east", [3.55, 0.15, 0], [0.15, 0.3, 5.2], "box", WOOD, "planks"),
    part("Edge west", [-3.55, 0.15, 0], [0.15, 0.3, 5.2], "box", WOOD, "planks"),
    part("Bucket", [1.5, 0.3, 0.8], [0.35, 0.3, 0.35], "cylinder", BLUE)]})

# Benches beside the paths.
for k, (x, z, h) in enumerate([(-40, -23, 0), (-4, -23, 0), (66, -17, 0), (-31, 34, 90), (-31, -34, 90)], start=1):
    clear(x, z, 2.5, f"bench {k}")
    extra.append({"name": f"Bench {k}", "position": [x, 0, z], "euler": [0, h, 0], "children": [
        part("Seat", [0, 0.45, 0], [1.8, 0.06, 0.45], "box", WOOD, "planks"),
        part("Back", [0, 0.8, -0.22], [1.8, 0.4, 0.05], "box", WOOD, "planks"),
        part("Leg left", [-0.8, 0.22, 0], [0.08, 0.45, 0.45], "box", [0.2, 0.2, 0.22, 1]),
        part("Leg right", [0.8, 0.22, 0], [0.08, 0.45, 0.45], "box", [0.2, 0.2, 0.22, 1])]})

# The fence round the playground: green posts every 2.5 m and two rails, gaps at the paths.
FENCE = [0.16, 0.36, 0.2, 1]
fx, fz = 76, 62
sides = [((-fx, -fz), (fx, -fz)), ((fx, -fz), (fx, fz)), ((fx, fz), (-fx, fz)), ((-fx, fz), (-fx, -fz))]
k = 0
for (ax, az), (bx, bz) in sides:
    length = math.hypot(bx - ax, bz - az)
    n = int(length / 2.5)
    heading = math.degrees(math.atan2(bx - ax, bz - az))
    for i in range(n):
        t0, t1 = i / n, (i + 1) / n
        x0, z0 = ax + (bx - ax) * t0, az + (bz - az) * t0
        x1, z1 = ax + (bx - ax) * t1, az + (bz - az) * t1
        mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
        if abs(mz + 20) < 3 or abs(mx + 28) < 3: continue  # the paths go through
        k += 1
        extra.append({"name": f"Fence {k}", "position": r3([x0, 0, z0]), "euler": [0, round(heading, 1), 0], "children": [
            part("Post", [0, 0.6, 0], [0.08, 1.2, 0.08], "box", FENCE),
            part("Rail high", [0, 1.05, length / n / 2], [0.05, 0.08, length / n], "box", FENCE),
            part("Rail low", [0, 0.45, length / n / 2], [0.05, 0.08, length / n], "box", FENCE)]})

# Park trees outside the fence.
random.seed(99)
trees = []
while len(trees) < 40:
    x, z = random.uniform(-150, 150), random.uniform(-150, 150)
    if abs(x) < fx + 6 and abs(z) < fz + 6: continue
    if abs(z + 20) < 6 or abs(x + 28) < 6: continue
    if any(math.hypot(x - t[0], z - t[1]) < 9 for t in trees): continue
    trees.append((round(x, 1), round(z, 1), round(random.uniform(1.0, 1.6), 2)))

# Overcast noon: no sun, an even grey sky.
scene = flight_scene("playground", terrain, start, start_heading, gates, trees, extra_objects=extra,
                     sun=False, camera_offset=(-3.0, -5.0))
print(f"playground: {len(gates)} gates, lap {lap_length(gates):.0f} m", file=sys.stderr)
write_scene(scene, sys.argv[1])
