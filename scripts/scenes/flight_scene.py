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
def flight_scene(name, terrain, start, start_heading, gates, trees, extra_objects=(), light=1.0, camera_offset=(3.5, -6.0), water_level=None, seed_field=False, palms=False):
    tpos = terrain["position"]
    pts = [(start[0], start[1])] + [(g[0], g[1]) for g in gates] + [(t[0], t[1]) for t in trees]
    cam_dx, cam_dz = camera_offset
    h = heading = math.radians(start_heading)
    cam = (start[0] + cam_dx * math.cos(h) + cam_dz * math.sin(h), start[1] - cam_dx * math.sin(h) + cam_dz * math.cos(h))
    pts.append(cam)
    hs = heights(terrain, pts)
    start_h = hs[0]; gate_h = hs[1:1 + len(gates)]; tree_h = hs[1 + len(gates):1 + len(gates) + len(trees)]; cam_h = hs[-1]
    objects = []
    objects.append({"name": "Directional light", "euler": [50, 330, 0],
                    "components": [{"type": "Light", "intensity": light, "color": [1, 0.96, 0.88]}]})
    objects.append({"name": "Terrain", "position": tpos,
                    "components": [{"type": "Terrain", "size": terrain["size"], "resolution": terrain["resolution"],
                                    "relief_seed": terrain["relief_seed"], "relief_amplitude": terrain["relief_amplitude"],
                                    "relief_scale": terrain["relief_scale"],
                                    **({"relief_island": terrain["relief_island"]} if "relief_island" in terrain else {})},
                                   {"type": "TerrainCollider"}]})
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
        x, z, hd = g
        if water_level is not None and gh < water_level:
            gh = water_level + 0.1  # gates over the sea stand on the water surface
        objects.append({"prefab": "port", "name": f"Port {i}", "position": r3([x, gh - 0.1, z]), "euler": [0, hd, 0]})
        objects.append({"prefab": "gate", "name": f"Gate {i}", "position": r3([x, gh - 0.1, z]), "euler": [0, hd, 0]})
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
    objects.append({"prefab": "race_sounds"})
    objects.append({"prefab": "TouchControlCamera"})
    return {"name": name, "objects": objects}


def write_scene(scene, path):
    # One line per top-level object keeps a scene file readable and its diffs small.
    lines = [json.dumps(o, separators=(", ", ": ")) for o in scene["objects"]]
    with open(path, "w") as f:
        f.write('{\n  "name": %s,\n  "objects": [\n    ' % json.dumps(scene["name"]))
        f.write(",\n    ".join(lines))
        f.write("\n  ]\n}\n")
