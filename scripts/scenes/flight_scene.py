# Builds a flight scene's JSON: terrain, start pad, quad, ground camera, gates standing on the
# terrain surface, trees and the HUD. The heights come from build/tools/terrain_heights, so a
# gate stands exactly on the ground the game computes. Run a scenery's script to rewrite its file:
#   python3 scripts/scenes/meadow.py assets/scenes/08_meadow.json
import json, math, os, subprocess, sys

HEIGHTS_TOOL = os.environ.get("TERRAIN_HEIGHTS", os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "tools", "terrain_heights"))

def heights(terrain, points):
    seed, amp, scale, size, pos = terrain["relief_seed"], terrain["relief_amplitude"], terrain["relief_scale"], terrain["size"], terrain["position"]
    args = [HEIGHTS_TOOL, str(seed), str(amp), str(scale)] + [str(v) for v in size] + [str(v) for v in pos] + [str(terrain.get("relief_island", 0)), str(terrain["resolution"])]
    for x, z in points: args += [str(x), str(z)]
    out = subprocess.check_output(args).decode().split("\n")
    return [float(l.split("->")[1]) for l in out if "->" in l]

def r3(v): return [round(x, 3) for x in v]

def renderer(primitive, color, texture=None):
    r = {"type": "MeshRenderer", "primitive": primitive, "color": [round(c, 3) for c in color]}
    if texture: r["texture"] = texture
    return r


# A tree's visible parts under its "Tree N" object. Broadleaf: a bark trunk and a leafy crown
# of three lobes, each tree a slightly different green; palm: a tall leaning trunk under a
# crown of drooping fronds and coconuts. "Crown" keeps the sphere collider in both.
def tree_children(i, palm):
    shade = 0.85 + 0.3 * ((i * 37) % 11) / 10
    if palm:
        # The trunk leans 6° towards its heading; crown and fronds sit on its top.
        heading, tilt, tall = (i * 53) % 360, math.radians(6), 7.6
        h = math.radians(heading)
        top = [tall * math.sin(tilt) * math.sin(h), tall * math.cos(tilt), tall * math.sin(tilt) * math.cos(h)]
        frond_green = [0.2 * shade, 0.5 * shade, 0.16, 1]
        fronds = [{"name": f"Frond {k}", "position": r3(top), "euler": [26 + (k % 2) * 16, heading + k * 60, 0],
                   "children": [{"name": "Leaf", "position": [0, 0, 1.7], "scale": [0.9, 0.1, 3.6],
                                 "components": [renderer("sphere", frond_green, "leaves")]}]}
                  for k in range(6)]
        return [{"name": "Trunk", "position": r3([c / 2 for c in top]), "euler": [6, heading, 0],
                 "scale": [0.32, tall, 0.32], "components": [renderer("cylinder", [0.55, 0.43, 0.3, 1], "bark")]},
                {"name": "Crown", "position": r3(top), "scale": [0.7, 0.55, 0.7],
                 "components": [renderer("sphere", [0.4, 0.3, 0.12, 1]), {"type": "SphereCollider", "radius": 0.45}]}] + fronds
    green = [0.2 * shade, 0.44 * shade, 0.16 * shade, 1]
    return [{"name": "Trunk", "position": [0, 1.5, 0], "scale": [0.45, 3, 0.45],
             "components": [renderer("cylinder", [0.36, 0.26, 0.17, 1], "bark")]},
            {"name": "Crown", "position": [0, 4.2, 0], "scale": [3.4, 3.6, 3.4],
             "components": [renderer("sphere", green, "leaves"), {"type": "SphereCollider", "radius": 0.45}]},
            {"name": "Lobe", "position": [0.9, 4.9, 0.5], "scale": [2.3, 2.2, 2.3],
             "components": [renderer("sphere", [c * 1.08 for c in green[:3]] + [1], "leaves")]},
            {"name": "Lobe low", "position": [-0.8, 3.6, -0.6], "scale": [2.4, 2.0, 2.4],
             "components": [renderer("sphere", [c * 0.92 for c in green[:3]] + [1], "leaves")]}]


# seed_field: the generated course (build index 12) switches on the HUD's seed field and its
# randomise button, which the HUD prefab holds switched off for every other scenery.
def flight_scene(name, terrain, start, start_heading, gates, trees, extra_objects=(), light=1.0, camera_offset=(3.5, -6.0), water_level=None, seed_field=False, palms=False,
                 sun=None, floor=None, frame_color=None):
    tpos = terrain["position"]
    pts = [(start[0], start[1])] + [(g[0], g[1]) for g in gates] + [(t[0], t[1]) for t in trees]
    cam_dx, cam_dz = camera_offset
    h = heading = math.radians(start_heading)
    cam = (start[0] + cam_dx * math.cos(h) + cam_dz * math.sin(h), start[1] - cam_dx * math.sin(h) + cam_dz * math.cos(h))
    pts.append(cam)
    # On a floor scenery the ground is the floor's flat top; the terrain lies hidden under it.
    hs = [floor["top"]] * len(pts) if floor else heights(terrain, pts)
    start_h = hs[0]; gate_h = hs[1:1 + len(gates)]; tree_h = hs[1 + len(gates):1 + len(gates) + len(trees)]; cam_h = hs[-1]
    objects = []
    # sun: (euler, colour) of the light; False for an overcast sky, which has no sun at all.
    sun_euler, sun_color = sun if sun else ([50, 330, 0], [1, 0.96, 0.88])
    if sun is not False:
        objects.append({"name": "Directional light", "euler": sun_euler,
                        "components": [{"type": "Light", "intensity": light, "color": sun_color}]})
    objects.append({"name": "Terrain", "position": tpos,
                    "components": [{"type": "Terrain", "size": terrain["size"], "resolution": terrain["resolution"],
                                    "relief_seed": terrain["relief_seed"], "relief_amplitude": terrain["relief_amplitude"],
                                    "relief_scale": terrain["relief_scale"],
                                    **({"relief_island": terrain["relief_island"]} if "relief_island" in terrain else {})},
                                   {"type": "TerrainCollider"}]})
    if floor: objects.extend(floor_objects(floor))
    pad_top = start_h + 0.15
    objects.append({"name": "Start pad", "position": r3([start[0], start_h - 0.35, start[1]]), "euler": [0, start_heading, 0],
                    "scale": [1.6, 1.0, 1.6],
                    "components": [{"type": "MeshRenderer", "primitive": "box", "color": [0.25, 0.25, 0.28, 1]},
                                   {"type": "BoxCollider"}]})
    objects.append({"prefab": "qav250", "position": r3([start[0], pad_top + 0.066, start[1]]), "euler": [0, start_heading, 0],
                    "components": [{"type": "addforce", "MovementJoystick": "MovementJoystick",
                                    "MovementJoystickright": "MovementJoystickright"}]})
    objects.append({"name": "CameraGround", "position": r3([cam[0], cam_h + 1.7, cam[1]]), "euler": [0, start_heading, 0],
                    "components": [{"type": "Camera", "fov": 60, "far": 2000}, {"type": "AudioListener"},
                                   {"type": "camera_lookat", "target": "qav250"}],
                    "children": [
                        {"name": "sbsgroundcam_left", "position": [-0.032, 0, 0],
                         "components": [{"type": "Camera", "fov": 60, "far": 2000, "enabled": False}]},
                        {"name": "sbsgroundcam_right", "position": [0.032, 0, 0],
                         "components": [{"type": "Camera", "fov": 60, "far": 2000, "enabled": False}]}]})
    # The empty camera: drawn first, it blacks out the bands beside narrowed stereo images and
    # shows nothing else. The HUD switches it off unless stereo leaves such bands.
    objects.append({"name": "tomkamera", "components": [{"type": "Camera", "depth": -1, "near": 0.01, "far": 0.02,
                                                          "clear": "color", "clear_color": [0, 0, 0, 1]}]})
    for i, (g, gh) in enumerate(zip(gates, gate_h), start=1):
        # (x, z, heading) stands on the ground; a fourth value lifts the gate that many metres
        # onto two legs, a fifth pitches it (90: a dive gate, its opening facing the sky; the
        # scenery holds it up), a sixth False leaves the legs off (a gate standing on a deck).
        x, z, hd = g[:3]
        lift = g[3] if len(g) > 3 else 0
        pitch = g[4] if len(g) > 4 else 0
        if water_level is not None and gh < water_level:
            gh = water_level + 0.1  # gates over the sea stand on the water surface
        base = gh - 0.1 + lift
        euler = [pitch, hd, 0]
        port = {"prefab": "port", "name": f"Port {i}", "position": r3([x, base, z]), "euler": euler}
        if frame_color:
            port["overrides"] = {part: {"components": [{"type": "MeshRenderer", "color": frame_color}]}
                                 for part in ("Post left", "Post right", "middlebar")}
        if lift and not pitch and (len(g) < 6 or g[5]):
            port["children"] = [{"name": f"Leg {side}", "position": [dx, -lift / 2, 0], "scale": [0.2, lift, 0.2],
                                 "components": [renderer("box", frame_color or [1, 0.45, 0.05, 1]), {"type": "BoxCollider"}]}
                                for side, dx in (("left", -1.6), ("right", 1.6))]
        objects.append(port)
        objects.append({"prefab": "gate", "name": f"Gate {i}", "position": r3([x, base, z]), "euler": euler})
    for i, (t, th) in enumerate(zip(trees, tree_h), start=1):
        x, z, s = t
        objects.append({"name": f"Tree {i}", "position": r3([x, th - 0.2, z]), "scale": [s, s, s],
                        "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 4, "center": [0, 2, 0]}],
                        "children": tree_children(i, palms)})
    objects.extend(extra_objects)
    # The HUD prefab carries GUImanager on its root "Canvas"; its buttons call it there.
    hud = {"prefab": "hud_canvas"}
    if seed_field:
        hud["overrides"] = {"random_seed_input_field": {"active": True}, "Randomizebutton": {"active": True}}
    objects.append(hud)
    # Warnings have a canvas of their own above the HUD's, so they stay readable while the HUD
    # is faded out (the idle pointer, the V key).
    objects.append({"prefab": "warning_canvas"})
    objects.append({"prefab": "race_sounds"})
    objects.append({"prefab": "TouchControlCamera"})
    return {"name": name, "objects": objects}


# A floor scenery (sand, paving, asphalt) is drawn and flown on meshes: the play area is a
# solid slab whose top is the ground, and a wide sheet of the same look, just under that top,
# carries the ground out to the horizon. The terrain, which gives the play area its bounds,
# lies far below, where neither its grass nor its horizon hills show.
FLOOR_TERRAIN_DEPTH = 150


def floor_objects(floor):
    top, (sx, sz), color, texture = floor["top"], floor["size"], floor["color"], floor["texture"]
    cx, cz = floor.get("centre", (0, 0))
    return [{"name": "Floor", "position": r3([cx, top - 1, cz]), "scale": [sx, 2, sz],
             "components": [renderer("box", color, texture), {"type": "BoxCollider"}]},
            {"name": "Far ground", "position": r3([cx, top - 0.3, cz]), "scale": [8000, 1, 8000],
             "components": [renderer("plane", floor.get("far_color", color), texture)]}]


def floor_terrain(size):
    # Flat, far below the floor; only its extent matters (the play area's bounds).
    return {"position": [-size / 2, -FLOOR_TERRAIN_DEPTH, -size / 2], "size": [size, 1, size], "resolution": 17,
            "relief_seed": 0, "relief_amplitude": 0, "relief_scale": 50}


def loop_headings(points):
    # Each gate faces along the line from the gate before it to the gate after it.
    out = []
    for i, (x, z) in enumerate(points):
        px, pz = points[i - 1]
        nx, nz = points[(i + 1) % len(points)]
        out.append((round(x, 1), round(z, 1), round(math.degrees(math.atan2(nx - px, nz - pz)) % 360, 1)))
    return out


def heading_to(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360, 1)


def write_scene(scene, path):
    # One line per top-level object keeps a scene file readable and its diffs small.
    lines = [json.dumps(o, separators=(", ", ": ")) for o in scene["objects"]]
    with open(path, "w") as f:
        f.write('{\n  "name": %s,\n  "objects": [\n    ' % json.dumps(scene["name"]))
        f.write(",\n    ".join(lines))
        f.write("\n  ]\n}\n")


def part(name, position, scale, primitive, color, texture=None, euler=None, solid=False):
    o = {"name": name, "position": r3(position), "scale": r3(scale),
         "components": [renderer(primitive, color, texture)] + ([{"type": "BoxCollider"}] if solid else [])}
    if euler: o["euler"] = [round(e, 2) for e in euler]
    return o


def distance_to_course(x, z, gates, start=None):
    # Horizontal distance from (x, z) to the racing line: gate to gate round the loop, and the
    # start to the first gate.
    legs = list(zip(gates, gates[1:] + gates[:1]))
    if start: legs.append(((start[0], start[1]), gates[0]))
    best = 1e9
    for a, b in legs:
        dx, dz = b[0] - a[0], b[1] - a[1]
        t = max(0, min(1, ((x - a[0]) * dx + (z - a[1]) * dz) / (dx * dx + dz * dz)))
        best = min(best, math.hypot(a[0] + t * dx - x, a[1] + t * dz - z))
    return best


def lap_length(gates):
    # Metres along straight legs between the gates' openings (x, z and height), a lower bound
    # of the line a pilot flies.
    def at(g):
        return (g[0], g[3] if len(g) > 3 else 0, g[1])
    return sum(math.dist(at(a), at(b)) for a, b in zip(gates, gates[1:] + gates[:1]))


def start_behind(gate, metres):
    # A start pad on gate 1's approach line, facing through it: the race begins with a straight.
    x, z, heading = gate[:3]
    h = math.radians(heading)
    return (round(x - metres * math.sin(h), 1), round(z - metres * math.cos(h), 1)), heading
