#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a small notes store of everyday notes for the screenshots.

usage: sample_notes.py DATA_FOLDER
"""
import os
import sqlite3
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import make_store  # noqa: E402  (the program's schema)

NOTES = [
    # (minutes ago, stack, text, reply to index)
    (2900, "Home", "Paint the fence before the weekend", None),
    (2890, None, "White or sage green? 🎨", 0),
    (1500, "Books", "Finish chapter 4 of The Left Hand of Darkness", None),
    (1400, None, "Ideas for the garden: basil, thyme and a small lemon tree 🍋", None),
    (600, "Trips", "Train to Lisbon leaves at 8:40 — platform 3", None),
    (240, "Home", "Call the plumber about the kitchen tap", None),
    (60, None, "Coffee with Sam on Friday ☕", None),
    (12, "Books", "Borrow \"Piranesi\" from the library", None),
]


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "attachments"), exist_ok=True)
    database = os.path.join(folder, "quillery.sqlite")
    if os.path.exists(database):
        os.remove(database)
    connection = sqlite3.connect(database)
    connection.executescript(make_store.SCHEMA)
    now = int(time.time())
    with connection:
        stacks = {}
        for name in ("Home", "Books", "Trips"):
            stacks[name] = connection.execute(
                "INSERT INTO stacks (name, created_at) VALUES (?, ?)", (name, now - 4000 * 60)).lastrowid
        ids = []
        for minutes, stack, text, reply in NOTES:
            row = connection.execute(
                "INSERT INTO notes (content, created_at, stack_id, reply_to_id) VALUES (?, ?, ?, ?)",
                (text, now - minutes * 60, stacks.get(stack), ids[reply] if reply is not None else None))
            ids.append(row.lastrowid)
    connection.close()


if __name__ == "__main__":
    main()
