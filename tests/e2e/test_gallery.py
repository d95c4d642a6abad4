"""The gallery program under real pointer and key input: its start-up lines,
the class name under each control, each control's answer to a left click as
the window shows it, typing into the text field, clicks that hit nothing, and
its ways out.

Text is never read back: a click's effect is seen as a region of the window
that changes, or that shows again the very pixels it showed before. Every
click is followed by a wait for the repaint it causes. A click that must
change nothing is watched for a while, then followed by one that must change
the picture, and the picture after both is compared with the picture after
the second alone: events are handled in order, so the first has been handled
by then, and any state it changed would show. (Only the field's text would
not: every handler writes it. The watch is what catches a stray write of it.)"""

import sys
import time

from cases import case, main
from checks import Failure, check, wait_until
from session import Session

SIZE = (480, 240)
DEPTH_LINE = "Profundidad bit=32  byte=4\n"
STATEMENTS = [
    'new Boton(360,196,100,24,(char*)"EXIT");',
    'new CBoton(170,120,100,24,(char*)"Conmutar");',
    'new Chequeo(20,124,(char*)"Marcar");',
    'new TextoE(320,120,(char*)"---");',
    'new TextoS(20,12,(char*)"Galeria");',
    'new SpinBox(20,60,50,24,0,100,1);',
    'new SpinBoxS(170,60,70,24);',
    'new SpinBoxD(320,60,70,24);',
]
STDOUT = DEPTH_LINE + "".join(line + "\n" for line in STATEMENTS)

GREY = {g: (g, g, g) for g in (0, 100, 150, 200, 230, 250)}
RED = (255, 0, 0)
BACKGROUND = (214, 220, 226)
LABEL_INK = (70, 80, 90)

# Regions are (x1, y1, x2, y2): columns x1..x2-1, rows y1..y2-1.
FIELD = (321, 121, 420, 144)        # inside the text field's frame (320,120)-(420,144)
TYPED = (321, 121, 480, 144)        # the field, and its text where it runs past the frame
CHECK_BOX = (20, 124, 37, 141)      # the box (20,124)-(36,140) with its outline
RED_SQUARE = (24, 128, 33, 136)     # bar (24,128)-(32,136): its row 136 is left to the outline
TOGGLE = (170, 120, 271, 145)       # the toggle button (170,120)-(270,144) with its outline
TOGGLE_FACE = (173, 123, 268, 142)  # inside the bevel, label included

CHECK_POINT = (28, 132)
CHECK_TEXT_POINT = (60, 132)        # on "Marcar", drawn from (40, 124)
TOGGLE_POINT = (220, 132)
FIELD_POINT = (370, 132)
TITLE_POINT = (30, 20)
EXIT_POINT = (410, 208)


def value_region(x, y, x2, y2):
    """A spin box's value: inside its frame, right of the arrow column's divider."""
    return (x + 19, y + 1, x2, y2)


# Each class name, small, 4 pixels under its control: (class, region it is drawn in).
LABELS = [
    ("TextoS", (20, 39, 90, 52)),
    ("SpinBox", (20, 88, 90, 101)),
    ("SpinBoxS", (170, 88, 240, 101)),
    ("SpinBoxD", (320, 88, 390, 101)),
    ("Chequeo", (20, 144, 90, 157)),
    ("CBoton", (170, 148, 240, 161)),
    ("TextoE", (320, 148, 390, 161)),
    ("Boton", (360, 224, 430, 237)),
]


# name, frame, upper and lower arrow points, entries (None: a number, too many to walk)
SPIN_BOXES = [
    ("SpinBox6, 0 to 100", (20, 60, 70, 84), (30, 66), (30, 78), None),
    ("SpinBoxS7, Lun to Vie", (170, 60, 240, 84), (180, 66), (180, 78), 5),
    ("SpinBoxD8, 25% to 100%", (320, 60, 390, 84), (330, 66), (330, 78), 4),
]

# Sunk (off) and raised (on) bevels of the toggle button, on its left and right
# sides at row 132 and its top and bottom at column 220: outline, inset 1, inset 2.
TOGGLE_BEVEL = [(point, GREY[off], GREY[on])
                for inset, off, on in ((0, 0, 0), (1, 250, 100), (2, 200, 150))
                for point in ((170 + inset, 132), (270 - inset, 132), (220, 120 + inset), (220, 144 - inset))]


# ---------------------------------------------------------------- pictures

def crop(img, region):
    x1, y1, x2, y2 = region
    return b"".join(img.rgb[(y * img.width + x1) * 3:(y * img.width + x2) * 3] for y in range(y1, y2))


def inside(x, y, region):
    return region[0] <= x < region[2] and region[1] <= y < region[3]


def differences(a, b, region=None, skip=()):
    """Pixels where a and b differ, in region (the whole picture when None) and
    outside the regions of skip."""
    x1, y1, x2, y2 = region or (0, 0, a.width, a.height)
    out = []
    for y in range(y1, y2):
        row = slice((y * a.width + x1) * 3, (y * a.width + x2) * 3)
        if a.rgb[row] == b.rgb[row]:
            continue
        for x in range(x1, x2):
            if a.pixel(x, y) != b.pixel(x, y) and not any(inside(x, y, r) for r in skip):
                out.append((x, y))
    return out


def describe(diff, a, b):
    x, y = diff[0]
    return "%d pixels differ, the first at (%d, %d): expected %s, saw %s" % (len(diff), x, y, a.pixel(x, y),
                                                                           b.pixel(x, y))


def check_same(what, expected, seen, region=None, skip=(), before="before"):
    diff = differences(expected, seen, region, skip)
    if diff:
        raise Failure("%s: %s should show the same pixels as %s, but %s"
                      % (what, "region %s" % (region,) if region else "the picture", before,
                         describe(diff, expected, seen)))


def check_changed(what, old, new, region, before="before"):
    check(crop(old, region) != crop(new, region),
          "%s: region %s should have changed from %s, but shows the same pixels" % (what, region, before))


# ---------------------------------------------------------------- the gallery

class Gallery:
    """One run of the gallery in a session, from the tree's asset folder."""

    def __init__(self, session):
        self.run = session.launch()
        self.picture = self.first_frame()

    def first_frame(self, timeout=10):
        """The first whole frame: the background flip comes first, then all the
        controls in one flip, the raised EXIT button's face among them."""
        self.run.find_windows(timeout)

        def frame():
            img = self.shot()
            return img if img.pixel(365, 210) == GREY[230] else None
        return wait_until(frame, timeout, "the gallery's first frame (EXIT's face grey 230 at (365, 210))")

    def shot(self):
        return self.run.screenshot(size=SIZE)

    def press(self, x, y, button=1):
        self.run.point(x, y)
        self.run.xdotool("click", button)

    def click(self, x, y, what, timeout=3):
        """A left click that must change the picture; the picture once it has."""
        return self.changed(lambda: self.press(x, y), "%s at (%d, %d)" % (what, x, y), timeout)

    def type(self, keys, what, timeout=3, settle=0.25):
        """Keys (xdotool key names) typed where the pointer is, that must change the
        picture; the picture once it has stayed the same for settle seconds (a dozen
        turns of the loop), so that every key has been handled."""
        img = self.changed(lambda: self.run.xdotool("key", *keys), what, timeout)
        steady = time.monotonic()
        while time.monotonic() - steady < settle:
            time.sleep(0.01)
            img = self.shot()
            if img.rgb != self.picture.rgb:
                self.picture, steady = img, time.monotonic()
        return img

    def changed(self, act, what, timeout):
        before = self.picture
        act()
        deadline = time.monotonic() + timeout
        while True:
            img = self.shot()
            if img.rgb != before.rgb:
                self.picture = img
                return img
            check(time.monotonic() < deadline, "%s did not change the picture within %.0f s" % (what, timeout))
            time.sleep(0.01)

    def still(self, what, seconds=0.2):
        """The picture stays as it is for a while (ten turns of the gallery's loop)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            img = self.shot()
            if img.rgb != self.picture.rgb:
                raise Failure("%s changed the picture: %s"
                              % (what, describe(differences(self.picture, img), self.picture, img)))
            time.sleep(0.01)

    def finish(self, how):
        code = self.run.wait_exit(3)
        check(code == 0, "exit code %s after %s, expected 0" % (code, how))
        out = self.run.stdout()
        check(out == STDOUT, "stdout of the whole run ended by %s: %r, expected %r" % (how, out, STDOUT))


# ---------------------------------------------------------------- start-up and exits

@case("start-up: the depth line and eight statements, flushed while the window is up; "
      "a 480x240 window on its background colour, each control's class name under it; Escape ends it with 0")
def start_up(ctx):
    with Session(ctx) as s:
        g = Gallery(s)
        for name, win in (("top-level", g.run.top), ("child", g.run.child)):
            size = s.x.size(win)
            check(size == SIZE, "the %s window is %s, expected %s" % (name, size, SIZE))
        img = g.picture
        for x, y in ((0, 0), (479, 0), (0, 239), (479, 239), (240, 100), (300, 200), (100, 160)):
            check(img.pixel(x, y) == BACKGROUND,
                  "background pixel (%d, %d) should be %s, saw %s" % (x, y, BACKGROUND, img.pixel(x, y)))
        inks = []
        for name, region in LABELS:
            ink = img.count(LABEL_INK, *region)
            others = sum(1 for p in (img.pixel(x, y) for y in range(region[1], region[3])
                                     for x in range(region[0], region[2])) if p not in (BACKGROUND, LABEL_INK))
            check(ink > 0 and others == 0, "the label %s in region %s: %d pixels of its ink %s and %d of other "
                  "colours, expected ink on the background alone" % (name, region, ink, LABEL_INK, others))
            inks.append(crop(img, region))
        check(len(set(inks)) == len(LABELS), "two of the labels show the same pixels: %s"
              % [name for (name, _), ink in zip(LABELS, inks) if inks.count(ink) > 1])
        # The statements are written before the controls are first drawn.
        out = g.run.stdout()
        check(out == STDOUT, "stdout once the window is drawn: %r, expected %r" % (out, STDOUT))
        g.run.key("Escape")
        g.finish("Escape")


def exit_case(what, act):
    @case("exit: %s ends the gallery with 0" % what)
    def run(ctx):
        with Session(ctx) as s:
            g = Gallery(s)
            act(g)
            g.finish(what)


EXITS = [
    ("a left click on EXIT at (410, 208)", lambda g: g.press(*EXIT_POINT)),
    # The button acts on the press: the release never comes.
    ("a left press held on EXIT at (459, 219), its bottom-right inside corner",
     lambda g: (g.run.point(459, 219), g.run.xdotool("mousedown", 1))),
    ("the close box", lambda g: g.run.close_box()),
]

for _exit in EXITS:
    exit_case(*_exit)


# ---------------------------------------------------------------- spin boxes

def spin_case(name, frame, up, down, entries):
    @case("spin box %s: arrows step its value, the field follows, the bounds hold" % name)
    def run(ctx):
        value = value_region(*frame)
        with Session(ctx) as s:
            g = Gallery(s)
            start = g.picture
            # At the lowest value already: the value stays, the field shows it.
            low = g.click(*down, "a down click at the lowest value")
            check_same("%s after a down click at its lowest value" % name, start, low, value, before="at start")
            check_changed("the field after a down click on %s" % name, start, low, FIELD, "at start")
            check_same("%s after a down click: all but the field" % name, start, low, skip=(FIELD,),
                       before="at start")
            # Up through the values (to the last entry of a list), each one new.
            seen = [low]
            steps = entries - 1 if entries else 3
            for n in range(1, steps + 1):
                img = g.click(*up, "up click %d" % n)
                for k, old in enumerate(seen):
                    check_changed("%s after %d up clicks" % (name, n), old, img, value, "after %d" % k)
                    check_changed("the field after %d up clicks on %s" % (n, name), old, img, FIELD,
                                  "after %d" % k)
                check_same("%s after %d up clicks: all but its value and the field" % (name, n), start, img,
                           skip=(value, FIELD), before="at start")
                seen.append(img)
            if entries:
                # Two more up clicks at the last entry; then the check box, marked
                # and unmarked, shows they have been handled: the value is still the last.
                last = seen[-1]
                g.press(*up)
                g.press(*up)
                g.still("two up clicks at the last entry")
                g.click(*CHECK_POINT, "a check box click after stepping past the end")
                img = g.click(*CHECK_POINT, "a second check box click after stepping past the end")
                check_same("%s after %d up clicks" % (name, entries + 1), last, img, value,
                           before="after %d" % (entries - 1))
                check_same("the check box marked and unmarked", start, img, CHECK_BOX, before="at start")
            # Down again through the same pictures.
            for n in range(len(seen) - 2, -1, -1):
                img = g.click(*down, "a down click back to value %d" % n)
                check_same("%s stepped down to value %d" % (name, n), seen[n], img,
                           before="when it first showed that value")
            g.run.key("Escape")
            g.finish("Escape")


for _spin in SPIN_BOXES:
    spin_case(*_spin)


# ---------------------------------------------------------------- check box, toggle, field

@case("check box: a click on the box or on its text marks it with a red square and the field changes; "
      "another clears it")
def check_box(ctx):
    x1, y1, x2, y2 = RED_SQUARE
    with Session(ctx) as s:
        g = Gallery(s)
        start = g.picture
        check(start.count(RED, *CHECK_BOX) == 0, "the check box holds red at start")
        marked = g.click(*CHECK_POINT, "a click on the check box")
        wrong = [(x, y) for y in range(y1, y2) for x in range(x1, x2) if marked.pixel(x, y) != RED]
        if wrong:
            raise Failure("the marked box's square, columns 24..32 and rows 128..135, should be all red; "
                          "%d pixels are not, the first %s is %s" % (len(wrong), wrong[0], marked.pixel(*wrong[0])))
        reds, square = marked.count(RED, *CHECK_BOX), (x2 - x1) * (y2 - y1)
        check(reds == square, "the marked box holds %d red pixels, expected the %d of its square alone"
              % (reds, square))
        check_changed("the field after marking", start, marked, FIELD, "at start")
        check_same("marking the check box: all but the box and the field", start, marked,
                   skip=(CHECK_BOX, FIELD), before="at start")
        cleared = g.click(*CHECK_POINT, "a second click on the check box")
        check_same("the check box cleared again", start, cleared, CHECK_BOX, before="at start")
        check_changed("the field after clearing", marked, cleared, FIELD, "when marked")
        check_changed("the field after clearing", start, cleared, FIELD, "at start")
        again = g.click(*CHECK_POINT, "a third click on the check box")
        check_same("the check box marked a second time", marked, again, before="when first marked")
        cleared = g.click(*CHECK_TEXT_POINT, "a click on the check box's text")
        check_same("the check box cleared by its text", start, cleared, CHECK_BOX, before="at start")
        again = g.click(*CHECK_TEXT_POINT, "a second click on the check box's text")
        check_same("the check box marked by its text", marked, again, before="when first marked")
        g.run.key("Escape")
        g.finish("Escape")


def check_toggle(img, on, where):
    for (x, y), off_grey, on_grey in TOGGLE_BEVEL:
        want = on_grey if on else off_grey
        check(img.pixel(x, y) == want, "%s: the toggle's bevel pixel (%d, %d) should be %s, saw %s"
              % (where, x, y, want, img.pixel(x, y)))


@case("toggle button: off (sunk, face grey 150) at start; a click raises it (grey 230), another sinks it")
def toggle(ctx):
    with Session(ctx) as s:
        g = Gallery(s)
        start = g.picture
        check_toggle(start, False, "at start")
        on = g.click(*TOGGLE_POINT, "a click on the toggle button")
        check_toggle(on, True, "after a click")
        # The face turns from grey 150 to 230 wherever the label is not, and the label stays.
        label_off = [(x, y) for y in range(TOGGLE_FACE[1], TOGGLE_FACE[3])
                     for x in range(TOGGLE_FACE[0], TOGGLE_FACE[2]) if start.pixel(x, y) != GREY[150]]
        label_on = [(x, y) for y in range(TOGGLE_FACE[1], TOGGLE_FACE[3])
                    for x in range(TOGGLE_FACE[0], TOGGLE_FACE[2]) if on.pixel(x, y) != GREY[230]]
        face = (TOGGLE_FACE[2] - TOGGLE_FACE[0]) * (TOGGLE_FACE[3] - TOGGLE_FACE[1])
        check(0 < len(label_off) < face // 2,
              "at start the toggle's face should be grey 150 around its label: %d of %d pixels are not"
              % (len(label_off), face))
        check(label_on == label_off,
              "after a click the face should be grey 230 exactly where it was grey 150: %d pixels are not "
              "grey 230 against %d not grey 150 before" % (len(label_on), len(label_off)))
        moved = [p for p in label_on if on.pixel(*p) != start.pixel(*p)]
        check(not moved, "the toggle's label pixels changed colour, first at %s" % (moved[:1],))
        check_changed("the field after switching on", start, on, FIELD, "at start")
        check_same("switching on: all but the button and the field", start, on, skip=(TOGGLE, FIELD),
                   before="at start")
        off = g.click(*TOGGLE_POINT, "a second click on the toggle button")
        check_toggle(off, False, "after a second click")
        check_same("the toggle button switched off again", start, off, TOGGLE, before="at start")
        check_changed("the field after switching off", on, off, FIELD, "when on")
        check_changed("the field after switching off", start, off, FIELD, "at start")
        g.run.key("Escape")
        g.finish("Escape")


@case("text field: the title's click shows its text, a click on the field clears it back to the start")
def field(ctx):
    with Session(ctx) as s:
        g = Gallery(s)
        start = g.picture
        titled = g.click(*TITLE_POINT, "a click on the title")
        check_changed("the field after a click on the title", start, titled, FIELD, "at start")
        check_same("a click on the title: all but the field", start, titled, skip=(FIELD,), before="at start")
        cleared = g.click(*FIELD_POINT, "a click on the field")
        check_same("the field cleared after the title's click", start, cleared, before="at start")
        # After another control's change only the field goes back.
        on = g.click(*TOGGLE_POINT, "a click on the toggle button")
        cleared = g.click(*FIELD_POINT, "a click on the field")
        check_same("the field cleared after the toggle's click", start, cleared, FIELD, before="at start")
        check_same("clearing the field: all but the field", on, cleared, skip=(FIELD,),
                   before="with the toggle on")
        g.run.key("Escape")
        g.finish("Escape")


@case("text field: with the pointer over it keys add characters, up to 19, and Backspace takes them off; "
      "off the field or outside the window they do not")
def typing(ctx):
    with Session(ctx) as s:
        g = Gallery(s)
        start = g.picture
        g.run.point(*FIELD_POINT)
        typed = g.type(["a", "r"], "a and r typed over the field")
        check_same("typing: all but the field", start, typed, skip=(TYPED,), before="at start")
        # Delete's character, 0x7f, is no printable one: nothing is typed, and
        # the two Backspaces after it take off the a and the r.
        g.run.xdotool("key", "Delete")
        g.still("Delete over the field")
        img = g.type(["BackSpace", "BackSpace"], "two Backspaces")
        check_same("the field after two characters and two Backspaces", start, img, before="at start")
        # Down to an empty field: a Backspace more changes nothing.
        empty = g.type(["BackSpace"] * 3, "three Backspaces on the start text")
        g.run.xdotool("key", "BackSpace")
        g.still("a Backspace on the empty field")
        # Then narrow characters, all inside the window: the 19th is taken, a 20th refused.
        short = g.type(["l"] * 18, "18 characters typed into the empty field")
        full = g.type(["l"], "a 19th character")
        g.run.xdotool("key", "l")
        g.still("a 20th character")
        img = g.type(["BackSpace"], "a Backspace on the full field")
        check_same("the 19th character taken off", short, img, before="with 18 characters")
        # Off the field the keys do nothing, nor once the pointer has left the
        # window straight from the field, even while the window holds the keys;
        # back on the field, they edit again.
        g.run.point(240, 180)
        g.run.xdotool("key", "BackSpace", "x")
        g.still("keys typed with the pointer off the field")
        g.run.point(*FIELD_POINT)
        g.run.point(600, 132)
        g.run.xdotool("windowfocus", g.run.top)
        g.run.xdotool("key", "BackSpace")
        g.still("a key typed with the pointer outside the focused window")
        g.run.point(*FIELD_POINT)
        g.type(["BackSpace"] * 19, "19 Backspaces back over the field")
        check_same("the field emptied again", empty, g.picture, before="when first empty")
        # Escape is no character: over the field it still ends the gallery.
        g.run.xdotool("key", "Escape")
        g.finish("Escape over the field")


# ---------------------------------------------------------------- misses

# (what, point, button). Hits are strictly inside: edges and the arrow column's
# boundary row hit nothing; the title answers in a 24-pixel square only, the
# check box in its box only; only the left button acts.
MISSES = [
    ("SpinBox6's left edge", (20, 66), 1),
    ("SpinBoxS7's left edge", (170, 66), 1),
    ("SpinBox6's row between the arrows", (39, 72), 1),
    ("right of SpinBox6's arrow column", (40, 66), 1),
    ("between the check box's text and the toggle button", (140, 132), 1),
    ("the title's text right of its square", (60, 20), 1),
    ("the check box text's top edge", (60, 124), 1),
    ("EXIT's left outline", (360, 208), 1),
    ("the field's left outline", (320, 132), 1),
    ("the toggle button with the right button", TOGGLE_POINT, 3),
    ("the check box with the middle button", CHECK_POINT, 2),
    ("EXIT with the right button", EXIT_POINT, 3),
]


@case("misses: clicks off every control's hit area, or with another button, change nothing")
def misses(ctx):
    up, down = SPIN_BOXES[0][2], SPIN_BOXES[0][3]
    with Session(ctx) as s:
        g = Gallery(s)
        # What an up and a down click on SpinBox6 show alone; each miss is followed by one of them.
        after = [g.click(*up, "an up click"), g.click(*down, "a down click")]
        for i, (what, point, button) in enumerate(MISSES):
            arrow, name = ((up, "an up click"), (down, "a down click"))[i % 2]
            miss = "a %s click at %s on %s" % (("left", "middle", "right")[button - 1], point, what)
            g.press(point[0], point[1], button)
            g.still(miss)
            img = g.click(*arrow, "%s after %s" % (name, miss))
            check_same("%s, then %s" % (miss, name), after[i % 2], img, before="after %s alone" % name)
        g.run.key("Escape")
        g.finish("Escape")


if __name__ == "__main__":
    sys.exit(main(__doc__))
