#!/usr/bin/env python3
# One line of 1 to 100 printable ASCII characters, ended by a line feed.
import sys

data = sys.stdin.buffer.read()
line = data[:-1]
ok = data.endswith(b"\n") and 1 <= len(line) <= 100 and all(0x20 <= c < 0x7F for c in line)
sys.exit(42 if ok else 43)
