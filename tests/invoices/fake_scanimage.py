#!/usr/bin/python3
"""A scanner for the tests, answering the command line of SANE's scanimage.

  --format=jpeg --output-file=PATH      writes one page to PATH
  --format=tiff --batch=PATTERN --batch-start=N
                                        writes FAKE_SCAN_PAGES pages (2 unless
                                        set) as grey TIFF images, named by the
                                        printf pattern from N on

FAKE_SCAN_FAIL set: writes nothing, says why on stderr and exits with 1, as
scanimage does without a scanner. FAKE_SCAN_ARGS set: the arguments are
written to that file, one a line.
"""
import os
import struct
import sys


def tiff(width, height, shade):
    """An uncompressed 8-bit grey TIFF of one strip, 100 dpi."""
    pixels = bytes([shade]) * (width * height)
    entries = [
        (256, 3, 1, width),   # ImageWidth
        (257, 3, 1, height),  # ImageLength
        (258, 3, 1, 8),       # BitsPerSample
        (259, 3, 1, 1),       # Compression: none
        (262, 3, 1, 1),       # PhotometricInterpretation: black is zero
        (273, 4, 1, 0),       # StripOffsets, filled below
        (277, 3, 1, 1),       # SamplesPerPixel
        (278, 3, 1, height),  # RowsPerStrip
        (279, 4, 1, len(pixels)),  # StripByteCounts
        (282, 5, 1, 0),       # XResolution, rational below
        (283, 5, 1, 0),       # YResolution
        (296, 3, 1, 2),       # ResolutionUnit: inch
    ]
    ifd_at = 8
    ifd_size = 2 + 12 * len(entries) + 4
    rational_at = ifd_at + ifd_size
    pixels_at = rational_at + 8
    out = bytearray(b"II*\x00" + struct.pack("<I", ifd_at))
    out += struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if tag == 273:
            value = pixels_at
        if kind == 5:
            out += struct.pack("<HHII", tag, kind, count, rational_at)
        elif kind == 3:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0)
    out += struct.pack("<II", 100, 1)
    out += pixels
    return bytes(out)


def main(argv):
    if os.environ.get("FAKE_SCAN_ARGS"):
        with open(os.environ["FAKE_SCAN_ARGS"], "w", encoding="utf-8") as f:
            f.write("\n".join(argv) + "\n")
    if os.environ.get("FAKE_SCAN_FAIL"):
        sys.stderr.write("scanimage: no SANE devices found\n")
        return 1
    opts = {}
    for a in argv:
        if a.startswith("--") and "=" in a:
            k, v = a[2:].split("=", 1)
            opts[k] = v
    if "output-file" in opts:
        with open(opts["output-file"], "wb") as f:
            f.write(b"\xff\xd8\xff\xe0 one scanned page \xff\xd9")
        return 0
    if "batch" in opts:
        start = int(opts.get("batch-start", "1"))
        pages = int(os.environ.get("FAKE_SCAN_PAGES", "2"))
        for i in range(pages):
            with open(opts["batch"] % (start + i), "wb") as f:
                f.write(tiff(40, 30, 60 + 40 * i))
        return 0
    sys.stderr.write("scanimage: no output given\n")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
