# The car park (build index 13): asphalt with painted bays, rows of parked cars in many
# colours, lamp posts that glow at dusk, and a ramp up to a roof deck on pillars. The course
# runs down the lanes between the rows, up over the deck and back underneath it. Cars, lamp
# posts, the deck and the ramp are solid. At quality 2 or lower the flight start-up dims the
# "Directional light" to 0.2: the lamps keep the place lit.
#   python3 scripts/scenes/carpark.py assets/scenes/13_carpark.json
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flight_scene import (flight_scene, write_scene, floor_terrain, loop_headings, heading_to, part,
                          distance_to_course, lap_length, r3)

ASPHALT = [0.55, 0.55, 0.58, 1]  # pale enough to read under the dimmed sun
PAINT = [0.92, 0.92, 0.86, 1]
terrain = floor_terrain(560)
floor = {"top": 0, "size": (560, 560), "color": ASPHALT, "texture": "asphalt", "far_color": [0.28, 0.3, 0.26, 1]}
FRAME = [1.0, 0.2, 0.72, 1]  # magenta

# Rows of bays run along x at these z; cars stand nose to nose in pairs of rows, lanes between.
ROWS_Z = [-60, -48, -20, -8, 20, 32]
ROW_X = (-70, 70)
BAY_W, BAY_L = 2.6, 5.2
LANES_Z = [-34, 6, 46]  # driving lanes, the course's straights
DECK = {"x": (90, 140), "z": (-40, 40), "height": 6.5}
RAMP_Z = (48, 90)  # the ramp climbs from the north towards the deck's north edge

# West down the middle lane, round the west end, east along the south lane, round the deck,
# up the ramp and over the deck, off its south edge, and back north-west to the start.
points = [(40, 6), (-40, 6), (-88, -14), (-40, -34), (60, -34), (112, -66), (172, -8), (170, 78), (138, 106),
          (128, 10), (112, -82)]
gates = loop_headings(points)
gates[9] = (128, 10, 180, DECK["height"], 0, False)  # stands on the deck, flown up the ramp
# The start: in the middle lane east of gate 1, facing down the lane.
start, start_heading = (70, 6), 270
course = [(g[0], g[1]) for g in gates]

extra = []
# Painted bay lines and the lane arrows.
for rz in ROWS_Z:
    facing = 1 if ROWS_Z.index(rz) % 2 == 0 else -1
    n = int((ROW_X[1] - ROW_X[0]) / BAY_W)
    for k in range(n + 1):
        x = ROW_X[0] + k * BAY_W
        extra.append(part(f"Bay line {rz} {k}", [x, 0.012, rz], [0.12, 0.02, BAY_L], "box", PAINT))
    extra.append(part(f"Bay end {rz}", [0, 0.012, rz + facing * BAY_L / 2], [ROW_X[1] - ROW_X[0], 0.02, 0.12], "box", PAINT))
for lz in LANES_Z:
    for x in range(-60, 61, 30):
        extra.append(part(f"Lane mark {lz} {x}", [x, 0.012, lz], [4, 0.02, 0.25], "box", PAINT))

# Parked cars: a body, a cabin with dark glass, four wheels; most bays full.
COLOURS = [[0.8, 0.1, 0.1, 1], [0.1, 0.3, 0.75, 1], [0.92, 0.92, 0.9, 1], [0.12, 0.12, 0.13, 1], [0.95, 0.75, 0.1, 1],
           [0.15, 0.55, 0.3, 1], [0.6, 0.62, 0.66, 1], [0.95, 0.45, 0.1, 1], [0.45, 0.2, 0.55, 1], [0.3, 0.7, 0.85, 1]]
random.seed(13)
car = 0
for rz in ROWS_Z:
    n = int((ROW_X[1] - ROW_X[0]) / BAY_W)
    for k in range(n):
        if random.random() < 0.2: continue
        x = ROW_X[0] + (k + 0.5) * BAY_W
        car += 1
        c = random.choice(COLOURS)
        long = random.uniform(4.0, 4.6)
        tall = random.choice((1.45, 1.5, 1.75))  # hatchbacks, saloons, vans
        # One dark cylinder per axle shows as a wheel on each side: half the draws of four.
        wheels = [part(f"Axle {i + 1}", [0, 0.33, sz * long * 0.32], [0.66, 1.84, 0.66], "cylinder",
                       [0.08, 0.08, 0.08, 1], euler=[0, 0, 90]) for i, sz in enumerate((-1, 1))]
        extra.append({"name": f"Car {car}", "position": r3([x, 0, rz + random.uniform(-0.2, 0.2)]), "euler": [0, round(random.uniform(-3, 3), 1), 0],
                      "components": [{"type": "BoxCollider", "size": r3([1.8, tall, long]), "center": r3([0, tall / 2, 0])}],
                      "children": [part("Body", [0, 0.62, 0], [1.8, 0.65, long], "box", c),
                                   part("Cabin", [0, 0.95 + (tall - 0.95) / 2, -0.15], [1.6, tall - 0.95, long * 0.55], "box", c),
                                   part("Glass", [0, 0.95 + (tall - 0.95) / 2, -0.15], [1.64, (tall - 0.95) * 0.7, long * 0.5], "box", [0.12, 0.16, 0.22, 1]),
                                   part("Lights front", [0, 0.7, long / 2], [1.5, 0.14, 0.04], "box", [1, 0.95, 0.8, 1]),
                                   part("Lights rear", [0, 0.75, -long / 2], [1.5, 0.12, 0.04], "box", [0.8, 0.05, 0.05, 1])] + wheels})

# Lamp posts between the noses of the rows and round the deck, their heads glowing.
lamps = [(x, mz) for mz in (-54, -14, 26) for x in (-52.6, -0.6, 51.4)] + [(146, -46), (84, 44), (176, 0), (-112, 0)] + \
        [(x, -96) for x in (-90, -30, 30, 90)] + [(-112, 60), (-112, -60), (176, 70), (176, -70)]
for k, (x, z) in enumerate(lamps, start=1):
    assert distance_to_course(x, z, course, start) > 2.5, f"lamp {k}"
    extra.append({"name": f"Lamp post {k}", "position": [x, 0, z],
                  "components": [{"type": "CapsuleCollider", "radius": 0.15, "height": 8, "center": [0, 4, 0]}],
                  "children": [part("Pole", [0, 4, 0], [0.2, 8, 0.2], "cylinder", [0.35, 0.36, 0.38, 1]),
                               part("Arm", [0, 7.9, 0.8], [0.12, 0.12, 1.8], "box", [0.35, 0.36, 0.38, 1]),
                               part("Lamp", [0, 7.75, 1.6], [1.2, 0.3, 0.6], "box", [1, 0.86, 0.55, 1], "glow"),
                               part("Pool", [0, 0.02, 1.6], [9, 0.01, 9], "cylinder", [0.98, 0.8, 0.5, 0.45], "glow")]})

# The roof deck on pillars, and the ramp up to it from the north.
dx0, dx1 = DECK["x"]
dz0, dz1 = DECK["z"]
dh = DECK["height"]
extra.append(part("Deck", [(dx0 + dx1) / 2, dh - 0.3, (dz0 + dz1) / 2], [dx1 - dx0, 0.6, dz1 - dz0], "box", [0.55, 0.55, 0.56, 1], "asphalt", solid=True))
# Yellow barriers along the deck's long sides; its south end is open, the course drops off it.
for name, x in (("west", dx0 + 0.15), ("east", dx1 - 0.15)):
    extra.append(part(f"Deck barrier {name}", [x, dh + 0.45, (dz0 + dz1) / 2], [0.3, 0.9, dz1 - dz0], "box", [0.9, 0.75, 0.1, 1], solid=True))
# A strip of lights under the deck's rim, all round, reads from across the car park at dusk.
for name, pos, size in [("south", [(dx0 + dx1) / 2, dh - 0.7, dz0 - 0.05], [dx1 - dx0, 0.12, 0.1]),
                        ("north", [(dx0 + dx1) / 2, dh - 0.7, dz1 + 0.05], [dx1 - dx0, 0.12, 0.1]),
                        ("west", [dx0 - 0.05, dh - 0.7, (dz0 + dz1) / 2], [0.1, 0.12, dz1 - dz0]),
                        ("east", [dx1 + 0.05, dh - 0.7, (dz0 + dz1) / 2], [0.1, 0.12, dz1 - dz0])]:
    extra.append(part(f"Deck lights {name}", pos, size, "box", [0.75, 0.9, 1, 1], "glow"))
for x in (dx0 + 3, (dx0 + dx1) / 2, dx1 - 3):
    for z in (dz0 + 3, dz0 + 22, dz1 - 22, dz1 - 3):
        extra.append(part(f"Pillar {round(x)} {round(z)}", [x, (dh - 0.6) / 2, z], [0.8, dh - 0.6, 0.8], "box", [0.72, 0.72, 0.7, 1], "rock", solid=True))
ramp_len = RAMP_Z[1] - RAMP_Z[0]
rise = dh
slope = math.degrees(math.atan2(rise, ramp_len - 2))
ramp_x = 128
extra.append(part("Ramp", [ramp_x, dh / 2 - 0.3, dz1 + (ramp_len - 2) / 2 + 0.5],
                  [10, 0.6, math.hypot(ramp_len - 2, rise) + 0.6], "box", [0.5, 0.5, 0.52, 1], "asphalt", [slope, 0, 0], solid=True))
for side in (-1, 1):
    extra.append(part(f"Ramp wall {'east' if side > 0 else 'west'}", [ramp_x + side * 5.1, dh / 2 + 0.3, dz1 + (ramp_len - 2) / 2 + 0.5],
                      [0.25, 1.0, math.hypot(ramp_len - 2, rise) + 0.6], "box", [0.9, 0.75, 0.1, 1], euler=[slope, 0, 0], solid=True))

# A low wall and a hedge round the car park, a ticket booth at the gate.
for name, pos, size in [("Wall south", [0, 0.5, -100], [300, 1, 0.4]), ("Wall west", [-120, 0.5, 0], [0.4, 1, 200])]:
    extra.append(part(name, pos, size, "box", [0.62, 0.6, 0.56, 1], "rock", solid=True))
    extra.append(part(name.replace("Wall", "Hedge"), [pos[0] * 1.03, 1.2, pos[2] * 1.03], [max(size[0], 1.6), 2.4, max(size[2], 1.6)], "box", [0.16, 0.3, 0.14, 1], "leaves"))
extra.append({"name": "Ticket booth", "position": [-112, 0, 90],
              "components": [{"type": "BoxCollider", "size": [3, 3, 3], "center": [0, 1.5, 0]}],
              "children": [part("Hut", [0, 1.25, 0], [3, 2.5, 3], "box", [0.9, 0.88, 0.82, 1], "planks"),
                           part("Roof", [0, 2.65, 0], [3.6, 0.3, 3.6], "box", [0.7, 0.15, 0.1, 1]),
                           part("Window", [1.52, 1.5, 0], [0.05, 0.9, 1.8], "box", [1, 0.85, 0.55, 1], "glow")]})

# Dusk: the sun just above the horizon in the west, warm and weak.
scene = flight_scene("carpark", terrain, start, start_heading, gates, [], extra_objects=extra, light=0.75,
                     sun=([6, 70, 0], [1, 0.6, 0.38]), floor=floor, frame_color=FRAME)
print(f"carpark: {len(gates)} gates, lap {lap_length(gates):.0f} m, {car} cars", file=sys.stderr)
write_scene(scene, sys.argv[1])
