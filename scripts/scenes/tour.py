# Takes the README's screenshot tour: each scenery from the ground camera at its start, and
# through the quad's camera a few metres before gate 1 just after the start signal (or the gate named below), in a
# window (run under a display, e.g. Xvfb).
#   python3 scripts/scenes/tour.py build/src/app/uptilt docs/screenshots
import json, math, os, subprocess, sys, tempfile

SCENERIES = {6: "desert", 7: "island", 9: "playground", 11: "towers", 13: "carpark"}
# The gate the FPV picture looks through: in the towers the low pass between them.
FPV_GATE = {11: 2}
# Extra pictures from the ground camera moved to (camera position, quad position).
EXTRA = {11: ("dive", (30, 2, -70), (0, 57, -3))}


def console(game, scene):
    prefs = tempfile.NamedTemporaryFile(delete=False).name
    p = subprocess.Popen([game, "--console", "--scene", str(scene), "--prefs", prefs], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(line):
        p.stdin.write(line + "\n")
        reply = json.loads(p.stdout.readline())
        if not reply.get("ok"): raise RuntimeError(f"{line}: {reply}")
        return reply
    return p, send


def shoot(game, scene, out_dir, name):
    p, send = console(game, scene)
    send("frames 30")
    send(f"screenshot {out_dir}/{name}_ground.png")
    send("frames 2")
    if scene in EXTRA:
        label, camera, quad = EXTRA[scene]
        send("set CameraGround position " + " ".join(map(str, camera)))
        send("set qav250 position " + " ".join(map(str, quad)))
        send("call Windows8Handler PauseGame true")
        send("frames 10")
        send(f"screenshot {out_dir}/{name}_{label}.png")
        send("frames 2")
        send("call Windows8Handler PauseGame false")
    # A race under way, gate 1 lit; the quad hangs before it, nose down so the tilted camera
    # looks level.
    send("pref set aktivkamera 1")
    send("pref set race 1")
    send(f"load {scene}")
    send("steps 100")
    k = FPV_GATE.get(scene, 1)
    for passed in range(1, k):  # fly the gates before it, so that gate k is the one lit
        g = send(f"get Gate {passed}")["components"]["Collider"][0]["bounds_center"]
        send("set qav250 position " + " ".join(f"{v:.3f}" for v in g))
        send("steps 1")
    gate = send(f"get Gate {k}")
    c = gate["components"]["Collider"][0]["bounds_center"]
    pitch, heading = (math.radians(a) for a in gate["euler"][:2])
    f = (math.sin(heading) * math.cos(pitch), -math.sin(pitch), math.cos(heading) * math.cos(pitch))
    back = 16 if pitch == 0 else 10
    at = [c[k] - back * f[k] for k in range(3)]
    at[1] += 1.5
    send("set qav250 position " + " ".join(f"{v:.3f}" for v in at))
    send(f"set qav250 euler 34 {gate['euler'][1]:.2f} 0")
    send("set qav250 velocity 0 0 0")
    send("call Windows8Handler PauseGame true")
    send("frames 10")
    send(f"screenshot {out_dir}/{name}_fpv.png")
    send("frames 2")
    send("quit")
    p.wait()


if __name__ == "__main__":
    game, out_dir = sys.argv[1], sys.argv[2]
    for scene, name in SCENERIES.items():
        if len(sys.argv) > 3 and name not in sys.argv[3:]: continue
        shoot(game, scene, out_dir, name)
        print(f"{name}: {out_dir}/{name}_ground.png, {out_dir}/{name}_fpv.png")
