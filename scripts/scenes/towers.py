# The two towers (build index 11): a paved city plaza between two towers of about 100 m with
# window bands, low buildings around it, in a clear evening light. The course runs low
# between the towers, round the plaza, up and down through a dive gate held between them.
#   python3 scripts/scenes/towers.py assets/scenes/11_towers.json
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flight_scene import (flight_scene, write_scene, floor_terrain, loop_headings, heading_to, part,
                          distance_to_course, lap_length, r3, start_behind)

PAVING = [0.7, 0.67, 0.62, 1]
terrain = floor_terrain(640)
floor = {"top": 0, "size": (640, 640), "color": PAVING, "texture": "asphalt", "far_color": [0.5, 0.5, 0.5, 1]}
FRAME = [0.55, 1.0, 0.1, 1]  # lime

TOWER_X, TOWER_W, TOWER_D, TOWER_H = 26, 18, 18, 100  # centres at ±TOWER_X; gap 34 m
DIVE_Y = 55  # height of the dive gate's opening

# Gate 7 is the dive gate: its opening faces the sky at DIVE_Y, the pilot drops through it.
points = [(0, -60), (0, 0), (18, 80), (80, 62), (92, -52), (44, -74), (0, 0), (-34, 74), (-88, 30), (-70, -58)]
gates = loop_headings(points)
# A dive gate's opening lies along its local y, which pitch 90 turns to world +z: its origin
# sits 1.25 m south of the opening's middle.
gates[6] = (0, -1.25, 0, DIVE_Y, 90)
start, start_heading = start_behind(gates[0], 24)
course = [(g[0], g[1]) for g in gates]

extra = []
GLASS = [0.2, 0.3, 0.42, 1]
LIT = [1, 0.82, 0.5, 1]
CONCRETE = [0.78, 0.76, 0.72, 1]


def tower(name, x, stone):
    # A solid core with a glass band every floor pair; a few lit windows in the evening.
    children = [part("Core", [0, TOWER_H / 2, 0], [TOWER_W, TOWER_H, TOWER_D], "box", stone, "rock")]
    for k in range(int(TOWER_H / 4) - 1):
        y = 4 + 4 * k
        children.append(part(f"Windows {k + 1}", [0, y, 0], [TOWER_W + 0.2, 2.1, TOWER_D + 0.2], "box", GLASS))
    random.seed(sum(map(ord, name)))
    for k in range(10):
        band = random.randrange(1, int(TOWER_H / 4) - 1)
        face = random.choice((-1, 1))
        along = random.uniform(-6, 6)
        children.append(part(f"Lit window {k + 1}", [along, 4 * band, face * (TOWER_D / 2 + 0.12)], [3, 1.6, 0.05], "box", LIT, "glow"))
    children += [part("Crown", [0, TOWER_H + 1.5, 0], [TOWER_W - 2, 3, TOWER_D - 2], "box", stone),
                 part("Mast", [0, TOWER_H + 9, 0], [0.5, 14, 0.5], "cylinder", [0.8, 0.8, 0.82, 1]),
                 part("Beacon", [0, TOWER_H + 16.3, 0], [0.9, 0.9, 0.9], "sphere", [1, 0.15, 0.1, 1], "glow")]
    return {"name": name, "position": [x, 0, 0],
            "components": [{"type": "BoxCollider", "size": [TOWER_W, TOWER_H + 3, TOWER_D], "center": [0, (TOWER_H + 3) / 2, 0]}],
            "children": children}


extra.append(tower("Tower west", -TOWER_X, [0.74, 0.7, 0.64, 1]))
extra.append(tower("Tower east", TOWER_X, [0.62, 0.64, 0.68, 1]))

# The dive gate's mount: a beam from each tower face to the frame, level with the opening.
inner = TOWER_X - TOWER_W / 2
for side in (-1, 1):
    length = inner - 1.7
    extra.append(part(f"Dive beam {'east' if side > 0 else 'west'}", [side * (1.7 + length / 2), DIVE_Y, 0],
                      [length, 0.35, 0.5], "box", [0.3, 0.3, 0.32, 1], solid=True))

# Low buildings round the plaza: offices and shops 8 … 30 m high, each solid.
random.seed(11)
blocks = []
for ring_r, count in ((150, 16), (215, 22)):
    for k in range(count):
        a = 2 * math.pi * (k + random.uniform(-0.25, 0.25)) / count
        x, z = ring_r * math.sin(a), ring_r * math.cos(a)
        w, d, h = random.uniform(18, 34), random.uniform(16, 30), random.uniform(8, 30) * (1 if ring_r < 200 else 1.5)
        if distance_to_course(x, z, course, start) < max(w, d) / 2 + 12: continue
        blocks.append((x, z, w, d, h, math.degrees(a)))
palette = [[0.78, 0.62, 0.48, 1], [0.66, 0.66, 0.7, 1], [0.82, 0.78, 0.68, 1], [0.6, 0.42, 0.36, 1], [0.5, 0.56, 0.6, 1]]
for i, (x, z, w, d, h, heading) in enumerate(blocks, start=1):
    c = palette[i % len(palette)]
    kids = [part("Walls", [0, h / 2, 0], [w, h, d], "box", c, "planks" if i % 3 == 0 else "rock")]
    for k in range(int(h / 3.5)):
        kids.append(part(f"Windows {k + 1}", [0, 2 + 3.5 * k, 0], [w + 0.1, 1.3, d + 0.1], "box", GLASS))
    kids.append(part("Roof", [0, h + 0.3, 0], [w + 0.4, 0.6, d + 0.4], "box", [0.35, 0.35, 0.37, 1], "roof"))
    extra.append({"name": f"Building {i}", "position": r3([x, 0, z]), "euler": [0, round(heading, 1), 0],
                  "components": [{"type": "BoxCollider", "size": r3([w, h + 0.6, d]), "center": r3([0, (h + 0.6) / 2, 0])}],
                  "children": kids})

# The plaza itself: a paler square of paving, planters with trees, a fountain, street lamps.
extra.append(part("Plaza", [0, 0.02, 0], [150, 0.04, 200], "box", [0.84, 0.8, 0.72, 1], "asphalt"))
for k, (x, z) in enumerate([(-50, -30), (50, 30), (-50, 40), (52, -48), (-30, -90), (40, -100)], start=1):
    assert distance_to_course(x, z, course, start) > 8, f"planter {k}"
    extra.append({"name": f"Planter {k}", "position": [x, 0, z],
                  "components": [{"type": "BoxCollider", "size": [3, 6, 3], "center": [0, 3, 0]}],
                  "children": [part("Box", [0, 0.4, 0], [3, 0.8, 3], "box", CONCRETE, "rock"),
                               part("Trunk", [0, 2, 0], [0.3, 3, 0.3], "cylinder", [0.36, 0.26, 0.17, 1], "bark"),
                               part("Crown", [0, 4.2, 0], [3, 2.8, 3], "sphere", [0.22, 0.42, 0.18, 1], "leaves")]})
fx, fz = -40, -10
assert distance_to_course(fx, fz, course, start) > 9
extra.append({"name": "Fountain", "position": [fx, 0, fz],
              "components": [{"type": "CapsuleCollider", "radius": 4, "height": 8, "center": [0, 0, 0]}],
              "children": [part("Basin", [0, 0.35, 0], [9, 0.7, 9], "cylinder", CONCRETE, "rock"),
                           part("Water", [0, 0.6, 0], [8.4, 0.1, 8.4], "cylinder", [0.3, 0.6, 0.75, 1], "water"),
                           part("Column", [0, 1.5, 0], [0.8, 3, 0.8], "cylinder", CONCRETE, "rock"),
                           part("Spray", [0, 3.2, 0], [1.6, 1.2, 1.6], "sphere", [0.85, 0.92, 1, 0.6])]})
for k, (x, z) in enumerate([(-18, -40), (24, -30), (-22, 30), (30, 40), (-60, 0), (60, 0)], start=1):
    assert distance_to_course(x, z, course, start) > 5, f"street lamp {k}"
    extra.append({"name": f"Street lamp {k}", "position": [x, 0, z],
                  "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 6, "center": [0, 3, 0]}],
                  "children": [part("Pole", [0, 3, 0], [0.18, 6, 0.18], "cylinder", [0.2, 0.2, 0.22, 1]),
                               part("Lamp", [0, 6.1, 0], [0.6, 0.4, 0.6], "sphere", [1, 0.85, 0.6, 1], "glow")]})

# Clear evening: a low warm sun in the west.
scene = flight_scene("towers", terrain, start, start_heading, gates, [], extra_objects=extra, light=1.1,
                     sun=([16, 100, 0], [1, 0.82, 0.62]), floor=floor, frame_color=FRAME)
print(f"towers: {len(gates)} gates, lap {lap_length(gates):.0f} m", file=sys.stderr)
write_scene(scene, sys.argv[1])
