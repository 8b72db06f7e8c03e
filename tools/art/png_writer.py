"""The PNG writer of the asset set's picture scripts (standard library only).

A picture is a function of the point, the pixel (i, j) covering the square
from (i, j) to (i + 1, j + 1). Each pixel of the file averages SAMPLES x
SAMPLES points spread over its square, so that curved and slanted edges come
out anti-aliased while a bound on whole pixels ("i <= x < j") stays sharp;
points are kept inside the picture so that a shape reaching its border stays
opaque there (pictures are stretched and tiled edge to edge).
"""
import struct
import zlib

# Points per pixel along each axis.
SAMPLES = 4
_OFFSETS = [step / SAMPLES for step in range(SAMPLES)]


def _points(start, size, scale):
    return [min(max((start + offset) / scale, 0), size - 1) for offset in _OFFSETS]


def _average(pixel, xs, ys):
    # Colours are averaged weighted by their alpha, so that a shape's edge over
    # a clear ground keeps the shape's colour instead of darkening.
    red = green = blue = alpha = 0
    for y in ys:
        for x in xs:
            r, g, b, a = pixel(x, y)
            red += r * a
            green += g * a
            blue += b * a
            alpha += a
    if alpha == 0:
        return (0, 0, 0, 0)
    return (int(round(red / alpha)), int(round(green / alpha)), int(round(blue / alpha)),
            int(round(alpha / (SAMPLES * SAMPLES))))


def write_png(path, width, height, pixel, scale=1):
    """pixel(x, y) -> (r, g, b, a) at any point of the width x height picture,
    written at scale times that size (a picture shown larger than its box);
    rows are filtered with type 0."""
    columns = [_points(x, width, scale) for x in range(width * scale)]
    rows = bytearray()
    for y in range(height * scale):
        rows.append(0)
        ys = _points(y, height, scale)
        for xs in columns:
            rows.extend(bytes(_average(pixel, xs, ys)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width * scale, height * scale, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))
