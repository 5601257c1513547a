#!/usr/bin/env python3
"""Writes the eight road grid maps content/roads/Terrain-1.xml ... Terrain-8.xml.

Each tile is described below as roads drawn on the 60 x 60 grid (column, row; row 0 along
the north edge): the main road, the city's street rectangle with its inner streets, and
side roads. The script joins neighbouring cells, names each cell's piece by the sides it
connects (1 west, 2 north, 3 east, 4 south) and writes the map in the layout the map
editor's XMLOp writes. `lintas-world road-map --tile N --print` shows the result, and the
world build checks it.

Run from anywhere: python3 content/roads/make_maps.py
"""
import os

GRID = 60
MAIN_ROW = 30
# Keep these in step with content/common/WorldPlan.h.
CITY_COLUMN = [20, 30, 28, 30, 26, 24, 22, 30]
MAIN_LANES = [4, 2, 4, 2, 4, 2, 2, 2]
FERRY_TILE, FERRY_WEST, FERRY_EAST = 7, 40, 52

NAMES = {
    frozenset({1, 3}): "Straight13",
    frozenset({2, 4}): "Straight24",
    frozenset({1, 2}): "Turn12",
    frozenset({2, 3}): "Turn23",
    frozenset({3, 4}): "Turn34",
    frozenset({1, 4}): "Turn41",
    frozenset({1, 2, 3}): "ThreeWay123",
    frozenset({2, 3, 4}): "ThreeWay234",
    frozenset({1, 3, 4}): "ThreeWay341",
    frozenset({1, 2, 4}): "ThreeWay412",
    frozenset({1, 2, 3, 4}): "fourway",
}


class Tile:
    def __init__(self, number):
        self.number = number
        self.sides = {}   # (column, row) -> set of sides
        self.lanes = {}   # (column, row) -> lanes where not 2

    def join(self, a, b):
        (c0, r0), (c1, r1) = a, b
        if c1 == c0 + 1 and r1 == r0:
            s0, s1 = 3, 1
        elif c1 == c0 - 1 and r1 == r0:
            s0, s1 = 1, 3
        elif r1 == r0 + 1 and c1 == c0:
            s0, s1 = 4, 2
        elif r1 == r0 - 1 and c1 == c0:
            s0, s1 = 2, 4
        else:
            raise ValueError(f"tile {self.number}: cells {a} and {b} are not neighbours")
        self.sides.setdefault(a, set()).add(s0)
        self.sides.setdefault(b, set()).add(s1)

    def road(self, *corners, lanes=2):
        """A road through the corners in order, each leg straight along a row or column."""
        cells = [corners[0]]
        for (c0, r0), (c1, r1) in zip(corners, corners[1:]):
            if c0 != c1 and r0 != r1:
                raise ValueError(f"tile {self.number}: leg {(c0, r0)} to {(c1, r1)} is not straight")
            steps = max(abs(c1 - c0), abs(r1 - r0))
            for k in range(1, steps + 1):
                cells.append((c0 + (c1 - c0) * k // steps, r0 + (r1 - r0) * k // steps))
        for a, b in zip(cells, cells[1:]):
            self.join(a, b)
        if lanes != 2:
            for cell in cells:
                self.lanes[cell] = lanes
        return cells

    def rectangle(self, c0, r0, c1, r1):
        self.road((c0, r0), (c1, r0), (c1, r1), (c0, r1), (c0, r0))

    def grid(self, c0, r0, c1, r1, columns=(), rows=()):
        """A street rectangle with inner streets across it."""
        self.rectangle(c0, r0, c1, r1)
        for c in columns:
            self.road((c, r0), (c, r1))
        for r in rows:
            self.road((c0, r), (c1, r))

    def main_road(self, *corners):
        """The main road from the west edge to the east edge (the strait's gap aside)."""
        lanes = MAIN_LANES[self.number - 1]
        cells = self.road(*corners, lanes=lanes)
        self.sides[cells[0]].add(1)
        self.sides[cells[-1]].add(3)
        if lanes == 4:
            # The neighbours' main roads are two-lane: the last two cells at each shared edge
            # are two-lane, and the cell next to them narrows (a taper).
            for cell in cells:
                if cell[0] >= GRID - 2 or (self.number > 1 and cell[0] <= 1):
                    self.lanes[cell] = 2
        return cells

    def pieces(self):
        out = []
        for (c, r), sides in sorted(self.sides.items(), key=lambda kv: (kv[0][1], kv[0][0])):
            name = NAMES.get(frozenset(sides))
            if name is None:
                raise ValueError(f"tile {self.number}: cell {(c, r)} joins only side {sorted(sides)}")
            lanes = self.lanes.get((c, r), 2)
            if len(sides) >= 3 and not ({1, 3} <= sides):
                lanes = 2   # junctions carry their piece's lanes on sides 1 and 3 only
            out.append((c, r, lanes, name))
        return out


def tile1():
    t = Tile(1)   # Jakarta: four-lane main road, signalled four-way crossings in the city
    t.main_road((0, 30), (59, 30))
    t.grid(15, 24, 25, 36, columns=(18, 22), rows=(27, 33))
    t.road((25, 24), (38, 24), (38, 30))
    t.road((15, 36), (6, 36), (6, 30))
    t.road((45, 30), (45, 42), (52, 42), (52, 30))
    return t


def tile2():
    t = Tile(2)   # Cirebon: market town north of the road, three-way junctions
    t.main_road((0, 30), (59, 30))
    t.grid(26, 25, 34, 30, columns=(29, 32), rows=(28,))
    t.road((37, 30), (37, 35), (23, 35), (23, 30))
    t.road((48, 30), (48, 20), (55, 20), (55, 30))
    t.road((8, 30), (8, 38), (16, 38), (16, 30))
    return t


def tile3():
    t = Tile(3)   # Semarang: four-lane road, signalled crossings, the port road north
    t.main_road((0, 30), (59, 30))
    t.grid(23, 22, 33, 36, columns=(26, 30), rows=(26, 33))
    t.road((30, 22), (30, 14), (38, 14), (38, 30))
    t.road((12, 30), (12, 40), (18, 40), (18, 30))
    return t


def tile4():
    t = Tile(4)   # Solo: town north of the road (the mountains rise south), three-way junctions
    t.main_road((0, 30), (59, 30))
    t.grid(26, 24, 35, 30, columns=(29, 32), rows=(27,))
    t.road((40, 30), (40, 37), (46, 37), (46, 30))
    t.road((12, 30), (12, 24), (20, 24), (20, 30))
    return t


def tile5():
    t = Tile(5)   # Surabaya: four-lane road, signalled crossings, the industrial road south
    t.main_road((0, 30), (59, 30))
    t.grid(21, 23, 31, 37, columns=(24, 28), rows=(26, 34))
    t.road((31, 37), (42, 37), (42, 30))
    t.road((21, 23), (12, 23), (12, 30))
    return t


def tile6():
    t = Tile(6)   # Probolinggo: the road winds up the foothills, straight through the town
    t.main_road((0, 30), (4, 30), (4, 26), (9, 26), (9, 33), (14, 33), (14, 30), (33, 30), (33, 34),
                (38, 34), (38, 27), (44, 27), (44, 32), (50, 32), (50, 30), (59, 30))
    t.grid(21, 26, 27, 34)
    t.road((21, 26), (21, 18), (30, 18), (30, 30))
    return t


def tile7():
    t = Tile(7)   # Banyuwangi: the road ends at the harbour and goes on across the strait
    west = t.road((0, 30), (FERRY_WEST, 30))
    east = t.road((FERRY_EAST, 30), (59, 30))
    t.sides[west[0]].add(1)
    t.sides[west[-1]].add(3)
    t.sides[east[0]].add(1)
    t.sides[east[-1]].add(3)
    t.grid(18, 26, 25, 34, columns=(21,))
    t.road((30, 30), (30, 38), (36, 38), (36, 30))
    return t


def tile8():
    t = Tile(8)   # Denpasar: city streets, the temple road north-east
    t.main_road((0, 30), (59, 30))
    t.grid(25, 23, 35, 37, columns=(28, 32), rows=(26, 34))
    t.road((35, 23), (44, 23), (44, 30))
    t.road((10, 30), (10, 38), (18, 38), (18, 30))
    return t


def write(tile, folder):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<RoadMapData>", f"  <columns>{GRID}</columns>",
             f"  <rows>{GRID}</rows>", "  <LastLaneUsed>2</LastLaneUsed>", "  <pieces>"]
    for c, r, lanes, name in tile.pieces():
        lines += ["    <item>", f"      <I>{c}</I>", f"      <J>{r}</J>", f"      <Lanes>{lanes}</Lanes>",
                  f"      <Name>{name}</Name>", "    </item>"]
    lines += ["  </pieces>", "</RoadMapData>", ""]
    with open(os.path.join(folder, f"Terrain-{tile.number}.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for make in (tile1, tile2, tile3, tile4, tile5, tile6, tile7, tile8):
        write(make(), folder)


if __name__ == "__main__":
    main()
