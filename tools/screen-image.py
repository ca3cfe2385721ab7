#!/usr/bin/env python3
"""What the desktop checks read off a screenshot (any format `convert` reads).

  changed A B                 width and height of the box of pixels that differ (the
                              status line at the bottom left out)
  striped-rows PNG            the yellow-striped rows of the lists shown: "y left right"
                              of each, its middle row and its ends
  colour PNG X Y              "r g b" of one pixel
  same A B LEFT TOP RIGHT BOTTOM
                              exit 0 when the rectangle is the same in both
  plain PNG LEFT TOP RIGHT BOTTOM
                              exit 0 when the rectangle is of one colour (nothing written)
  caret-only A B              exit 0 when all that differs fits in a text caret's box
                              (a blinking caret never lets the screen stand still)
  active-title PNG TOP        "left top right bottom" of the blue title bar of the active
                              window inside the frame, below row TOP
  toolbar PNG TOP COUNT       the first toolbar below row TOP with COUNT buttons (icons
                              over labels): "top bottom" of its rows, then "left right"
                              of each button, separators left out
"""
import subprocess
import sys


def pixels(png):
    with open(png, "rb") as image:
        data = image.read()
    if not data.startswith(b"P6"):  # a PNG (a PPM, as scrot writes it to a .ppm, is read as it is)
        data = subprocess.run(["convert", png, "ppm:-"], capture_output=True, check=True).stdout
    fields, at = [], 0
    while len(fields) < 4:  # P6 width height maxval, blank separated, "#" comments left out
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            while data[at:at + 1] not in (b"\n", b""):
                at += 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    return int(fields[1]), int(fields[2]), data[at + 1:]


def pixel(image, x, y):
    w, _, data = image
    at = (y * w + x) * 3
    return tuple(data[at:at + 3])


def changed_box(a_png, b_png, rows):
    w, h, a = pixels(a_png)
    _, _, b = pixels(b_png)
    xs, ys = [], []
    for y in range(min(h, rows)):
        row = y * w * 3
        if a[row:row + w * 3] == b[row:row + w * 3]:
            continue
        for x in range(w):
            if a[row + 3 * x:row + 3 * x + 3] != b[row + 3 * x:row + 3 * x + 3]:
                xs.append(x)
                ys.append(y)
    return (max(xs) - min(xs) + 1 if xs else 0, max(ys) - min(ys) + 1 if ys else 0)


def changed(a_png, b_png):
    print(*changed_box(a_png, b_png, 860))


def first_difference(a, b):
    """The first byte where a and b (as long, not equal) differ: halves compared in C."""
    same, differs = 0, len(a)
    while differs - same > 1:
        middle = (same + differs) // 2
        if a[:middle] == b[:middle]:
            same = middle
        else:
            differs = middle
    return same


def last_difference(a, b):
    """The last byte where a and b (as long, not equal) differ."""
    differs, same = 0, len(a)
    while same - differs > 1:
        middle = (same + differs) // 2
        if a[middle:] == b[middle:]:
            same = middle
        else:
            differs = middle
    return differs


def caret_only(a_png, b_png):
    """What changed fits a caret (3 pixels wide, 40 high); given up at the first change
    beyond that, so two different screens are told apart at once."""
    w, h, a = pixels(a_png)
    _, _, b = pixels(b_png)
    if len(a) != len(b):
        return False
    stride = w * 3
    top, left, right = None, w, -1
    for y in range(h):
        row_a, row_b = a[y * stride:(y + 1) * stride], b[y * stride:(y + 1) * stride]
        if row_a == row_b:
            continue
        top = y if top is None else top
        left = min(left, first_difference(row_a, row_b) // 3)
        right = max(right, last_difference(row_a, row_b) // 3)
        if y - top + 1 > 40 or right - left + 1 > 3:
            return False
    return True


YELLOW = (255, 255, 0)


def striped_rows(png):
    image = pixels(png)
    w, h, _ = image
    # A row of a list: a stretch of yellow across its columns.
    yellow = [sum(pixel(image, x, y) == YELLOW for x in range(0, w, 2)) >= 40 for y in range(h)]
    y = 0
    while y < h:
        if not yellow[y]:
            y += 1
            continue
        top = y
        while y < h and yellow[y]:
            y += 1
        middle = (top + y - 1) // 2
        xs = [x for x in range(w) if pixel(image, x, middle) == YELLOW]
        print(middle, min(xs), max(xs))


def listed_rows(png):
    """The rows of the list whose highlighted row is the lowest blue band on the screen
    (the title bars above it are blue too): that row and each row of text below it
    until the list's border, one line each."""
    image = pixels(png)
    w, h, _ = image
    blue = lambda p: p[2] > 150 and p[2] - p[0] > 100
    band = None
    for y in range(h):
        xs = [x for x in range(0, w, 2) if blue(pixel(image, x, y))]
        if len(xs) >= 150:
            if band is None or y > band[1] + 1:
                band = [y, y, xs[0], xs[-1]]
            band[1] = y
    if band is None:
        return
    top, bottom, left, right = band
    print(top)
    in_text = False
    for y in range(bottom + 1, h):
        row = [pixel(image, x, y) for x in range(left, right + 1)]
        if max(row.count(p) for p in set(row)) * 10 >= len(row) * 9 and row[0] != (255, 255, 255):
            break  # the list's border
        dark = any(sum(p) < 384 for p in row)
        if dark and not in_text:
            print(y)
        in_text = dark


def same(a_png, b_png, left, top, right, bottom):
    a, b = pixels(a_png), pixels(b_png)
    return all(pixel(a, x, y) == pixel(b, x, y)
               for y in range(top, bottom + 1) for x in range(left, right + 1))


def colour_count(png, r, g, b):
    _, _, data = pixels(png)
    return sum(1 for at in range(0, len(data) - 2, 3)
               if data[at] == r and data[at + 1] == g and data[at + 2] == b)


def plain(png, left, top, right, bottom):
    image = pixels(png)
    first = pixel(image, left, top)
    return all(pixel(image, x, y) == first
               for y in range(top, bottom + 1) for x in range(left, right + 1))


def active_title(png, top):
    image = pixels(png)
    w, h, _ = image

    def blue(x, y):
        r, g, b = pixel(image, x, y)
        return b >= 180 and r <= 70 and g >= 120

    rows = [y for y in range(top, h) if sum(blue(x, y) for x in range(0, w, 4)) >= 40]
    if not rows:
        sys.exit(f"no active title below row {top}")
    first = rows[0]
    last = first
    while last + 1 in rows:
        last += 1
    xs = [x for x in range(w) if blue(x, (first + last) // 2)]
    print(min(xs), first, max(xs), last)


def buttons(image, top, bottom):
    w, _, _ = image
    # The bar's background shades from top to bottom: each row's own at its right end.
    background = {y: pixel(image, w - 2, y) for y in range(top, bottom + 1)}
    drawn = [any(pixel(image, x, y) != background[y] for y in range(top, bottom + 1))
             for x in range(w)]
    # Icons and labels of one button are closer than two buttons are to each other.
    runs, x = [], 0
    while x < w:
        if not drawn[x]:
            x += 1
            continue
        left = x
        while x < w and any(drawn[x:x + 6]):
            x += 1
        if x - left >= 8:  # a separator is a line or two
            runs.append((left, x - 1))
    return runs


def toolbar(png, top, count):
    """The first band below row TOP (icons, then their labels) holding COUNT buttons."""
    image = pixels(png)
    w, h, _ = image
    rows = []  # groups of rows with something drawn on them: "top bottom"
    y = top
    while y < min(h, top + 300):
        right = pixel(image, w - 2, y)
        if all(pixel(image, x, y) == right for x in range(0, w, 2)):
            y += 1
            continue
        start = y
        while y < h and not all(pixel(image, x, y) == pixel(image, w - 2, y) for x in range(0, w, 2)):
            y += 1
        rows.append((start, y - 1))
    # Icons and labels are one group of rows, or two when a gap parts them.
    for first, last in list(zip(rows, rows)) + list(zip(rows, rows[1:])):
        found = buttons(image, first[0], last[1])
        if len(found) == count:
            print(first[0], last[1])
            for left, right in found:
                print(left, right)
            return
    sys.exit(f"no band of {count} buttons below row {top}")


if __name__ == "__main__":
    what, args = sys.argv[1], sys.argv[2:]
    if what == "changed":
        changed(*args)
    elif what == "active-title":
        active_title(args[0], int(args[1]))
    elif what == "striped-rows":
        striped_rows(args[0])
    elif what == "listed-rows":
        listed_rows(args[0])
    elif what == "colour":
        print(*pixel(pixels(args[0]), int(args[1]), int(args[2])))
    elif what == "same":
        sys.exit(0 if same(args[0], args[1], *map(int, args[2:6])) else 1)
    elif what == "colour-count":
        print(colour_count(args[0], *map(int, args[1:4])))
    elif what == "plain":
        sys.exit(0 if plain(args[0], *map(int, args[1:5])) else 1)
    elif what == "caret-only":
        sys.exit(0 if caret_only(args[0], args[1]) else 1)
    elif what == "toolbar":
        toolbar(args[0], int(args[1]), int(args[2]))
    else:
        sys.exit(f"unknown: {what}")
