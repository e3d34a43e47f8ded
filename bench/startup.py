#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up, memory and the notes page at scale, against the floor, in one run.

For stores of 0, 10,000, 100,000 and 1,000,000 notes (onboarding done), runs
`quillery --quit-after-first-frame` and the bare Qt Quick floor
(`startup_floor`) alternately, and prints for each the median wall time from
exec to exit (right after the first frame of the loaded page), the median
peak resident memory, and both beside their targets. The floor runs twice a
round: with Qt Quick's software renderer (the one the program draws with on
a machine without a GPU, so the one judged) and with OpenGL. Then the first
start on a fresh copy of the store (no search index yet), and on a fresh copy
of a "bare" file: the same notes in a file written with the schema's CREATE
statements alone, as another program writes it.

The stores are written by bench/make_store.py, apart from the program and its
tests: notes of 10-600 characters over five years, 10 % replies, 200 stacks,
5 % links, 1 % phone photos of up to 12 megapixels; each store also holds a
thread of up to 10,000 replies and puts half its notes into one stack.

With --scroll PROBE, it then runs `scroll_probe` on the stores of 10,000 notes
and more: the real notes page scrolled up over 3,000 notes and back, with the
frame intervals, the frames over 50 ms, the memory once loaded, at the peak
and settled after the pass, and switching to the big stack and back. On the
largest store it also runs the probe's --all pass once (a jump to the oldest
note by the scroll bar, Enter / edit / delete to the frame, the longest
thread opened, searches typed against the built index), and scrolls once
more with a link in every note and link previews on, read from a web server
on 127.0.0.1 started here, counting the pages read beside the rows shown.

usage: startup.py QUILLERY FLOOR [--rounds N] [--sizes 0,10000,100000,1000000] [--scroll PROBE]
"""
import json
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import tempfile
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

def run(argv, env):
    """Wall seconds and peak resident KiB of one run; fails on a non-zero exit."""
    started = time.perf_counter()
    process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - started
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise SystemExit(f"{argv[0]} ended with {process.returncode}")
    return elapsed, usage.ru_maxrss


# The schema's own statements for the two tables, and nothing else: a file
# as another program (or sqlite3) writes it, without this program's indexes,
# triggers and change log.
BARE_SCHEMA = (
    'CREATE TABLE "stacks" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL, '
    '"created_at" INTEGER NOT NULL DEFAULT (CAST(strftime(\'%s\', CURRENT_TIMESTAMP) AS INTEGER)));'
    'CREATE TABLE "notes" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "content" TEXT NOT NULL, '
    '"created_at" INTEGER NOT NULL DEFAULT (CAST(strftime(\'%s\', CURRENT_TIMESTAMP) AS INTEGER)), '
    '"attachment_type" TEXT NULL, "attachment_path" TEXT NULL, "attachment_duration_ms" INTEGER NULL, '
    '"stack_id" INTEGER NULL REFERENCES stacks (id) ON DELETE SET NULL, '
    '"reply_to_id" INTEGER NULL REFERENCES notes (id) ON DELETE CASCADE);'
    'PRAGMA user_version = 4;')


def bare_copy(source, target):
    """The same notes and stacks in a file that holds the schema's tables alone."""
    import sqlite3
    if os.path.exists(target):
        os.remove(target)
    db = sqlite3.connect(target)
    db.executescript(BARE_SCHEMA)
    db.execute("ATTACH DATABASE ? AS source", (source,))
    db.execute("INSERT INTO stacks SELECT id, name, created_at FROM source.stacks")
    db.execute("INSERT INTO notes SELECT id, content, created_at, attachment_type, attachment_path, "
               "attachment_duration_ms, stack_id, reply_to_id FROM source.notes")
    db.commit()
    db.execute("DETACH DATABASE source")
    db.close()


def first_start(quillery, home, env, store, rounds):
    """Median wall seconds of the first start on a fresh copy of `store` (and no search index)."""
    database = os.path.join(home, "data", "Quillery", "quillery.sqlite")
    times = []
    for _ in range(rounds):
        shutil.copyfile(store, database)
        shutil.rmtree(os.path.join(home, "cache"), ignore_errors=True)
        times.append(run([quillery, "--quit-after-first-frame"], env)[0])
    return statistics.median(times)


def complete_store(quillery, env, database, timeout=300):
    """Runs the program until it has finished opening the store (its indexes and
    change log made, which it does once the first frame is up), then ends it:
    later starts are timed on a file the program has used."""
    import sqlite3
    def completed():
        try:
            db = sqlite3.connect(f"file:{database}?mode=ro", uri=True, timeout=5)
            try:
                return db.execute("SELECT count(*) FROM sqlite_master WHERE name IN "
                                  "('notes_timeline', 'quillery_changes')").fetchone()[0] == 2
            finally:
                db.close()
        except sqlite3.Error:
            return False
    if completed():
        return
    process = subprocess.Popen([quillery], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + timeout
        while not completed():
            if process.poll() is not None or time.monotonic() > deadline:
                raise SystemExit("the program did not finish opening the store")
            time.sleep(0.05)
    finally:
        process.terminate()
        process.wait()


def profile(home):
    """A profile in `home` past the first-run slides, and the environment that runs the program on it."""
    os.makedirs(os.path.join(home, "config", "Quillery"))
    with open(os.path.join(home, "config", "Quillery", "Quillery.conf"), "w") as conf:
        conf.write("[General]\nexperience.onboarding.completed=true\n")
    return dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"),
                XDG_DATA_HOME=os.path.join(home, "data"), XDG_CONFIG_HOME=os.path.join(home, "config"),
                XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_RUNTIME_DIR=home)


def make_store(quillery, home, count, env):
    """The program's own empty store for 0 notes, the generator's otherwise."""
    if count == 0:
        run([quillery, "--quit-after-first-frame"], env)
        return
    folder = os.path.join(home, "data", "Quillery")
    subprocess.run(["python3", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_store.py"), folder,
                    str(count), "--thread", str(min(10000, count // 10)), "--stack-share", "0.5"], check=True)


class PreviewPages(BaseHTTPRequestHandler):
    """Any path is a page with Open Graph metadata; /hero.png its picture."""
    @staticmethod
    def _png(width=64, height=32):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        rows = b"".join(b"\x00" + bytes((99, 102, 241)) * width for _ in range(height))
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

    def do_GET(self):
        if self.path == "/hero.png":
            body, kind = self._png(), "image/png"
        else:
            body = (f"<html><head><meta property='og:title' content='Page {self.path}'>"
                    "<meta property='og:description' content='What the page is about.'>"
                    "<meta property='og:image' content='/hero.png'></head><body></body></html>").encode()
            kind = "text/html; charset=utf-8"
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("quillery")
    parser.add_argument("floor")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--sizes", default="0,10000,100000,1000000")
    parser.add_argument("--scroll", metavar="PROBE", help="scroll_probe, run on the stores of 10,000 notes or more")
    args = parser.parse_args()
    scrolled = []
    previewed = None

    # The program draws with Qt Quick's software renderer on a machine
    # without a GPU: the floor that renders alike is the one judged; the
    # OpenGL floor is shown beside it.
    print(f"{'notes':>7} {'quillery s':>11} {'sw floor s':>10} {'ratio':>6} {'(<= 1.3)':>8} {'gl floor s':>10} "
          f"{'gl ratio':>8} {'quillery MiB':>13} {'sw floor MiB':>12} {'over':>5} {'(<= 40)':>7} "
          f"{'first s':>8} {'bare first s':>12}")
    everything = None
    for count in (int(s) for s in args.sizes.split(",")):
        home = tempfile.mkdtemp(prefix="quillery-startup-")
        try:
            env = profile(home)
            make_store(args.quillery, home, count, env)
            database = os.path.join(home, "data", "Quillery", "quillery.sqlite")
            # The first starts below open fresh copies of these: the same
            # notes as the schema alone holds them, and the store as the
            # program keeps it (with no search index).
            bare = os.path.join(home, "bare.sqlite")
            bare_copy(database, bare)
            complete_store(args.quillery, env, database)
            pristine = os.path.join(home, "pristine.sqlite")
            shutil.copyfile(database, pristine)
            software = dict(env, QT_QUICK_BACKEND="software")
            # One unmeasured run each fills the file cache.
            run([args.quillery, "--quit-after-first-frame"], env)
            run([args.floor, "--quit-after-first-frame"], env)
            run([args.floor, "--quit-after-first-frame"], software)
            ours, gl_floor, sw_floor = [], [], []
            for _ in range(args.rounds):
                ours.append(run([args.quillery, "--quit-after-first-frame"], env))
                sw_floor.append(run([args.floor, "--quit-after-first-frame"], software))
                gl_floor.append(run([args.floor, "--quit-after-first-frame"], env))
            our_time = statistics.median(t for t, _ in ours)
            sw_time = statistics.median(t for t, _ in sw_floor)
            gl_time = statistics.median(t for t, _ in gl_floor)
            our_memory = statistics.median(m for _, m in ours) / 1024
            floor_memory = statistics.median(m for _, m in sw_floor) / 1024
            ratio = our_time / sw_time
            over = our_memory - floor_memory
            first = first_start(args.quillery, home, env, pristine, min(args.rounds, 3))
            bare_first = first_start(args.quillery, home, env, bare, min(args.rounds, 3))
            # The later starts' store again, for the passes below.
            shutil.copyfile(pristine, database)
            print(f"{count:>7} {our_time:>11.3f} {sw_time:>10.3f} {ratio:>6.2f} {'ok' if ratio <= 1.3 else 'OVER':>8} "
                  f"{gl_time:>10.3f} {our_time / gl_time:>8.2f} {our_memory:>13.0f} {floor_memory:>12.0f} "
                  f"{over:>5.0f} {'ok' if over <= 40 else 'OVER':>7} {first:>8.3f} {bare_first:>12.3f}",
                  flush=True)
            if args.scroll and count >= 10000:
                database = os.path.join(home, "data", "Quillery", "quillery.sqlite")
                passes = []
                for _ in range(3):
                    probe = subprocess.run([args.scroll, database], env=env, check=True, capture_output=True, text=True)
                    passes.append(json.loads(probe.stdout))
                scrolled.append((count, {key: statistics.median(p[key] for p in passes) for key in passes[0]}))
                if count == max(int(s) for s in args.sizes.split(",")):
                    probe = subprocess.run([args.scroll, database, "--all"], env=env, check=True, capture_output=True,
                                           text=True)
                    everything = (count, json.loads(probe.stdout))
                    server = ThreadingHTTPServer(("127.0.0.1", 0), PreviewPages)
                    threading.Thread(target=server.serve_forever, daemon=True).start()
                    base = f"http://127.0.0.1:{server.server_address[1]}"
                    passes = []
                    for _ in range(3):
                        probe = subprocess.run([args.scroll, database, "--previews", base], env=env, check=True,
                                               capture_output=True, text=True)
                        passes.append(json.loads(probe.stdout))
                    server.shutdown()
                    previewed = (count, {key: statistics.median(p[key] for p in passes) for key in passes[0]})
        finally:
            shutil.rmtree(home, ignore_errors=True)
    if scrolled:
        print("\nscrolling up 3,000 notes and back (medians of 3 passes; memory in MiB, times in ms)")
        print(f"{'notes':>7} {'frames':>6} {'p50':>5} {'p95':>5} {'max':>5} {'>50ms':>5} "
              f"{'loaded':>6} {'peak':>5} {'settled':>7} {'switch':>6} {'switch max frame':>16}")
        for count, p in scrolled:
            print(f"{count:>7} {p['frames']:>6.0f} {p['p50_ms']:>5.1f} {p['p95_ms']:>5.1f} {p['max_ms']:>5.0f} "
                  f"{p['stalls_over_50ms']:>5.0f} {p['loaded_mib']:>6.0f} {p['peak_mib']:>5.0f} "
                  f"{p['settled_mib']:>7.0f} {p['switch_ms']:>6.0f} {p['switch_max_frame_ms']:>16.0f}")
    if everything:
        count, p = everything
        print(f"\nat {count} notes (one run; times in ms; targets in brackets)")
        rows = [
            ("Enter to the new bubble drawn", p["capture_ms"], p["capture_max_ms"], 16),
            ("edit to the bubble redrawn", p["edit_ms"], p["edit_max_ms"], 16),
            ("delete to the bubble gone", p["delete_ms"], p["delete_max_ms"], 16),
            (f"thread of {p['thread_replies']:.0f} replies open", p["thread_open_ms"], p["thread_open_ms"], 100),
            ("scroll bar to the top, oldest shown", p["jump_ms"], p["jump_max_frame_ms"], None),
        ]
        print(f"{'':<40} {'median':>7} {'max':>7} {'target':>7}")
        for name, median, worst, target in rows:
            print(f"{name:<40} {median:>7.1f} {worst:>7.1f} {'' if target is None else target:>7}")
        print(f"scrolling from the oldest: p95 {p['oldest_p95_ms']:.1f} (16.7), max {p['oldest_max_ms']:.0f} (50), "
              f"frames over 50 ms {p['oldest_over_50ms']:.0f}")
        print(f"scrolling the thread: p95 {p['thread_p95_ms']:.1f} (16.7), max {p['thread_max_ms']:.0f} (50)")
        print(f"search index built in {p['index_build_s']:.1f} s")
        print(f"{'search, after the last key':<40} {'first':>7} {'full':>7} {'hits':>8}   targets: first 50, full 200")
        for name in ("common", "phrase", "accented", "none"):
            print(f"  {name:<38} {p[f'search_{name}_first_ms']:>7.1f} {p[f'search_{name}_full_ms']:>7.1f} "
                  f"{p[f'search_{name}_hits']:>8.0f}")
    if previewed:
        count, p = previewed
        print(f"\nthe same with a link in every note and previews on, {count} notes (medians of 3 passes)")
        print(f"{'frames':>6} {'p50':>5} {'p95':>5} {'max':>5} {'>50ms':>5} {'peak':>5} {'rows shown':>10} {'pages read':>10}")
        print(f"{p['frames']:>6.0f} {p['p50_ms']:>5.1f} {p['p95_ms']:>5.1f} {p['max_ms']:>5.0f} "
              f"{p['stalls_over_50ms']:>5.0f} {p['peak_mib']:>5.0f} {p['rows_shown']:>10.0f} {p['page_reads']:>10.0f}")
    if args.scroll:
        formatting_comparison(args.quillery, args.scroll, min(100000, max(int(x) for x in args.sizes.split(","))))


def formatting_comparison(quillery, probe, count):
    """The same scroll over plain notes and over notes of which 30 % are formatted (checklists, code, headings)."""
    print(f"\nformatting: the scroll over {count} notes, plain and with 30 % formatted (medians of 3 passes)")
    print(f"{'notes':<12} {'frames':>6} {'p50':>5} {'p95':>5} {'max':>5} {'loaded':>6} {'peak':>5} {'settled':>7}")
    for name, share in (("plain", 0.0), ("formatted", 0.3)):
        home = tempfile.mkdtemp(prefix="quillery-formatting-")
        try:
            env = profile(home)
            folder = os.path.join(home, "data", "Quillery")
            subprocess.run(["python3", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_store.py"),
                            folder, str(count), "--photo-share", "0", "--formatted-share", str(share)], check=True)
            database = os.path.join(folder, "quillery.sqlite")
            complete_store(quillery, env, database)
            passes = []
            for _ in range(3):
                run_probe = subprocess.run([probe, database], env=env, check=True, capture_output=True, text=True)
                passes.append(json.loads(run_probe.stdout))
            p = {key: statistics.median(q[key] for q in passes) for key in passes[0]}
            print(f"{name:<12} {p['frames']:>6.0f} {p['p50_ms']:>5.1f} {p['p95_ms']:>5.1f} {p['max_ms']:>5.0f} "
                  f"{p['loaded_mib']:>6.0f} {p['peak_mib']:>5.0f} {p['settled_mib']:>7.0f}", flush=True)
        finally:
            shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
