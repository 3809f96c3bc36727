# Flies a scenery's course headless with a simple autopilot at the default flight settings, as
# a steady pilot would: self-levelling mode, controller sticks, a timed race of one lap. Prints
# the race's "Time: " text, or where the flight ended. A check that a course makes a race of
# the intended length, not a test of the flight model.
#   python3 scripts/scenes/fly_course.py build/src/app/uptilt 6 [SPEED]
import json, math, subprocess, sys

G, THRUST, DRAG, MAX_TILT = 40.0, 120.0, 0.8, 45.0  # m/s², m/s² at full throttle, 1/s, degrees


def main(game, scene, speed):
    p = subprocess.Popen([game, "--headless", "--scene", str(scene)], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(line):
        p.stdin.write(line + "\n")
        reply = json.loads(p.stdout.readline())
        if not reply.get("ok"): raise RuntimeError(f"{line}: {reply}")
        return reply

    for line in ("pref set keyboardinput 0", "joystick connected", "pref set laps 1", "pref set race 1",
                 f"load {scene}", "axis joyaxis02 1"):
        send(line)
    gates = {}
    steps = 0
    while steps < 6000:
        send("steps 1")
        steps += 1
        race = send("pref get race")["value"]
        timer = send("text Timer")["text"]
        if timer.startswith("Time: "):
            print(f"scene {scene}: {timer} ({steps} steps)")
            return 0
        if race != 1 and steps > 95:
            print(f"scene {scene}: race ended: {timer}")
            return 1
        quad = send("get qav250")
        if quad["components"]["addforce"]["diecounter"] > 0:
            print(f"scene {scene}: crashed at {[round(x, 1) for x in quad['position']]}, "
                  f"gate {quad['components']['addforce']['currentgate']}: {timer}")
            return 1
        k = quad["components"]["addforce"]["currentgate"]
        if k == 0:
            continue  # the start sequence: sit still
        if k not in gates:
            g = send(f"get Gate {k}")
            pitch, heading = (math.radians(a) for a in g["euler"][:2])
            gates[k] = (g["components"]["Collider"][0]["bounds_center"],
                        (math.sin(heading) * math.cos(pitch), -math.sin(pitch), math.cos(heading) * math.cos(pitch)))
        c, f = gates[k]
        pos = quad["position"]
        vel = quad["components"]["Rigidbody"]["velocity"]
        psi = math.radians(quad["euler"][1])
        # Aim along the gate's approach line, closing in on the opening's middle; slow down
        # while the approach is still turning, as a pilot lines up.
        r = [pos[i] - c[i] for i in range(3)]
        d = sum(r[i] * f[i] for i in range(3))
        lateral = math.sqrt(max(0.0, sum(x * x for x in r) - d * d))
        # Off the line, the aim point backs off along it, so the turn-in comes from in front of
        # the opening, never from beside a post; between gates it rides a few metres higher,
        # over cars, benches and fences, as a pilot would.
        lead = max(0.0, min(15.0, max(-d * 0.5, 1.6 * lateral if -d < 12 else 0.0)))
        if d > -0.5 and lateral > 1.0: lead = max(lead, 6.0)
        aim = [c[i] - f[i] * lead for i in range(3)]
        if abs(f[1]) < 0.5: aim[1] += min(4.0, max(0.0, 0.2 * (-d - 8)))
        to = [aim[i] - pos[i] for i in range(3)]
        dist = math.sqrt(sum(x * x for x in to)) or 1
        line_up = sum(to[i] * f[i] for i in range(3)) / dist  # 1: already on the line
        near = max(0.0, 1 - (-d) / 30)
        v_cmd = speed * (1 - near * (1 - max(0.35, line_up))) if d < 0 else speed
        if d < 0 and lateral > 1.0 and -d < 6: v_cmd = min(v_cmd, 6.0)
        v_want = [v_cmd * x / dist for x in to]
        a_want = [2.5 * (v_want[i] - vel[i]) for i in range(3)]
        t = [a_want[0] + DRAG * vel[0], a_want[1] + DRAG * vel[1] + G, a_want[2] + DRAG * vel[2]]
        t[1] = max(t[1], 5.0)
        fwd = t[0] * math.sin(psi) + t[2] * math.cos(psi)
        right = t[0] * math.cos(psi) - t[2] * math.sin(psi)
        tilt_pitch = max(-MAX_TILT, min(MAX_TILT, math.degrees(math.atan2(fwd, t[1]))))
        tilt_roll = max(-MAX_TILT, min(MAX_TILT, math.degrees(math.atan2(right, t[1]))))
        tilt = math.radians(max(abs(tilt_pitch), abs(tilt_roll)))
        throttle = max(0.0, min(1.0, t[1] / math.cos(tilt) / THRUST))
        # Nose along the way ahead.
        want_psi = math.atan2(v_want[0], v_want[2])
        err = (math.degrees(want_psi - psi) + 540) % 360 - 180
        send(f"axis joyaxis02 {1 - 2 * throttle:.4f}")
        send(f"axis joyaxis05 {-tilt_pitch / MAX_TILT:.4f}")
        send(f"axis joyaxis04 {tilt_roll / MAX_TILT:.4f}")
        send(f"axis joyaxis01 {max(-1, min(1, err / 40)):.4f}")
    print(f"scene {scene}: no finish in {steps} steps")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]), float(sys.argv[3]) if len(sys.argv) > 3 else 18))
