#!/usr/bin/python3
"""Waits for a program's window on the X display and closes it as a window manager
would: with the WM_DELETE_WINDOW message, which the program answers as a click on
the close box.

    close-window.py PID [SECONDS]

Prints the window's title; exits 1 if no window of PID showed in time (60 s)."""

import sys
import time

sys.dont_write_bytecode = True

from Xlib import X, display
from Xlib.protocol import event

from game_windows import windows_of


def main():
    pid = int(sys.argv[1])
    deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 60.0)
    disp = display.Display()
    while True:
        found = windows_of(disp, pid)
        if found:
            break
        if time.monotonic() > deadline:
            print('no window of process %d appeared' % pid)
            return 1
        time.sleep(0.2)
    window = found[0]
    name = window.get_full_property(disp.intern_atom('_NET_WM_NAME'), disp.intern_atom('UTF8_STRING'))
    title = name.value.decode('utf-8') if name else window.get_wm_name()
    geometry = window.get_geometry()
    print('window %#x "%s" %dx%d' % (window.id, title, geometry.width, geometry.height))
    protocols = disp.intern_atom('WM_PROTOCOLS')
    delete = disp.intern_atom('WM_DELETE_WINDOW')
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    # A round trip, not a flush: the server has taken the message before this client goes.
    disp.sync()
    return 0


if __name__ == '__main__':
    sys.exit(main())
