#!/usr/bin/python3
"""Waits for a program's window on the X display and plays as a keyboard player
would: gives the window the keyboard focus (as a window manager does on a click),
opens the game's time menu with Shift+F10 and presses KEY, the underlined
character of a speed entry ("0" for "1 час за 1&0 с.", "3" for "1 час за &3 с.").
A speed change is play, which the game then saves; opening and closing alone is
not.

    choose-speed.py PID KEY [SECONDS]

Exits 1 if no window of PID showed, or its menu did not open and close, in time
(60 s)."""

import sys
import time

sys.dont_write_bytecode = True

from Xlib import X, XK, display
from Xlib.ext import xtest

from game_windows import windows_of


def wait_for(check, deadline):
    """check()'s first true value, or None once the deadline has passed."""
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(0.05)


def press(disp, keysym_name, shift=False):
    """Presses and releases a key through XTEST, with Shift held if asked."""
    keycode = disp.keysym_to_keycode(XK.string_to_keysym(keysym_name))
    shift_code = disp.keysym_to_keycode(XK.XK_Shift_L)
    if shift:
        xtest.fake_input(disp, X.KeyPress, shift_code)
    xtest.fake_input(disp, X.KeyPress, keycode)
    xtest.fake_input(disp, X.KeyRelease, keycode)
    if shift:
        xtest.fake_input(disp, X.KeyRelease, shift_code)
    disp.sync()


def main():
    pid = int(sys.argv[1])
    key = sys.argv[2]
    deadline = time.monotonic() + (float(sys.argv[3]) if len(sys.argv) > 3 else 60.0)
    disp = display.Display()
    if not disp.has_extension('XTEST'):
        print('the X server has no XTEST extension to type with')
        return 1
    found = wait_for(lambda: windows_of(disp, pid), deadline)
    if not found:
        print('no window of process %d appeared' % pid)
        return 1
    window = found[0]
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    press(disp, 'F10', shift=True)
    menu = wait_for(lambda: [w for w in windows_of(disp, pid) if w.id != window.id], deadline)
    if not menu:
        print('Shift+F10 opened no menu in window %#x' % window.id)
        return 1
    press(disp, key)
    if not wait_for(lambda: all(w.id == window.id for w in windows_of(disp, pid)), deadline):
        print('the menu %#x stayed open after "%s"' % (menu[0].id, key))
        return 1
    print('speed chosen with "%s" in the menu %#x' % (key, menu[0].id))
    return 0


if __name__ == '__main__':
    sys.exit(main())
