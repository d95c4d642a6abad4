"""Broken assets: every way reloj.jpg or setam.ttf can be wrong, each made in
a temporary folder at test time, with what the clock must do about it: fail
with exit code 2 and its error line (where it has one), or take the file and
run as usual. No case may crash it, nor end it with anything else."""

import contextlib
import os
import resource
import signal
import struct
import sys

from cases import case, main
from checks import Failure, check, info
from clockface import check_clock
from images import png
from processes import sanitizer_runtime
from session import Session

DEPTH_LINE = "Profundidad bit=32  byte=4\n"
PICTURE_ERROR = DEPTH_LINE + "Error al cargar reloj.jpg\n"
FONT_ERROR = DEPTH_LINE + "Error cargando Font\n"

# Running cases freeze the time, so that their first frame is known whole.
PINNED = "2026-12-22 10:09:30"
PINNED_HMS = (10, 9, 30)

# Pixels of the picture that nothing is drawn over: left of the EXIT button,
# below the date, and right of the hands in the corners.
BACKGROUND_PIXELS = ((5, 175), (60, 120), (470, 5), (470, 175))
# The rows that a cut-off picture lacks.
BOTTOM_PIXELS = ((5, 175), (60, 120), (470, 175))


def real(ctx, name):
    with open(os.path.join(ctx.assets, name), "rb") as f:
        return f.read()


def write(path, data):
    if os.path.lexists(path):
        os.remove(path)
    with open(path, "wb") as f:
        f.write(data)


def replace_with_directory(path):
    os.remove(path)
    os.mkdir(path)
    # Not an empty one: a directory that could pass for a bundle is no picture either.
    write(os.path.join(path, "reloj.jpg"), b"")


def replace_with(path, make):
    os.remove(path)
    make(path)


def zeros(path):
    os.symlink("/dev/zero", path)


def cut_in_outlines(ctx, path):
    """The font cut 1000 bytes into its glyph outlines (the glyf table): the
    tables that opening reads are whole, nearly every glyph is past the end."""
    data = real(ctx, "setam.ttf")
    tables = struct.unpack(">H", data[4:6])[0]
    for i in range(tables):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if tag == b"glyf":
            write(path, data[:offset + 1000])
            return
    raise Failure("the tree's setam.ttf has no glyf table")


GREY = (128, 128, 128)
PNG_COLOUR = (90, 60, 160)
TIME_COLOUR, DATE_COLOUR = (255, 7, 7), (0, 0, 200)
READOUTS = (0, 0, 285, 100)  # left of the hands, above the button


def shows(pixels, colour):
    """The picture shows colour at every one of pixels."""
    def look(img):
        return ["%s at (%d, %d)" % (img.pixel(x, y), x, y) for x, y in pixels if img.pixel(x, y) != colour]
    look.what = "the picture's colour %s at %s" % (colour, list(pixels))
    return look


def no_text(img):
    """Neither readout left a pixel of its colour."""
    return ["%d pixels of %s" % (n, colour) for colour in (TIME_COLOUR, DATE_COLOUR)
            for n in [img.count(colour, *READOUTS)] if n]


no_text.what = "no readout pixel in %s" % (READOUTS,)


def fails(stdout, code=2, launch=None):
    return ("fails", stdout, code, launch)


# Room for the 10000 x 10000 picture as loaded (300 MB, 24 bits) and not for
# its copy in the display format (400 MB more): in address space for a plain
# build, beyond what the clock maps with its own assets (a few hundred MB for
# classic SDL, gigabytes for SDL2's OpenGL threads), as the largest allocation
# for an ASan one, whose shadow memory takes terabytes of address space.
ROOM_MB, LARGEST_ALLOCATION_MB = 400, 350


@contextlib.contextmanager
def address_space(megabytes):
    """Programs started inside get at most megabytes of address space."""
    soft, hard = resource.getrlimit(resource.RLIMIT_AS)
    resource.setrlimit(resource.RLIMIT_AS, (megabytes << 20, hard))
    try:
        yield
    finally:
        resource.setrlimit(resource.RLIMIT_AS, (soft, hard))


def launch_short_of_memory(s, ctx, folder):
    if sanitizer_runtime(ctx.clock):
        options = [o for o in [os.environ.get("ASAN_OPTIONS")] if o]
        options += ["allocator_may_return_null=1", "max_allocation_size_mb=%d" % LARGEST_ALLOCATION_MB]
        return s.launch(cwd=folder, env={"ASAN_OPTIONS": ":".join(options)})
    with address_space(peak_address_space(s) + ROOM_MB):
        return s.launch(cwd=folder)


def peak_address_space(s):
    """VmPeak of the clock showing its first frame with the tree's assets, in MiB."""
    clock = s.launch()
    clock.wait_frame()
    with open("/proc/%d/status" % clock.proc.pid) as f:
        peak = next(int(line.split()[1]) for line in f if line.startswith("VmPeak:")) // 1024
    clock.kill()
    return peak


def runs(*looks):
    return ("runs", DEPTH_LINE, 0) + looks


CASES = [
    # (name, file, how the bad file is made from the path of the good one, outcome)
    ("reloj.jpg missing", "reloj.jpg", lambda ctx, p: os.remove(p), fails(PICTURE_ERROR)),
    ("reloj.jpg empty (0 bytes)", "reloj.jpg", lambda ctx, p: write(p, b""), fails(PICTURE_ERROR)),
    # libjpeg ends a cut-off stream with a made-up end marker and SDL_image keeps
    # what was decoded: the clock runs on the top rows, mid-grey below them.
    ("reloj.jpg truncated to its first 1000 bytes", "reloj.jpg",
     lambda ctx, p: write(p, real(ctx, "reloj.jpg")[:1000]), runs(shows(BOTTOM_PIXELS, GREY))),
    ("reloj.jpg a text file", "reloj.jpg",
     lambda ctx, p: write(p, b"this is not a picture, only some text\n" * 40), fails(PICTURE_ERROR)),
    ("reloj.jpg a directory", "reloj.jpg", lambda ctx, p: replace_with_directory(p), fails(PICTURE_ERROR)),
    # 300 MB as loaded, 400 MB in the display format: the blit clips it to the window.
    ("reloj.jpg a 10000x10000 picture", "reloj.jpg",
     lambda ctx, p: write(p, png(10000, 10000, GREY)), runs(shows(BACKGROUND_PIXELS, GREY))),
    # IMG_Load takes it; SDL_DisplayFormat has no memory for its copy and
    # load_image gives up without a word.
    ("reloj.jpg a 10000x10000 picture, memory for loading it and not for converting it", "reloj.jpg",
     lambda ctx, p: write(p, png(10000, 10000, GREY)), fails(DEPTH_LINE, launch=launch_short_of_memory)),
    # SDL_image tells the format by the content, not by the name.
    ("reloj.jpg a PNG", "reloj.jpg",
     lambda ctx, p: write(p, png(480, 180, PNG_COLOUR)), runs(shows(BACKGROUND_PIXELS, PNG_COLOUR))),
    # Not regular files, refused as a missing one is: a named pipe would hold
    # the start until a writer came, a device's zeros never end.
    ("reloj.jpg a named pipe", "reloj.jpg", lambda ctx, p: replace_with(p, os.mkfifo), fails(PICTURE_ERROR)),
    ("reloj.jpg a device", "reloj.jpg", lambda ctx, p: replace_with(p, zeros), fails(PICTURE_ERROR)),
    ("setam.ttf a named pipe", "setam.ttf", lambda ctx, p: replace_with(p, os.mkfifo), fails(FONT_ERROR)),
    ("setam.ttf a directory", "setam.ttf", lambda ctx, p: replace_with(p, os.mkdir), fails(FONT_ERROR)),
    ("setam.ttf a device", "setam.ttf", lambda ctx, p: replace_with(p, zeros), fails(FONT_ERROR)),
    ("setam.ttf missing", "setam.ttf", lambda ctx, p: os.remove(p), fails(FONT_ERROR)),
    ("setam.ttf empty (0 bytes)", "setam.ttf", lambda ctx, p: write(p, b""), fails(FONT_ERROR)),
    # The table directory names tables past the end: FreeType will not open it.
    ("setam.ttf truncated to its first 1000 bytes", "setam.ttf",
     lambda ctx, p: write(p, real(ctx, "setam.ttf")[:1000]), fails(FONT_ERROR)),
    # It opens; no glyph renders, so every text is left out and the clock goes on.
    ("setam.ttf cut inside its glyph outlines", "setam.ttf", cut_in_outlines, runs(no_text)),
    ("setam.ttf a JPEG picture", "setam.ttf", lambda ctx, p: write(p, real(ctx, "reloj.jpg")), fails(FONT_ERROR)),
]


def how_it_ended(code):
    if code is not None and code < 0:
        return "it crashed on signal %s" % signal.Signals(-code).name
    return "exit code %s" % code


def memory(pid):
    """VmHWM and VmRSS of a running process, in MiB."""
    with open("/proc/%d/status" % pid) as f:
        fields = dict(line.split(":", 1) for line in f if ":" in line)
    return tuple(int(fields[k].split()[0]) / 1024 for k in ("VmHWM", "VmRSS"))


def run_case(ctx, name, filename, make, outcome):
    kind, expected_out, expected_code = outcome[:3]
    with Session(ctx) as s:
        folder = s.assets()
        make(ctx, os.path.join(folder, filename))
        if kind == "fails":
            launch = outcome[3]
            clock = launch(s, ctx, folder) if launch else s.launch(cwd=folder)
            code = clock.wait_exit(timeout=30)
        else:
            clock = s.launch(cwd=folder, faketime=PINNED)
            clock.wait_frame(timeout=30)
            img = clock.screenshot()
            check_clock(img, *PINNED_HMS, where="%s: " % name)
            for look in outcome[3:]:
                wrong = look(img)
                check(not wrong, "%s: expected %s, saw %s" % (name, look.what, ", ".join(wrong)))
            peak, resident = memory(clock.proc.pid)
            info("%s: peak %.0f MiB, resident %.0f MiB while running" % (name, peak, resident))
            clock.key("Escape")
            code = clock.wait_exit()
        check(code == expected_code, "%s: expected exit code %d, saw %s; stdout %r"
              % (name, expected_code, how_it_ended(code), clock.stdout()))
        check(clock.stdout() == expected_out, "%s: expected stdout %r, saw %r"
              % (name, expected_out, clock.stdout()))


def register(name, filename, make, outcome):
    kind, _, code = outcome[:3]
    said = "runs, Escape ends it with 0" if kind == "runs" else "exit %d" % code
    case("%s: %s" % (name, said))(lambda ctx: run_case(ctx, name, filename, make, outcome))


for entry in CASES:
    register(*entry)


if __name__ == "__main__":
    sys.exit(main(__doc__))
