#!/usr/bin/env python3
"""Watches the screen for the first top-level window to be shown and prints the size it had at
that moment, as WIDTHxHEIGHT, so that a test sees whether a window was shown at one size and
grown to another afterwards (which a look after the fact cannot tell).

Usage: first_map.py READY_FILE [TIMEOUT_S]. Writes READY_FILE once it watches; exits 1 when no
window was shown in time."""
import ctypes
import ctypes.util
import sys
import time

CREATE_NOTIFY = 16
MAP_NOTIFY = 19
CONFIGURE_NOTIFY = 22
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class Event(ctypes.Union):
    _fields_ = [("longs", ctypes.c_long * 24), ("ints", ctypes.c_int * 48)]


def main():
    ready_file = sys.argv[1]
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    display = x.XOpenDisplay(None)
    if not display:
        print("no display", file=sys.stderr)
        return 1
    x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x.XSync(display, 0)
    with open(ready_file, "w") as ready:
        ready.write("ready\n")
    sizes = {}
    deadline = time.monotonic() + timeout
    event = Event()
    while time.monotonic() < deadline:
        if x.XPending(display) == 0:
            time.sleep(0.001)
            continue
        x.XNextEvent(display, ctypes.byref(event))
        kind = event.ints[0]
        # Both events hold the window in their sixth long and its size in the ints after it.
        if kind in (CREATE_NOTIFY, CONFIGURE_NOTIFY):
            sizes[event.longs[5]] = (event.ints[14], event.ints[15])
        elif kind == MAP_NOTIFY:
            width, height = sizes.get(event.longs[5], (0, 0))
            print(f"{width}x{height}")
            return 0
    print("no window was shown", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
