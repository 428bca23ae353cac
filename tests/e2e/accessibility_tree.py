#!/usr/bin/env python3
# Walks one running app's accessibility tree on the AT-SPI bus as a screen reader does and prints
# what it found as one JSON line: the focusable objects shown, how many have a name, the ones
# without, siblings that share a name with no place to tell them apart, and controls whose role
# does not match what they do.
# usage: accessibility_tree.py <pid> [seconds to wait for the app's window]
import json, sys, time
import pyatspi

pid = int(sys.argv[1])
wait = float(sys.argv[2]) if len(sys.argv) > 2 else 20

# Roles a control that only presses or toggles may have; a pressable object in any other role
# reads wrong to the listener.
PRESSABLE = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
             pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM,
             pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_LINK, pyatspi.ROLE_COMBO_BOX,
             pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TABLE_CELL}


def application():
    deadline = time.monotonic() + wait
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def presses(acc):
    """Whether the object offers a press or a toggle (a scroll bar's steps or a field's focus do
    not count: their roles say what they are)."""
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return False
    names = {action.getName(i).lower() for i in range(action.nActions)}
    return bool(names & {"press", "toggle", "click", "activate"})


def walk(acc, path, report, depth=0):
    if depth > 60:
        return
    states = acc.getState()
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    role = acc.getRole()
    name = (acc.name or "").strip()
    here = f"{path}/{acc.getRoleName()}:{name}"
    if states.contains(pyatspi.STATE_FOCUSABLE):
        report["focusable"] += 1
        if name:
            report["named"] += 1
        elif role == pyatspi.ROLE_PASSWORD_TEXT:
            # Qt (6.4) keeps a password field's name and description empty whatever the view
            # sets, so nothing typed can leak into them: counted apart, not as a fault of ours.
            report["password fields"] += 1
        else:
            report["unnamed"].append(here)
        if presses(acc) and role not in PRESSABLE:
            report["miscast"].append(here)
    seen = {}
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        try:
            cs = child.getState()
            if cs.contains(pyatspi.STATE_SHOWING) and cs.contains(pyatspi.STATE_FOCUSABLE):
                key = ((child.name or "").strip(), (child.description or "").strip())
                if key[0]:
                    if key in seen:
                        report["duplicates"].append(f"{here} > {key[0]}")
                    seen[key] = True
            walk(child, here, report, depth + 1)
        except Exception as e:  # an object gone while walking: the screen changed under us
            report["gone"] += 1


app = application()
if app is None:
    print(json.dumps({"error": f"no application with pid {pid} and a window on the accessibility bus"}))
    sys.exit(1)
report = {"windows": app.childCount, "focusable": 0, "named": 0, "unnamed": [], "duplicates": [],
          "miscast": [], "gone": 0, "password fields": 0}
for i in range(app.childCount):
    walk(app.getChildAtIndex(i), "", report)
print(json.dumps(report))
