#!/usr/bin/env python3
# Writes tools/levels/plan.json, the plan of the 200 shipped levels: blocks of 10 that climb in board size
# and traps, a breather at step 5 of every block, new elements one at a time on easy levels with their
# intro card, and lighting along the days of the journey. The plan is the source of the levels; this
# script only lays it out. After a change: python3 tools/levels/write_plan.py && scripts/make-levels
import json
ladder = [(4,5),(5,6),(5,7),(6,7),(6,8),(6,9),(7,9),(7,10),(8,10),(8,11)]
intros = {5: "twoCellBox", 15: "bigBox", 25: "boxInTheWay", 35: "rocks", 45: "mixedBox", 55: "kind4", 65: "kind5", 75: "kind6"}
def elements_at(n):
    e = set()
    for lvl, name in intros.items():
        if n >= lvl: e.add(name)
    return e
levels = []
levels.append({"note": "tutorial: one box, three cats of one kind", "seed": 1, "columns": 4, "rows": 5, "difficulty": "easy", "kinds": 1, "boxes": 1, "minCats": 3, "maxCats": 3, "tutorial": True, "lighting": "Default"})
for n in range(2, 201):
    k, p = (n - 1) // 10, (n - 1) % 10
    el = elements_at(n)
    maxk = 6 if "kind6" in el else 5 if "kind5" in el else 4 if "kind4" in el else 3
    e = {"seed": 1000 + n * 17}
    base = min(6, k // 2 + (1 if k >= 1 else 0))
    if n in intros:
        name = intros[n]
        sz = ladder[max(0, min(base, 3) - 1)] if n > 5 else ladder[1]
        e.update({"note": "new: " + name, "columns": sz[0], "rows": sz[1], "difficulty": "easy", "intro": name})
        kinds = {"kind4": 4, "kind5": 5, "kind6": 6}.get(name, min(3, maxk) if n > 5 else 2)
        e["kinds"] = kinds
        e["boxes"] = max(kinds, 3 if n <= 15 else 4)
        e["maxCats"] = 3; e["minCats"] = 2
        if name == "twoCellBox": e["twoCellShare"] = 1.0
        if name == "bigBox": e["bigShare"] = 0.34
        if name == "boxInTheWay": e["middleShare"] = 0.5
        if name == "rocks": e["rocks"] = 0.08
        if name == "mixedBox": e["mixedShare"] = 0.5
        e["attempts"] = 400
        e["allowClosest"] = True
        e["target"] = {"maxDeadFirstMoves": 0}
    elif p == 4 or (p == 9 and n <= 20 and False):
        sz = ladder[max(0, base - 2)]
        e.update({"note": "breather", "columns": sz[0], "rows": sz[1], "difficulty": "easy", "kinds": min(maxk, 2 + k // 4)})
        e["attempts"] = 200; e["allowClosest"] = True
    else:
        if n <= 4:
            sz = ladder[0] if n < 4 else ladder[1]
            e.update({"note": "first steps", "columns": sz[0], "rows": sz[1], "difficulty": "easy", "kinds": 1 if n == 2 else 2, "boxes": 2 if n < 4 else 3, "maxCats": 3})
        else:
            step = p if p < 4 else p - 1  # 0..8 rising through the block
            si = min(9, base + step // 3)
            sz = ladder[si]
            hard = (p in (7, 9) and k >= 1) if n <= 50 else (p in (6, 8, 9))
            diff = "hard" if hard else "medium"
            e.update({"note": "block %d step %d" % (k + 1, step), "columns": sz[0], "rows": sz[1], "difficulty": diff})
            e["kinds"] = min(maxk, 3 + (1 if step >= 5 else 0) + (1 if k >= 8 and step >= 7 else 0))
            e["attempts"] = 300; e["allowClosest"] = True
            if not hard and n > 50:
                # bigger boards need more crowding to hold a trap
                e.update({"mixedShare": 0.4, "middleShare": 0.4, "attempts": 600, "target": {"minDeadFirstMoves": 1}})
            if not hard and n <= 50:
                # early on a medium level keeps a single trap, so hard levels stand apart
                e["target"] = {"minDeadFirstMoves": 1, "maxDeadFirstMoves": 1}
    # elements not yet introduced stay out
    if "twoCellBox" not in el: e["twoCellShare"] = 0
    if "bigBox" not in el: e["bigShare"] = 0
    if "boxInTheWay" not in el: e["middleShare"] = 0
    if "rocks" not in el: e["rocks"] = 0
    if "mixedBox" not in el: e["mixedShare"] = 0
    e["kinds"] = min(e.get("kinds", 3), maxk)
    # lighting: days, then evenings at the end of each block, a night now and then
    e["lighting"] = ("Night" if (p == 9 and k % 3 == 2) else "Dusk" if p >= 8 else "Sunset" if p == 7
                     else ("Meadow" if k % 2 == 0 else "Default"))
    levels.append(e)
plan = {"version": 1, "loopedLevelStartIndex": 8, "levels": levels}
lines = ['{', '  "version": 1,', '  "loopedLevelStartIndex": 8,', '  "levels": [']
for i, l in enumerate(levels):
    lines.append('    ' + json.dumps(l) + (',' if i + 1 < len(levels) else ''))
lines += ['  ]', '}']
open(__import__('os').path.join(__import__('os').path.dirname(__import__('os').path.abspath(__file__)), 'plan.json'), 'w').write('\n'.join(lines) + '\n')
print(len(levels))
