#!/usr/bin/env python3
"""The table of bench/windows.sh: each measure, its figure, its floor, its goal and whether it is met.

    report.py SCRATCH RUNS

SCRATCH holds run.1 .. run.RUNS and menucpu (lines "row NAME PROGRAM FLOOR" of tolvane_winbench)
and the outputs of bench/idle_cpu.sh (idle10k, idle100k) and bench/startup.sh (startup)."""
import os
import re
import statistics
import sys

scratch, runs = sys.argv[1], int(sys.argv[2])


def read_rows(path, into, notes):
    if not os.path.exists(path):
        return
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 4 and parts[0] == "row":
                prog = float(parts[2])
                floor = None if parts[3] == "-" else float(parts[3])
                into.setdefault(parts[1], []).append((prog, floor))
            elif line.startswith("note "):
                notes.add(line[5:].rstrip())


rows, notes = {}, set()
for i in range(1, runs + 1):
    read_rows(os.path.join(scratch, "run.%d" % i), rows, notes)
read_rows(os.path.join(scratch, "menucpu"), rows, notes)


def fig(name):
    """Median over the runs of the program's and the floor's figure; None when not measured."""
    got = [p for p in rows.get(name, []) if p[0] >= 0]
    if not got:
        return None, None
    floors = [f for _, f in got if f is not None and f >= 0]
    return statistics.median(p for p, _ in got), statistics.median(floors) if floors else None


table = []


def add(measure, figure, floor, goal, met):
    table.append((measure, figure, floor, goal, "-" if met is None else ("yes" if met else "NO")))


def ms(v):
    return "-" if v is None else "%.1f ms" % v


def at_most(name, measure, limit):
    p, f = fig(name)
    add(measure, ms(p), ms(f), "at most %g ms" % limit, None if p is None else p <= limit)


def times_floor(name, measure, factor=2):
    p, f = fig(name)
    met = None if p is None or f is None else p <= factor * f
    add(measure, ms(p), ms(f), "at most %g x floor" % factor, met)


for name, what in (("links.type", "a typed letter"), ("links.select", "a selection"),
                   ("links.undo", "undo"), ("links.hover", "a pointer move over the outline")):
    at_most(name, "links editor, 5,011 entries: " + what, 5)
at_most("menu.row", '"My Links" menu, 1,000 links: highlight per row', 2)
times_floor("edit10k.open", "reminder editor, 10,000: open (click to first picture)")
times_floor("edit10k.filter", "reminder editor, 10,000: filter to a category")
times_floor("edit10k.all", 'reminder editor, 10,000: back to "-- (All)"')
drag, fdrag = fig("edit10k.drag")
worst, fworst = fig("edit10k.dragworst")
if drag is not None:
    add("reminder editor, 10,000: scroll-bar drag, per move", "%.1f ms (worst %.0f)" % (drag, worst),
        "%.1f ms (worst %.0f)" % (fdrag, fworst) if fdrag is not None else "-", "at most 8 ms", drag <= 8)
mem, fmem = fig("edit10k.mem")
half, fhalf = fig("edit10k.memlasthalf")
moves, fmoves = fig("edit10k.dragmoves")
if mem is not None:
    add("reminder editor, 10,000: memory added by the drag",
        "+%.1f MB / %d moves (last half +%.1f)" % (mem, moves, half),
        "+%.1f MB / %d moves" % (fmem, fmoves) if fmem is not None else "-",
        "at most +20 MB, flat (last half +2)", mem <= 20 and half <= 2)
times_floor("edit100k.open", "reminder editor, 100,000: open")
at_most("edit100k.next", "reminder editor, 100,000: select the next card", 3)
at_most("notes.category", "notes editor, 10,000 notes: choose a category", 4)
at_most("notes.scroll", "notes editor, 10,000 notes: one scroll step", 4)
times_floor("wizard.open", "add-reminder wizard: open")


def idle_row(path, count, limit):
    text = open(path).read() if os.path.exists(path) else ""
    m = re.search(r"^idle\s+([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)", text, re.M)
    if not m:
        add("idle CPU, %s reminders" % count, "see below", "-", "at most %g %%" % limit, None)
        return False
    prog, bare = float(m.group(1)), float(m.group(4))
    add("idle CPU, %s reminders of every date rule" % count, "%.3f %%" % prog, "%.3f %%" % bare,
        "at most %g %%" % limit, prog <= limit)
    return True


shown_raw = []
if not idle_row(os.path.join(scratch, "idle10k"), "10,000", 0.05):
    shown_raw.append("idle10k")
if not idle_row(os.path.join(scratch, "idle100k"), "100,000", 0.3):
    shown_raw.append("idle100k")
cpu, fcpu = fig("menu.cpu")
wake, fwake = fig("menu.wakeups")
if cpu is not None:
    add("CPU while a link menu is open, pointer resting on it",
        "%.3f %%, %.0f wake-ups/s" % (cpu, wake),
        "%.3f %%, %.0f/s" % (fcpu, fwake) if fcpu is not None else "-", "at most 0.1 %", cpu <= 0.1)

text = open(os.path.join(scratch, "startup")).read() if os.path.exists(os.path.join(scratch, "startup")) else ""
ratio = re.search(r"^\s*ratio\s+([0-9.]+)", text, re.M)
bare_kb = re.search(r"^\s*bare window\s.*?rss\s+([0-9]+)", text, re.M)
prog_kb = re.search(r"^\s*tolvane\s.*?rss\s+([0-9]+)", text, re.M)
if ratio:
    r = float(ratio.group(1))
    add("start-up, 10,000 reminders, 5,011 links, 10,000 notes", "%.2f x" % r, "bare window",
        "at most 1.5 x", r <= 1.5)
else:
    add("start-up, 10,000 reminders, 5,011 links, 10,000 notes", "see below", "-", "at most 1.5 x", None)
    shown_raw.append("startup")
if bare_kb and prog_kb:
    b, p = int(bare_kb.group(1)), int(prog_kb.group(1))
    items = 10000 + 5011 + 10000
    limit = 1.3 * b + items
    add("start-up memory", "%.1f MB" % (p / 1024), "%.1f MB" % (b / 1024),
        "at most 1.3 x floor + 1 KB an item (%.1f MB)" % (limit / 1024), p <= limit)

widths = [max(len(str(r[i])) for r in table + [("measure", "figure", "floor", "goal", "met")]) for i in range(5)]
line = "  ".join("%-" + str(w) + "s" for w in widths)
print("Windows, %d runs (medians over the runs of each run's median)" % runs)
print(line % ("measure", "figure", "floor", "goal", "met"))
print(line % tuple("-" * w for w in widths))
for r in table:
    print(line % r)
if notes:
    print("\nWhat was measured:")
    for n in sorted(notes):
        print("  " + n)
for name, title in (("idle10k", "bench/idle_cpu.sh, 10,000 reminders"),
                    ("idle100k", "bench/idle_cpu.sh, 100,000 reminders"),
                    ("startup", "bench/startup.sh, 10,000 reminders, 5,011 links, 10,000 notes")):
    path = os.path.join(scratch, name)
    print("\n%s%s:" % (title, " (not read into the table)" if name in shown_raw else ""))
    print(open(path).read().rstrip() if os.path.exists(path) else "  (missing)")
