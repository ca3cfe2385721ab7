#!/usr/bin/env python3
"""The lowest row of push buttons between LEFT and RIGHT above row BOTTOM of a screenshot,
left to right, each "lit" (its label drawn dark) or "greyed" (no dark pixel in it).

  button-row.py PNG LEFT RIGHT BOTTOM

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


def main(png, left, right, bottom):
    image = screen_image.pixels(png)
    for y in range(bottom, 0, -1):
        row = bands(image, y, left, right)
        if len(row) < 3:
            continue
        for start, end in row:
            darkest = min(min(pixel(image, x, yy)) for x in range(start + 2, end - 1)
                          for yy in range(y + 2, y + 18))
            print("lit" if darkest < 100 else "greyed")
        return
    sys.exit(f"no row of buttons above row {bottom}")


if __name__ == "__main__":
    main(sys.argv[1], *map(int, sys.argv[2:5]))
