#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a notes store for the benchmarks, apart from the program and its tests.

Notes of 10-600 characters over five years, 10 % of them replies, 200 stacks,
5 % with a link and 1 % with a phone photo: a few JPEGs of up to 12
megapixels (some stored sideways, with their EXIF orientation), shared by the
notes that show them. The schema is the program's own, written here from its
definition (version 4), so the store is what another program following the
schema would write.

usage: make_store.py DATA_FOLDER COUNT [--seed N] [--thread REPLIES] [--stack-share FRACTION]
                     [--photo-share FRACTION] [--distinct-photos] [--formatted-share FRACTION]

DATA_FOLDER gets quillery.sqlite and attachments/images/. --thread adds one
note with that many replies (the newest thread); --stack-share puts that share
of the notes into the first stack. --photo-share sets the share of notes with a
photo; --distinct-photos gives each of them a file of its own (hard links to
the few pictures), as a camera roll has, so no two notes share a decoded image.
--formatted-share makes that share of the notes formatted: checklists, code
blocks, headings over lists and quotes.
"""
import argparse
import os
import random
import sqlite3
import struct
import subprocess
import time

WORDS = ("note idea plan paint fence garden basil tide chapter shelf light wall measure call buy seeds remember "
         "meeting draft letter travel train ticket book read write think coffee morning evening walk hills river "
         "bridge window desk lamp cable music song café straße naïve Ærø Ωmega ελληνικά 日本語 emoji 😀 🎉 "
         "Mañana École ÉTÉ İstanbul ﬁsh").split()

SCHEMA = """
CREATE TABLE IF NOT EXISTS "stacks" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL,
  "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));
CREATE TABLE IF NOT EXISTS "notes" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "content" TEXT NOT NULL,
  "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)),
  "attachment_type" TEXT NULL, "attachment_path" TEXT NULL, "attachment_duration_ms" INTEGER NULL,
  "stack_id" INTEGER NULL REFERENCES stacks (id) ON DELETE SET NULL,
  "reply_to_id" INTEGER NULL REFERENCES notes (id) ON DELETE CASCADE);
PRAGMA user_version = 4;
"""

# (width, height, EXIF orientation): landscape and portrait phone photos,
# two of them stored sideways as phones store portrait shots.
PHOTOS = [(4000, 3000, 1), (4032, 3024, 6), (3024, 4032, 1), (4000, 3000, 8), (2048, 1536, 1), (3264, 2448, 3)]


def exif_orientation(orientation):
    """An APP1 segment with a little-endian TIFF header and one Orientation tag."""
    tiff = b"II*\x00" + struct.pack("<I", 8) + struct.pack("<H", 1)
    tiff += struct.pack("<HHII", 0x0112, 3, 1, orientation) + struct.pack("<I", 0)
    body = b"Exif\x00\x00" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body


def make_photos(folder):
    os.makedirs(folder, exist_ok=True)
    paths = []
    for i, (width, height, orientation) in enumerate(PHOTOS):
        path = os.path.join(folder, f"img_bench_{i}.jpg")
        if not os.path.exists(path):
            plain = path + ".plain.jpg"
            # Noise over a gradient compresses like a photo, not like a flat picture.
            subprocess.run(["convert", "-size", f"{width}x{height}", "gradient:#ffb36b-#5b3a6b",
                            "(", "-size", f"{width}x{height}", "xc:", "+noise", "Random", "-blur", "0x2", ")",
                            "-compose", "overlay", "-composite", "-quality", "88", plain], check=True)
            with open(plain, "rb") as source:
                data = source.read()
            os.remove(plain)
            with open(path, "wb") as out:
                # Right after the SOI marker, where readers look for it.
                out.write(data[:2] + exif_orientation(orientation) + data[2:])
        paths.append(path)
    return paths


def text(rng, link_id=None):
    length = rng.randint(10, 600)
    words = []
    while sum(len(w) + 1 for w in words) < length:
        words.append(rng.choice(WORDS))
    body = " ".join(words)[:length].strip() or "note"
    if link_id is not None:
        body += f" https://example.org/articles/{link_id}"
    return body


def formatted(rng, body):
    """The note as people format theirs: a checklist, a code block, or a heading over a list and a quote."""
    w = lambda: rng.choice(WORDS)
    kind = rng.randrange(3)
    if kind == 0:
        items = "\n".join(f"- [{rng.choice(' x')}] {w()} {w()}" for _ in range(rng.randint(2, 6)))
        return f"**{w()}** {body}\n{items}"
    if kind == 1:
        return f"{body}\n```\nfor f in *.jpg; do convert \"$f\" -resize 50% \"small-$f\"; done\n```"
    return f"# {w()}\n1. {w()}\n2. _{w()}_\n> {body}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("count", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--thread", type=int, default=0)
    parser.add_argument("--stack-share", type=float, default=0.0)
    parser.add_argument("--photo-share", type=float, default=0.01)
    parser.add_argument("--distinct-photos", action="store_true")
    parser.add_argument("--formatted-share", type=float, default=0.0)
    args = parser.parse_args()

    os.makedirs(args.folder, exist_ok=True)
    database = os.path.join(args.folder, "quillery.sqlite")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(database + suffix):
            os.remove(database + suffix)
    photos = make_photos(os.path.join(args.folder, "attachments", "images"))
    rng = random.Random(args.seed)
    connection = sqlite3.connect(database)
    connection.executescript(SCHEMA)
    now = int(time.time())
    span = 5 * 365 * 24 * 3600
    with connection:
        connection.executemany("INSERT INTO stacks (name, created_at) VALUES (?, ?)",
                               [(f"Stack {i + 1}", now - span - 1000 + i) for i in range(200)])
        stack_ids = [row[0] for row in connection.execute("SELECT id FROM stacks ORDER BY id")]
        roots = []
        batch = []
        next_id = 1
        for i in range(args.count):
            created = now - span + (i * span) // max(1, args.count)
            attachment_type = attachment_path = None
            reply_to = None
            if roots and rng.random() < 0.10:
                reply_to = rng.choice(roots[-500:])
            content = text(rng, i if rng.random() < 0.05 else None)
            if rng.random() < args.formatted_share:
                content = formatted(rng, content)
            if rng.random() < args.photo_share:
                attachment_type, attachment_path = "image", rng.choice(photos)
                if args.distinct_photos:
                    own = os.path.join(os.path.dirname(attachment_path), f"img_{next_id}.jpg")
                    if not os.path.exists(own):
                        os.link(attachment_path, own)
                    attachment_path = own
            stack = None
            if reply_to is None:
                if args.stack_share and rng.random() < args.stack_share:
                    stack = stack_ids[0]
                elif rng.random() < 0.6:
                    stack = rng.choice(stack_ids[1:])
            batch.append((next_id, content, created, attachment_type, attachment_path, stack, reply_to))
            if reply_to is None:
                roots.append(next_id)
            next_id += 1
            if len(batch) >= 20000:
                connection.executemany(
                    "INSERT INTO notes (id, content, created_at, attachment_type, attachment_path, stack_id, "
                    "reply_to_id) VALUES (?, ?, ?, ?, ?, ?, ?)", batch)
                batch = []
        if args.thread:
            root = next_id
            batch.append((root, "A note with a long thread of replies", now - 7200, None, None, None, None))
            next_id += 1
            for r in range(args.thread):
                batch.append((next_id, text(rng), now - 7000 + r // 4, None, None, None, root))
                next_id += 1
        if batch:
            connection.executemany(
                "INSERT INTO notes (id, content, created_at, attachment_type, attachment_path, stack_id, reply_to_id) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)", batch)
    connection.close()


if __name__ == "__main__":
    main()
