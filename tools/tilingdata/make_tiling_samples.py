#!/usr/bin/env python3
"""Writes the sample tiling files of tests/data/tiling/ in the variant binary
form: each value is the header 01 01, its type as a little-endian int32 and
its payload (int32 4 bytes; vector: count then values; map: count then, per
entry, the key's length and bytes and the value)."""

import os
import struct
import sys

INT32, STRING, VECTOR, MAP = 4, 11, 12, 13


def value(v):
    if isinstance(v, int):
        return b"\x01\x01" + struct.pack("<ii", INT32, v)
    if isinstance(v, str):
        data = v.encode()
        return b"\x01\x01" + struct.pack("<iI", STRING, len(data)) + data
    if isinstance(v, list):
        return b"\x01\x01" + struct.pack("<iI", VECTOR, len(v)) + b"".join(value(e) for e in v)
    if isinstance(v, dict):
        out = b"\x01\x01" + struct.pack("<iI", MAP, len(v))
        for key in sorted(v):
            data = key.encode()
            out += struct.pack("<I", len(data)) + data + value(v[key])
        return out
    raise TypeError(v)


def grid(key, target, size, x_spacing, y_spacing, sizing, windows=None, drop=()):
    record = {"key": key, "targetWindowSize": target, "gridSize": size, "xSpacing": x_spacing,
              "ySpacing": y_spacing, "sizingType": sizing}
    if windows is not None:
        record["windows"] = windows
    for name in drop:
        del record[name]
    return record


PRIMARY = [0, 0, 0, 1920, 1040, 0]
SECOND_MODE_1 = [1, 1920, 0, 1280, 1024, 1]


def samples():
    first = grid(PRIMARY, [1000, 600], [2, 1], 920, 32, 1, [[0, 0, 0, 0], [940, 10, 990, 590]])
    second = grid(SECOND_MODE_1, [800, 500], [1, 1], 32, 32, 2)
    third = grid([0, 0, 0, 1920, 1040, 1], [604, 340], [3, 2], 604, 340, 2)
    yield "good.dat", value({"gridsV2": [first, second]})
    yield "malformed_second.dat", value({"gridsV2": [first, grid(SECOND_MODE_1, [800, 500], [1, 1], 32, 32, 2,
                                                                 drop=("sizingType",)), third]})
    yield "key_5.dat", value({"gridsV2": [grid([1, 1920, 0, 1280, 1024], [800, 500], [1, 1], 32, 32, 2)]})
    yield "key_7.dat", value({"gridsV2": [grid([1, 1920, 0, 1280, 1024, 1, 9], [800, 500], [1, 1], 32, 32, 2)]})
    yield "zero_columns.dat", value({"gridsV2": [grid(PRIMARY, [1000, 600], [0, 2], 920, 32, 1), second]})
    yield "truncated.dat", value({"gridsV2": [first, second]})[:150]
    cells = [[i * 10, i * 10, 0, 0] for i in range(5)]
    far = grid([0, 1 << 21, 0, 1920, 1040, 1], [1000, 600], [2, 1], 920, 32, 1)
    yield "oversized.dat", value({"gridsV2": [grid(PRIMARY, [1000, 600], [2, 1], 920, 32, 1, cells), far, second]})


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "tests",
                                                                  "data", "tiling")
    os.makedirs(folder, exist_ok=True)
    for name, data in samples():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
