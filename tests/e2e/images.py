"""Pictures as the tests hold them: RGB pixels read from and written to PNG
files, a PNG of one colour made cheaply at any size, the size a PNG file
says it is, and the picture of where two pictures differ."""

import struct
import zlib

from checks import check


class Image:
    """An RGB picture: width, height and 3 bytes per pixel, row by row."""

    def __init__(self, width, height, rgb, alpha=None):
        self.width, self.height, self.rgb = width, height, bytes(rgb)
        check(len(self.rgb) == width * height * 3, "image data does not match its size")
        # One byte a pixel when the picture came from an RGBA PNG, else None.
        self.alpha = alpha

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def count(self, colour, x1, y1, x2, y2):
        """Pixels of exactly colour in the columns x1..x2-1 and rows y1..y2-1."""
        return sum(1 for y in range(y1, y2) for x in range(x1, x2) if self.pixel(x, y) == colour)

    def crop(self, x, y, width, height):
        """The width x height pixels from (x, y), a picture of their own."""
        rows = (self.rgb[((y + r) * self.width + x) * 3:((y + r) * self.width + x + width) * 3] for r in range(height))
        return Image(width, height, b"".join(rows))

    def uniform(self, colour):
        return self.rgb == bytes(colour) * (self.width * self.height)

    def save(self, path):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n"
                    + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    @staticmethod
    def load(path):
        """Reads an 8-bit RGB or RGBA PNG without interlacing (alpha is kept apart)."""
        with open(path, "rb") as f:
            data = f.read()
        check(data[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path)
        pos, idat, width = 8, b"", None
        while pos < len(data):
            (length,), kind = struct.unpack(">I", data[pos:pos + 4]), data[pos + 4:pos + 8]
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
                check(depth == 8 and ctype in (2, 6) and interlace == 0,
                      "%s: only 8-bit RGB/RGBA PNGs without interlacing are read" % path)
                bpp = 3 if ctype == 2 else 4
            elif kind == b"IDAT":
                idat += body
        check(width is not None, "%s has no IHDR" % path)
        raw, stride = zlib.decompress(idat), width * bpp
        rows, alpha, prev = [], [], bytearray(stride)
        for y in range(height):
            ftype, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                if ftype == 1:
                    line[i] = (line[i] + a) & 255
                elif ftype == 2:
                    line[i] = (line[i] + b) & 255
                elif ftype == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif ftype == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(bytes(line) if bpp == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
            alpha.append(bytes(line[3::4]))
            prev = line
        return Image(width, height, b"".join(rows), b"".join(alpha) if bpp == 4 else None)


def png(width, height, colour):
    """An RGB PNG of one colour, compressed row by row so that a huge one is
    cheap to make: the same row goes into the stream height times."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    packer = zlib.compressobj(6)
    row = b"\0" + bytes(colour) * width
    idat = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", idat) + chunk(b"IEND", b""))


def diff_image(expected, actual):
    """Differing pixels in magenta over a dim grey copy of the expected picture."""
    out = bytearray()
    for i in range(0, len(expected.rgb), 3):
        if expected.rgb[i:i + 3] == actual.rgb[i:i + 3]:
            out += bytes([sum(expected.rgb[i:i + 3]) // 12] * 3)
        else:
            out += b"\xff\x00\xff"
    return Image(expected.width, expected.height, out)



def png_size(path):
    """(width, height) of a PNG file, from its header alone."""
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", "%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])
