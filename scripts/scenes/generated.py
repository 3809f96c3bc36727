# The generated course (build index 12): gentle grass relief near height 0 and the templates the
# course generator copies; the generator lays out gates, trees, cones, the quad's start and the
# ground camera from the stored seed whenever the scene loads.
#   TERRAIN_HEIGHTS=build/tools/terrain_heights python3 scripts/scenes/generated.py \
#       assets/scenes/12_generated.json
#
# Templates the generator copies wait 60 m under the terrain: every ground ray of the layout
# meets the terrain first, their frame colliders touch nothing, and the gate trigger is never
# crossed. The generator hides "Port", "Gate" and "Cone" at the end of its run. The two tree
# templates stand on the ring like any other tree.
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flight_scene import flight_scene, write_scene, heights, r3

terrain = {"position": [-400, -1, -400], "size": [800, 5, 800], "resolution": 257,
           "relief_seed": 12, "relief_amplitude": 0.6, "relief_scale": 120}
HIDDEN = [0, -60, 0]
FRAME = [0.95, 0.15, 0.6, 1]  # magenta frames
# The quad's place in the file, off the 20 m lattice so that no layout ray meets it; the
# generator moves it to the start anyway.
QUAD_FILE_XZ = (10, 10)
TREE_1_XZ, TREE_2_XZ = (150, -170), (-200, 120)


def box(name, position, scale, color, collider=True, texture=None):
    renderer = {"type": "MeshRenderer", "primitive": "box", "color": color}
    if texture: renderer["texture"] = texture
    return {"name": name, "position": position, "scale": scale,
            "components": [renderer] + ([{"type": "BoxCollider"}] if collider else [])}


# A gate's origin is the middle of its top bar: the generator stands it 3.6 m (low) or 11 m
# (high) above the ground, and the 3 × 2.5 m opening hangs below it. The legs reach 13 m down,
# so a high gate stands on the ground and a low one is sunk; a low gate loses its "middlebar",
# the bottom of the opening, and becomes an arch open to the ground.
port = {"name": "Port", "position": HIDDEN, "children": [
    box("Post left", [-1.675, -6.35, 0], [0.35, 13.3, 0.35], FRAME, texture="emissive"),
    box("Post right", [1.675, -6.35, 0], [0.35, 13.3, 0.35], FRAME, texture="emissive"),
    box("Top bar", [0, 0.15, 0], [3.7, 0.3, 0.35], FRAME, texture="emissive"),
    box("middlebar", [0, -2.65, 0], [3.7, 0.3, 0.35], FRAME, texture="emissive")]}
gate = {"prefab": "gate", "position": HIDDEN,
        "components": [{"type": "BoxCollider", "center": [0, -1.25, 0]}],
        "overrides": {"Light": {"position": [0, -0.08, 0]}}}
# The cone's origin is its base; no collider, so a low pass over the line costs nothing.
cone = {"name": "Cone", "position": HIDDEN, "children": [
    {"name": "Body", "position": [0, 0.25, 0], "scale": [0.35, 0.5, 0.35],
     "components": [{"type": "MeshRenderer", "primitive": "cone", "color": [1, 0.42, 0.05, 1]}]},
    box("Foot", [0, 0.01, 0], [0.45, 0.02, 0.45], [1, 0.42, 0.05, 1], collider=False)]}
# The finish flag rides on the last gate's top bar, above its right post; it has no collider.
black, white = [0.05, 0.05, 0.05, 1], [0.95, 0.95, 0.95, 1]
flag = {"name": "Flagga", "position": HIDDEN, "children": [
    {"name": "Pole", "position": [1.6, 1.3, 0], "scale": [0.06, 2.4, 0.06],
     "components": [{"type": "MeshRenderer", "primitive": "cylinder", "color": white}]}] + [
    box(f"Cloth {r}{c}", [1.6 - 0.35 - 0.5 * c, 2.25 - 0.4 * r, 0], [0.5, 0.4, 0.02],
        black if (r + c) % 2 else white, collider=False) for r in range(2) for c in range(2)]}


# Tall templates: the generator sinks each copy up to 20 m and adds 1 … 2 to its scale, so the
# ring reads as a forest of 20 to 35 m trees around the course.
def conifer(name, at, ground):
    return {"name": name, "position": r3([at[0], ground - 0.2, at[1]]),
            "components": [{"type": "CapsuleCollider", "radius": 0.35, "height": 3.5, "center": [0, 1.75, 0]}],
            "children": [
                {"name": "Trunk", "position": [0, 1.5, 0], "scale": [0.5, 3, 0.5],
                 "components": [{"type": "MeshRenderer", "primitive": "cylinder", "color": [0.33, 0.22, 0.13, 1], "texture": "bark"}]},
                {"name": "Crown", "position": [0, 7, 0], "scale": [4.5, 9, 4.5],
                 "components": [{"type": "MeshRenderer", "primitive": "cone", "color": [0.12, 0.32, 0.15, 1], "texture": "leaves"},
                                {"type": "CapsuleCollider", "radius": 0.3, "height": 1}]}]}


def broadleaf(name, at, ground):
    return {"name": name, "position": r3([at[0], ground - 0.2, at[1]]),
            "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 4, "center": [0, 2, 0]}],
            "children": [
                {"name": "Trunk", "position": [0, 2, 0], "scale": [0.6, 4, 0.6],
                 "components": [{"type": "MeshRenderer", "primitive": "cylinder", "color": [0.36, 0.25, 0.15, 1], "texture": "bark"}]},
                {"name": "Crown", "position": [0, 6, 0], "scale": [6, 5.5, 6],
                 "components": [{"type": "MeshRenderer", "primitive": "sphere", "color": [0.24, 0.47, 0.18, 1], "texture": "leaves"},
                                {"type": "SphereCollider", "radius": 0.45}]}]}


h1, h2 = heights(terrain, [TREE_1_XZ, TREE_2_XZ])
generator = {"name": "Course generator",
             "components": [{"type": "generatorscript", "cone_line": True}]}
# The generator comes after the terrain and the tree templates, so their colliders are in the
# world when its ground rays are cast.
extra = [port, gate, cone, conifer("Tree 1", TREE_1_XZ, h1), broadleaf("Tree 2", TREE_2_XZ, h2), flag, generator]
scene = flight_scene("generated", terrain, QUAD_FILE_XZ, 0, [], [], extra_objects=extra, light=1.0,
                     seed_field=True)
# No start pad: the quad starts wherever the generator puts it.
scene["objects"] = [o for o in scene["objects"] if o.get("name") != "Start pad"]
write_scene(scene, sys.argv[1])
