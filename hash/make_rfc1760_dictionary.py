#!/usr/bin/env python3
"""Builds the "RFC1760" dictionary resource from rfc1760_words.txt (the 2048 words of RFC 1760, in order).

Layout: CRC-32 of the word area (little-endian), word count, word length, the words upper case in
zero-filled 4-byte fields, then 45 bytes that nothing reads.
Usage: make_rfc1760_dictionary.py WORDS OUT
"""
import struct
import sys
import zlib

words = [w.strip().upper() for w in open(sys.argv[1], encoding="ascii") if w.strip()]
assert len(words) == 2048 and len(set(words)) == 2048 and all(1 <= len(w) <= 4 for w in words)
area = b"".join(w.encode("ascii").ljust(4, b"\0") for w in words)
blob = struct.pack("<III", zlib.crc32(area), len(words), 4) + area + b"\0" * 45
assert len(blob) == 8249
open(sys.argv[2], "wb").write(blob)
