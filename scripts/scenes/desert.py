# The desert (build index 6): ochre dunes under a hard white sun, red rock mesas and cacti, and
# a dry canyon the course runs through. The ground is a sand floor (the terrain only draws
# grass); dunes are low sand swells with a sharp crest, standing off the racing line.
#   python3 scripts/scenes/desert.py assets/scenes/06_desert.json
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flight_scene import (flight_scene, write_scene, floor_terrain, loop_headings, heading_to, part,
                          distance_to_course, lap_length, r3, start_behind)

SAND = [0.84, 0.56, 0.3, 1]
RED_ROCK = [0.86, 0.34, 0.17, 1]
terrain = floor_terrain(640)
floor = {"top": 0, "size": (640, 640), "color": SAND, "texture": "sand", "far_color": [0.82, 0.55, 0.3, 1]}

# North through the canyon (x = 0, z −40 … 70), round the big mesa in the east, back south-west.
gates = loop_headings([(0, -95), (0, -15), (0, 52), (28, 128), (112, 158), (178, 96), (168, -20),
                       (100, -118), (28, -150)])
start, start_heading = start_behind(gates[0], 24)
CANYON_Z = (-40, 72)
CANYON_HALF_WIDTH = 11

extra = []

# The canyon: two walls of stacked red rock blocks, 18 … 26 m high, their faces a little ragged.
random.seed(6)
for side in (-1, 1):
    z = CANYON_Z[0]
    k = 0
    while z < CANYON_Z[1]:
        length = random.uniform(9, 15)
        length = min(length, CANYON_Z[1] - z)
        height = random.uniform(18, 26)
        thick = random.uniform(9, 13)
        inset = random.uniform(0, 1.5)
        x = side * (CANYON_HALF_WIDTH + inset + thick / 2)
        k += 1
        extra.append(part(f"Canyon wall {'east' if side > 0 else 'west'} {k}", [x, height / 2, z + length / 2],
                          [thick, height, length + 0.4], "box", RED_ROCK, "rock", solid=True))
        # A lighter cap band and a scree slope at the foot soften the blocks.
        extra.append(part(f"Canyon cap {'east' if side > 0 else 'west'} {k}", [x, height + 0.6, z + length / 2],
                          [thick + 0.6, 1.2, length + 0.8], "box", [0.9, 0.5, 0.28, 1], "rock"))
        extra.append(part(f"Canyon scree {'east' if side > 0 else 'west'} {k}", [side * (CANYON_HALF_WIDTH + inset + 0.5), 0, z + length / 2],
                          [4, 3.2, length], "sphere", [0.78, 0.52, 0.32, 1], "sand"))
        z += length

# Mesas: flat-topped red rock with a paler cap and a skirt of fallen rock.
mesas = [(92, 52, 30, 34), (-120, 60, 36, 42), (-60, 200, 26, 30), (250, 210, 40, 50), (-230, -150, 44, 38),
         (230, -170, 30, 36)]
for i, (x, z, r, h) in enumerate(mesas, start=1):
    assert distance_to_course(x, z, gates, start) > r + 12, f"mesa {i} on the racing line"
    extra.append({"name": f"Mesa {i}", "position": [x, 0, z], "euler": [0, (i * 37) % 360, 0],
                  "components": [{"type": "BoxCollider", "size": r3([r * 0.74, h + 1, r * 0.6]), "center": r3([0, (h + 1) / 2, 0])}],
                  "children": [
                      part("Rock", [0, h / 2, 0], [r, h, r * 0.8], "cylinder", RED_ROCK, "rock"),
                      part("Cap", [0, h + 0.5, 0], [r * 1.04, 1.6, r * 0.84], "cylinder", [0.82, 0.52, 0.34, 1], "rock"),
                      part("Skirt", [0, 2, 0], [r * 1.5, 9, r * 1.25], "cone", [0.76, 0.46, 0.28, 1], "rock")]})

# Dunes: broad swells with a crest along their length, kept away from the course.
random.seed(66)
dunes = []
while len(dunes) < 46:
    x, z = random.uniform(-300, 300), random.uniform(-300, 300)
    length, height = random.uniform(30, 70), random.uniform(3, 8)
    if distance_to_course(x, z, gates, start) < length / 2 + 14: continue
    if any(math.hypot(x - m[0], z - m[1]) < m[2] + length / 2 for m in mesas): continue
    if abs(x) < 30 and CANYON_Z[0] - 30 < z < CANYON_Z[1] + 30: continue
    dunes.append((x, z, length, height))
for i, (x, z, length, height) in enumerate(dunes, start=1):
    heading = 35 + (i * 13) % 30  # the wind lays them all one way
    shade = 0.95 + 0.08 * ((i * 7) % 5) / 4
    # Solid as sand is: two stacked boxes inside the swell's ellipsoid (semi-axes a, height,
    # c), the lower to half its height, the upper to 0.85 of it.
    a, c = length * 0.275, length * 0.5
    colliders = [{"type": "BoxCollider", "size": r3([1.22 * a, height * 0.5, 1.22 * c]), "center": r3([0, height * 0.25, 0])},
                 {"type": "BoxCollider", "size": r3([0.74 * a, height * 0.35, 0.74 * c]), "center": r3([0, height * 0.675, 0])}]
    extra.append({"name": f"Dune {i}", "position": r3([x, 0, z]), "euler": [0, heading, 0], "components": colliders, "children": [
        part("Swell", [0, 0, 0], [length * 0.55, height * 2, length], "sphere", [c * shade for c in SAND[:3]] + [1], "sand"),
        part("Crest", [length * 0.08, height * 0.72, 0], [length * 0.12, height * 0.6, length * 0.8], "sphere",
             [min(1, c * shade * 1.06) for c in SAND[:3]] + [1], "sand")]})

# Saguaro cacti: a ribbed column with one or two arms; the column is solid.
CACTUS = [0.36, 0.56, 0.28, 1]
random.seed(606)
cacti = []
while len(cacti) < 34:
    x, z = random.uniform(-220, 260), random.uniform(-220, 240)
    if distance_to_course(x, z, gates, start) < 9: continue
    if abs(x) < 26 and CANYON_Z[0] - 6 < z < CANYON_Z[1] + 6: continue
    if any(math.hypot(x - m[0], z - m[1]) < m[2] for m in mesas): continue
    if any(math.hypot(x - d[0], z - d[1]) < d[2] * 0.5 for d in dunes): continue
    cacti.append((x, z, random.uniform(0.8, 1.4)))
for i, (x, z, s) in enumerate(cacti, start=1):
    arms = [part("Arm right", [0.55, 2.6, 0], [0.8, 0.32, 0.32], "cylinder", CACTUS, "bark", [0, 0, 90]),
            part("Arm right up", [0.95, 3.4, 0], [0.34, 1.8, 0.34], "cylinder", CACTUS, "bark")]
    if i % 2:
        arms += [part("Arm left", [-0.5, 2.0, 0], [0.7, 0.3, 0.3], "cylinder", CACTUS, "bark", [0, 0, 90]),
                 part("Arm left up", [-0.85, 2.7, 0], [0.32, 1.6, 0.32], "cylinder", CACTUS, "bark")]
    extra.append({"name": f"Cactus {i}", "position": r3([x, 0, z]), "scale": [s, s, s], "euler": [0, (i * 41) % 360, 0],
                  "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 5, "center": [0, 2.5, 0]}],
                  "children": [part("Column", [0, 2.4, 0], [0.5, 4.8, 0.5], "cylinder", CACTUS, "bark"),
                               part("Top", [0, 4.8, 0], [0.5, 0.4, 0.5], "sphere", CACTUS, "bark")] + arms})

# Dry scrub and sun-bleached stones: small, drawn only.
random.seed(6060)
for i in range(40):
    x, z = random.uniform(-250, 250), random.uniform(-250, 250)
    if distance_to_course(x, z, gates, start) < 6: continue
    s = random.uniform(0.5, 1.3)
    extra.append(part(f"Scrub {i + 1}", [x, 0.2 * s, z], [1.6 * s, 0.7 * s, 1.4 * s], "sphere", [0.52, 0.47, 0.3, 1], "leaves"))

# Hard white sun, high in a pale hot sky.
scene = flight_scene("desert", terrain, start, start_heading, gates, [], extra_objects=extra, light=1.4,
                     sun=([62, 205, 0], [1, 0.98, 0.93]), floor=floor, frame_color=[0.95, 0.12, 0.62, 1])
print(f"desert: {len(gates)} gates, lap {lap_length(gates):.0f} m", file=sys.stderr)
write_scene(scene, sys.argv[1])
