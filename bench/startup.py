#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up of the real program against the floor, side by side in turns.

For stores of 0, 10,000 and 100,000 notes (onboarding done), runs
`quillery --quit-after-first-frame` and the bare Qt Quick floor
(`startup_floor`) alternately, and prints for each the median wall time from
exec to exit (right after the first frame of the loaded page) and the median
peak resident memory, and the ratio of the two times.

The stores are made here, apart from the project's test fixtures: note
lengths of 10-600 characters, 10 % replies, 200 stacks, 5 % links and 1 %
photos (one real JPEG, shared).

With --scroll PROBE, it then runs `scroll_probe` on the same stores of
10,000 notes and more: the real notes page scrolled up over 3,000 notes and
back, with the frame intervals, the frames over 50 ms, the memory once loaded,
at the peak and settled after the pass, and switching to a stack and back.
On the largest store it scrolls once more with a link in every note and link
previews on, read from a web server on 127.0.0.1 started here, and counts the
pages read beside the rows that were shown.

usage: startup.py QUILLERY FLOOR [--rounds N] [--sizes 0,10000,100000] [--scroll PROBE]
"""
import json
import argparse
import os
import random
import shutil
import sqlite3
import statistics
import struct
import subprocess
import tempfile
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

WORDS = ("note idea plan paint fence garden basil tide chapter shelf light wall measure call "
         "buy seeds remember meeting draft letter travel train ticket book read write think "
         "coffee morning evening walk hills river bridge window desk lamp cable music song").split()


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


def text(rng, link_id=None):
    length = rng.randint(10, 600)
    words = []
    while sum(len(w) + 1 for w in words) < length:
        words.append(rng.choice(WORDS))
    body = " ".join(words)[:length].strip() or "note"
    if link_id is not None:
        body += f" https://example.org/articles/{link_id}"
    return body


def make_store(quillery, home, count, env):
    # The program makes its own empty store, then the notes are added to it.
    run([quillery, "--quit-after-first-frame"], env)
    database = os.path.join(home, "data", "Quillery", "quillery.sqlite")
    photo = os.path.join(home, "data", "Quillery", "attachments", "images", "bench_photo.jpg")
    os.makedirs(os.path.dirname(photo), exist_ok=True)
    subprocess.run(["convert", "-size", "1600x1200", "gradient:#ffb36b-#5b3a6b", photo], check=True)
    rng = random.Random(count)
    connection = sqlite3.connect(database)
    with connection:
        connection.execute("DELETE FROM notes")
        connection.execute("DELETE FROM stacks")
        now = int(time.time())
        connection.executemany("INSERT INTO stacks (name, created_at) VALUES (?, ?)",
                               [(f"Stack {i + 1}", now - 90_000_000 + i) for i in range(200)])
        stack_ids = [row[0] for row in connection.execute("SELECT id FROM stacks")]
        roots = []
        for i in range(count):
            created = now - (count - i) * 600
            attachment_type = attachment_path = None
            reply_to = None
            roll = rng.random()
            if roots and roll < 0.10:
                reply_to = rng.choice(roots[-500:])
            content = text(rng, i if rng.random() < 0.05 else None)
            if rng.random() < 0.01:
                attachment_type, attachment_path = "image", photo
            stack = rng.choice(stack_ids) if reply_to is None and rng.random() < 0.6 else None
            cursor = connection.execute(
                "INSERT INTO notes (content, created_at, attachment_type, attachment_path, stack_id, reply_to_id) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                (content, created, attachment_type, attachment_path, stack, reply_to))
            if reply_to is None:
                roots.append(cursor.lastrowid)
    connection.close()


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
    parser.add_argument("--sizes", default="0,10000,100000")
    parser.add_argument("--scroll", metavar="PROBE", help="scroll_probe, run on the stores of 10,000 notes or more")
    args = parser.parse_args()
    scrolled = []
    previewed = None

    print(f"{'notes':>7} {'quillery s':>11} {'floor s':>8} {'ratio':>6} {'quillery MiB':>13} {'floor MiB':>10}")
    for count in (int(s) for s in args.sizes.split(",")):
        home = tempfile.mkdtemp(prefix="quillery-startup-")
        try:
            os.makedirs(os.path.join(home, "config", "Quillery"))
            with open(os.path.join(home, "config", "Quillery", "Quillery.conf"), "w") as conf:
                conf.write("[General]\nexperience.onboarding.completed=true\n")
            env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"),
                       XDG_DATA_HOME=os.path.join(home, "data"), XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_RUNTIME_DIR=home)
            make_store(args.quillery, home, count, env)
            # One unmeasured run each fills the file cache.
            run([args.quillery, "--quit-after-first-frame"], env)
            run([args.floor, "--quit-after-first-frame"], env)
            ours, floor = [], []
            for _ in range(args.rounds):
                ours.append(run([args.quillery, "--quit-after-first-frame"], env))
                floor.append(run([args.floor, "--quit-after-first-frame"], env))
            our_time = statistics.median(t for t, _ in ours)
            floor_time = statistics.median(t for t, _ in floor)
            our_memory = statistics.median(m for _, m in ours) / 1024
            floor_memory = statistics.median(m for _, m in floor) / 1024
            print(f"{count:>7} {our_time:>11.3f} {floor_time:>8.3f} {our_time / floor_time:>6.2f} "
                  f"{our_memory:>13.0f} {floor_memory:>10.0f}", flush=True)
            if args.scroll and count >= 10000:
                database = os.path.join(home, "data", "Quillery", "quillery.sqlite")
                passes = []
                for _ in range(3):
                    probe = subprocess.run([args.scroll, database], env=env, check=True, capture_output=True, text=True)
                    passes.append(json.loads(probe.stdout))
                scrolled.append((count, {key: statistics.median(p[key] for p in passes) for key in passes[0]}))
                if count == max(int(s) for s in args.sizes.split(",")):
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
    if previewed:
        count, p = previewed
        print(f"\nthe same with a link in every note and previews on, {count} notes (medians of 3 passes)")
        print(f"{'frames':>6} {'p50':>5} {'p95':>5} {'max':>5} {'>50ms':>5} {'peak':>5} {'rows shown':>10} {'pages read':>10}")
        print(f"{p['frames']:>6.0f} {p['p50_ms']:>5.1f} {p['p95_ms']:>5.1f} {p['max_ms']:>5.0f} "
              f"{p['stalls_over_50ms']:>5.0f} {p['peak_mib']:>5.0f} {p['rows_shown']:>10.0f} {p['page_reads']:>10.0f}")


if __name__ == "__main__":
    main()
