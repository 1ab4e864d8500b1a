#!/usr/bin/env python3
"""Reads an extended M3U playlist the way other players do and prints its
entries as JSON: [[seconds, title, path], ...]. Exits non-zero when the file
is not a well-formed extended M3U of information lines and paths."""
import json
import sys

data = open(sys.argv[1], "rb").read()
text = data.decode("utf-8")  # strict: a stray byte is an error
if not text.endswith("\r\n"):
    sys.exit("the last line has no CR LF")
lines = text[:-2].split("\r\n")
if lines[0] != "#EXTM3U":
    sys.exit("no #EXTM3U header")
body = lines[1:]
if len(body) % 2:
    sys.exit("an information line without its path")
entries = []
for info, path in zip(body[0::2], body[1::2]):
    if not info.startswith("#EXTINF:") or path.startswith("#"):
        sys.exit("bad entry: %r %r" % (info, path))
    seconds, _, title = info[len("#EXTINF:"):].partition(",")
    entries.append([int(seconds), title, path])
json.dump(entries, sys.stdout, ensure_ascii=False)
