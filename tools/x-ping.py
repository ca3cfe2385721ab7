#!/usr/bin/env python3
"""Round trips through a program's X event queue: _NET_WM_PING sent to one of its
windows, one after another, each awaited until the program echoes it to the root.

    x-ping.py WINDOW ROUNDS SECONDS

The program echoes a ping when it reads it, after every event that came before it (the
keys and clicks sent so far); a second round trip then finds the loop past what those
events posted, and so on. Exit 0 when every ping came back, 1 when one did not within
SECONDS (the window gone, the program busy or stopped): the caller asks again.
"""
import ctypes
import ctypes.util
import select
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
# The echo goes to the root with the structure masks: either one selected receives it.
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.POINTER(Event)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

# A window gone before its ping arrives is no reason to end: the ping is just not echoed.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERROR_HANDLER(lambda display, error: 0)
x11.XSetErrorHandler(ignore_errors)


def main():
    window, rounds, seconds = int(sys.argv[1], 0), int(sys.argv[2]), float(sys.argv[3])
    display = x11.XOpenDisplay(None)
    if not display:
        return 1
    root = x11.XDefaultRootWindow(display)
    protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    ping = x11.XInternAtom(display, b"_NET_WM_PING", 0)
    x11.XSelectInput(display, root, STRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_NOTIFY_MASK)
    x11.XSync(display, 0)
    connection = x11.XConnectionNumber(display)
    stamp = int(time.time() * 1000) & 0x7FFFFFFF
    for _ in range(rounds):
        stamp += 1
        event = Event()
        event.client.type = CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = protocols
        event.client.format = 32
        event.client.data[0] = ping
        event.client.data[1] = stamp
        event.client.data[2] = window
        x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        x11.XFlush(display)
        end = time.monotonic() + seconds
        echoed = False
        while not echoed:
            while not echoed and x11.XPending(display):
                got = Event()
                x11.XNextEvent(display, ctypes.byref(got))
                echoed = (got.type == CLIENT_MESSAGE and got.client.message_type == protocols
                          and got.client.data[0] == ping and got.client.data[1] == stamp)
            left = end - time.monotonic()
            if not echoed:
                if left <= 0:
                    return 1
                select.select([connection], [], [], left)
    return 0


sys.exit(main())
