#!/usr/bin/env python3
"""Milliseconds from Return pressed to a window taken off the screen.

    answer-time.py WINDOW [SECONDS]

Return goes through the server's test extension to the window with the keyboard; the
window's unmap is awaited as an event, not polled, so that the figure is the program's
and not the tools'. Prints the milliseconds; exit 1 (and prints nothing) when the window
is still there after SECONDS (a minute unless told).
"""
import ctypes
import ctypes.util
import select
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))

UNMAP_NOTIFY, DESTROY_NOTIFY = 18, 17
STRUCTURE_NOTIFY_MASK = 1 << 17


class Event(ctypes.Union):
    # type, serial, send_event, display, event, window: the unmap's and destroy's head
    class Head(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                    ("window", ctypes.c_ulong)]

    _fields_ = [("type", ctypes.c_int), ("head", Head), ("pad", ctypes.c_long * 24)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

# A window already gone when it is watched is answered by the timeout, not by an abort.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERROR_HANDLER(lambda display, error: 0)
x11.XSetErrorHandler(ignore_errors)


def main():
    window = int(sys.argv[1], 0)
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60.0
    display = x11.XOpenDisplay(None)
    if not display:
        return 1
    x11.XSelectInput(display, window, STRUCTURE_NOTIFY_MASK)
    x11.XSync(display, 0)
    key = x11.XKeysymToKeycode(display, x11.XStringToKeysym(b"Return"))
    connection = x11.XConnectionNumber(display)
    start = time.monotonic()
    xtst.XTestFakeKeyEvent(display, key, 1, 0)
    xtst.XTestFakeKeyEvent(display, key, 0, 0)
    x11.XFlush(display)
    end = start + seconds
    while True:
        while x11.XPending(display):
            event = Event()
            x11.XNextEvent(display, ctypes.byref(event))
            if event.type in (UNMAP_NOTIFY, DESTROY_NOTIFY) and event.head.window == window:
                print(round((time.monotonic() - start) * 1000))
                return 0
        left = end - time.monotonic()
        if left <= 0:
            return 1
        select.select([connection], [], [], left)


sys.exit(main())
