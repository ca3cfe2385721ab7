#!/usr/bin/env python3
"""The lowest row of push buttons between LEFT and RIGHT above row BOTTOM of a screenshot,
left to right, each "lit" (its label drawn dark) or "greyed" (no dark pixel in it).

  button-row.py [--places] PNG LEFT RIGHT BOTTOM

A button is found by the light band along the inside of its top edge (its face's
highlight, wider than a label and narrower than a list).
"""
import importlib.util
import os
import sys

_spec = importlib.util.spec_from_file_location(
    "screen_image", os.path.join(os.path.dirname(os.path.abspath(__file__)), "screen-image.py"))
screen_image = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(screen_image)
pixel = screen_image.pixel


def highlight(p):
    return p[0] == p[1] == p[2] and p[0] >= 248


def bands(image, y, left, right):
    found, x = [], left
    while x <= right:
        if not highlight(pixel(image, x, y)):
            x += 1
            continue
        start = x
        while x <= right and highlight(pixel(image, x, y)):
            x += 1
        if 30 <= x - start <= 200:
            found.append((start, x - 1))
    return found


def button_row(png, left, right, bottom):
    """(left, right, top, lit) of each button of the row, left to right."""
    image = screen_image.pixels(png)
    for y in range(bottom, 0, -1):
        row = bands(image, y, left, right)
        if len(row) < 3:
            continue
        found = []
        for start, end in row:
            darkest = min(min(pixel(image, x, yy)) for x in range(start + 2, end - 1)
                          for yy in range(y + 2, y + 18))
            found.append((start, end, y, darkest < 100))
        return found
    sys.exit(f"no row of buttons above row {bottom}")


def main(png, left, right, bottom, places=False):
    for start, end, top, lit in button_row(png, left, right, bottom):
        state = "lit" if lit else "greyed"
        print(f"{start} {end} {top} {state}" if places else state)


if __name__ == "__main__":
    # --places: "left right top lit|greyed" a button, where it is drawn.
    places = "--places" in sys.argv
    args = [a for a in sys.argv[1:] if a != "--places"]
    main(args[0], *map(int, args[1:4]), places=places)
