#!/usr/bin/env python3
"""Route soak: both drivers over the whole route with the autopilot, through the scripted
driver of the real binary (docs/driver.md). Between levels it restarts, quits to the map and
starts new games, and closes the adverts that open between screens; after every level it
samples the game's resident memory.

Memory is flat when, after the first WARMUP levels, no sample exceeds the first one after the
warm-up by more than FLAT_GROWTH_KB, and the least-squares slope over those samples stays below
FLAT_SLOPE_KB per level. Under a sanitizer (--sanitized) the figures are printed but not judged:
its quarantine holds freed memory on purpose; the run then fails on any sanitizer report.

Exit code 0 when every level finished, every command succeeded and memory stayed flat.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

WARMUP = 3             # levels before the memory baseline
FLAT_GROWTH_KB = 8192  # at most this much above the baseline
FLAT_SLOPE_KB = 256.0  # per level
LEVELS = 9
STUCK_SECONDS = 1500   # of game time on one level (the longest takes some 600)
MAX_RESTARTS = 3


class Game:
    def __init__(self, binary, seed, data_dir, errors):
        # The house adverts load, so that adverts show between screens and a stuck car can be
        # helped for a watched video.
        env = dict(os.environ, TENTOWNS_ADS_APPLICATION_KEY="0123456789abcdef" * 3)
        self.proc = subprocess.Popen(
            [binary, "--headless", "--seed", str(seed), "--data-dir", data_dir, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors, text=True, bufsize=1,
            env=env)
        self.failures = []
        self.expected_failures = 0  # refusals the soak recovered from (a stuck car's wait)
        self.adverts_closed = 0

    def send(self, cmd, **args):
        args["cmd"] = cmd
        line = json.dumps(args)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        reply = self.proc.stdout.readline()
        if not reply:
            raise RuntimeError(f"the game ended after {line}")
        reply = json.loads(reply)
        if not reply["ok"]:
            self.failures.append(reply["error"])
        return reply

    def must(self, cmd, **args):
        reply = self.send(cmd, **args)
        if not reply["ok"] and cmd == "tap" and "covered" in reply["error"] and \
                "ads_" in reply["error"]:
            # An advert opened over the screen: close it once it may be closed, tap again.
            self.failures.pop()
            self.expected_failures += 1
            self.must("until", widget="ads_close", timeout=60)
            self.must("wait", seconds=3.5)
            self.must("tap", widget="ads_close")
            self.adverts_closed += 1
            reply = self.send(cmd, **args)
        if not reply["ok"]:
            raise RuntimeError(reply["error"])
        return reply

    def shown(self):
        return {w["name"] for w in self.must("widgets")["widgets"]}

    def close(self):
        try:
            self.send("quit")
        except (RuntimeError, BrokenPipeError):
            pass
        self.proc.stdin.close()
        return self.proc.wait(timeout=60)


def drive_level(game, level, log):
    """From the map: the level to its end, with a restart or a quit on the way now and then."""
    game.must("tap", widget="button_map_drive")
    game.must("tap", widget="button_time_ok")
    if level % 3 == 1:  # restart from the pause menu
        game.must("wait", frames=50)
        game.must("tap", widget="button_game_menu")
        game.must("tap", widget="button_menu_restart")
        game.must("tap", widget="button_restart_yes")
    elif level % 3 == 2:  # quit to the map, then drive again
        game.must("wait", frames=50)
        game.must("key", key="Escape")
        game.must("tap", widget="button_menu_quit")
        game.must("tap", widget="button_quit_yes")
        game.must("until", menu_state=5, timeout=1)
        game.must("tap", widget="button_map_drive")
        game.must("tap", widget="button_time_ok")
    game.must("autopilot", on=True)
    restarts = 0
    while True:
        reply = game.send("until", menu_state=[7, 16, 17], timeout=STUCK_SECONDS)
        if not reply["ok"]:
            # Stuck where the help cannot come (no advert to watch): restart, as a player would.
            game.failures.pop()
            game.expected_failures += 1
            restarts += 1
            if restarts > MAX_RESTARTS:
                raise RuntimeError(f"level {level} stuck {restarts} times: {reply['error']}")
            stuck = game.must("state")
            log(f"level {level}: stuck at {stuck['level']['position']:.0f} m "
                f"(car {json.dumps(stuck['car'])}), restarted")
            game.must("autopilot", on=False)
            while game.must("state")["menu_state"] != 12:
                game.must("key", key="Escape")  # declines a help offer, then pauses
            game.must("tap", widget="button_menu_restart")
            game.must("tap", widget="button_restart_yes")
            game.must("autopilot", on=True)
            continue
        if reply["menu_state"] != 7:
            break
        game.must("tap", widget="button_achievement_ok")  # announcements in turn
        if game.must("state")["menu_state"] in (16, 17):
            break
    game.must("autopilot", on=False)
    game.must("wait", frames=1)
    state = game.must("state")
    while state["menu_state"] == 7:  # queued announcements over the outcome screen
        game.must("tap", widget="button_achievement_ok")
        state = game.must("state")
    if not state["level"]["finish"] or state["level"]["index"] != level:
        raise RuntimeError(f"level {level} did not finish: {json.dumps(state['level'])}")
    log(f"level {level}: finished at frame {state['frame']}, "
        f"{state['unscaled_time']:.0f} s of game, {state['memory_kb']} KiB resident")
    if state["menu_state"] == 16:
        game.must("tap", widget="button_checkpoint_map")
        if game.must("state")["menu_state"] == 9:  # the rating request
            game.must("key", key="Escape")
    else:
        game.must("tap", widget="button_congratulations_ok")
    return state["memory_kb"]


def to_map(game):
    shown = game.shown()
    for name in ("button_main_start", "button_main_continue"):
        if name in shown:
            game.must("tap", widget=name)
            return
    raise RuntimeError(f"no way to the map among {sorted(shown)}")


def choose_driver(game, driver):
    shown = game.shown()
    other = "button_auto_b" if driver == 1 else "button_auto_a"
    if other in shown:
        game.must("tap", widget=other)
        game.must("wait", seconds=0.5)  # the row's cars take no press during a double tap
    game.must("tap", widget="button_auto_5" if driver == 1 else "button_auto_2")
    prefs = game.must("state")["prefs"]
    if prefs["auto"] != driver:
        raise RuntimeError(f"driver {driver} not chosen: {prefs}")


def new_game(game):
    if "button_main_new_game" not in game.shown():
        # The main menu keeps the buttons it last had; leaving the map sets them anew.
        to_map(game)
        game.must("tap", widget="button_map_close")
    game.must("tap", widget="button_main_new_game")
    game.must("tap", widget="button_new_game_yes")
    prefs = game.must("state")["prefs"]
    if prefs["level"] != [0, 0] or prefs["start"] != 1:
        raise RuntimeError(f"a new game kept progress: {prefs}")


def slope(values):
    n = len(values)
    if n < 2:
        return 0.0
    mx = (n - 1) / 2.0
    my = sum(values) / n
    num = sum((i - mx) * (v - my) for i, v in enumerate(values))
    den = sum((i - mx) ** 2 for i in range(n))
    return num / den


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--seed", type=int, default=int(time.time()) % 100000)
    parser.add_argument("--sanitized", action="store_true",
                        help="a sanitizer build: fail on its reports, do not judge memory")
    options = parser.parse_args()

    start = time.time()
    log = lambda text: print(f"route soak: {text}", flush=True)
    log(f"seed {options.seed}, {options.binary}")
    samples = []
    with tempfile.TemporaryDirectory(prefix="tt-soak-") as data_dir, \
            tempfile.TemporaryFile(mode="w+") as errors:
        game = Game(options.binary, options.seed, data_dir, errors)
        problem = None
        try:
            for driver in (0, 1):
                to_map(game)
                choose_driver(game, driver)
                for level in range(LEVELS):
                    log_level = lambda text, d=driver: log(f"driver {'AB'[d]} {text}")
                    samples.append(drive_level(game, level, log_level))
                    if level == LEVELS - 1:
                        break
                # The route is done: the main menu; a new game between the drivers' routes.
                if game.must("state")["menu_state"] != 0:
                    raise RuntimeError("the route's end did not lead to the main menu")
                new_game(game)
        except (RuntimeError, BrokenPipeError, json.JSONDecodeError) as e:
            problem = str(e)
            try:  # where it stood, for the report
                state = game.send("state")
                problem += (f"; then: menu state {state['menu_state']}, level "
                            f"{json.dumps(state['level'])}, car {json.dumps(state['car'])}, "
                            f"traffic {state['traffic']}, time scale {state['time_scale']}")
            except (RuntimeError, BrokenPipeError, json.JSONDecodeError, KeyError):
                pass
        code = game.close()
        errors.seek(0)
        stderr = errors.read()

    wall = time.time() - start
    log(f"{len(samples)} levels in {wall:.1f} s, exit code {code}")
    failed = False
    if problem:
        log(f"FAILED: {problem} (seed {options.seed})")
        failed = True
    if game.failures:
        log(f"FAILED: commands refused: {game.failures}")
        failed = True
    recovered = code == 1 and game.expected_failures > 0 and not game.failures
    log(f"{game.adverts_closed} advert(s) closed between screens")
    if code != 0 and not recovered:
        log(f"FAILED: the game exited with {code}")
        failed = True
    if "ERROR: AddressSanitizer" in stderr or "runtime error:" in stderr or \
            "ERROR: LeakSanitizer" in stderr:
        log("FAILED: sanitizer report:\n" + stderr[-4000:])
        failed = True

    if samples:
        mib = lambda kb: f"{kb / 1024:.1f} MiB"
        log("resident memory after each level: " + " ".join(mib(s) for s in samples))
        judged = samples[WARMUP:]
        if judged:
            growth = max(judged) - judged[0]
            per_level = slope(judged)
            log(f"after {WARMUP} levels: baseline {mib(judged[0])}, highest {mib(max(judged))}, "
                f"growth {growth} KiB, slope {per_level:.0f} KiB/level "
                f"(flat: growth <= {FLAT_GROWTH_KB} KiB and slope < {FLAT_SLOPE_KB:.0f} KiB/level)")
            if not options.sanitized and (growth > FLAT_GROWTH_KB or per_level >= FLAT_SLOPE_KB):
                log(f"FAILED: memory is not flat (seed {options.seed})")
                failed = True
    if len(samples) != 2 * LEVELS:
        failed = True
    log("passed" if not failed else "failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
