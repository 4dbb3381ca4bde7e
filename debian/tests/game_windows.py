"""The game's windows on the X display, for the autopkgtests that drive it."""

from Xlib import X, error


def windows_of(disp, pid):
    """The mapped top-level windows whose _NET_WM_PID is pid, menus included."""
    wm_pid = disp.intern_atom('_NET_WM_PID')
    found = []
    for window in disp.screen().root.query_tree().children:
        try:
            prop = window.get_full_property(wm_pid, X.AnyPropertyType)
            if prop is None or pid not in prop.value:
                continue
            if window.get_attributes().map_state != X.IsViewable:
                continue
            geometry = window.get_geometry()
            if geometry.width > 1 and geometry.height > 1:
                found.append(window)
        except error.BadWindow:
            continue  # gone while we looked
    return found
