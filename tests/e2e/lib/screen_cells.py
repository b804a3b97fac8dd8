#!/usr/bin/env python3
"""Reads a tmux pane captured with `capture-pane -p -e` from standard input and prints cells.

    screen_cells.py text ROW COLUMN LENGTH   the characters of LENGTH cells from ROW, COLUMN
    screen_cells.py style ROW COLUMN         one cell's look: "fg=N bg=N" and any of bold, blink, reverse

Rows and columns are 1-based. Colours are as the pane holds them: 0 to 255, or "default".
"""
import re
import sys

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def apply(style, parameters):
    codes = [int(code) if code else 0 for code in parameters.split(";")] if parameters else [0]
    index = 0
    while index < len(codes):
        code = codes[index]
        if code == 0:
            style.clear()
        elif code in (1, 5, 7):
            style[{1: "bold", 5: "blink", 7: "reverse"}[code]] = True
        elif code in (22, 25, 27):
            style.pop({22: "bold", 25: "blink", 27: "reverse"}[code], None)
        elif code in (38, 48) and index + 2 < len(codes) and codes[index + 1] == 5:
            style["fg" if code == 38 else "bg"] = codes[index + 2]
            index += 2
        elif 30 <= code <= 37 or 90 <= code <= 97:
            style["fg"] = code - 30 if code < 90 else code - 90 + 8
        elif 40 <= code <= 47 or 100 <= code <= 107:
            style["bg"] = code - 40 if code < 100 else code - 100 + 8
        elif code == 39:
            style.pop("fg", None)
        elif code == 49:
            style.pop("bg", None)
        index += 1


def cells_of(line):
    cells, style, position = [], {}, 0
    for match in SGR.finditer(line):
        cells.extend((char, dict(style)) for char in line[position:match.start()])
        apply(style, match.group(1))
        position = match.end()
    cells.extend((char, dict(style)) for char in line[position:])
    return cells


def describe(style):
    words = [f"fg={style.get('fg', 'default')}", f"bg={style.get('bg', 'default')}"]
    words += [flag for flag in ("bold", "blink", "reverse") if style.get(flag)]
    return " ".join(words)


def main():
    lines = sys.stdin.read().split("\n")
    what, row, column = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    cells = cells_of(lines[row - 1]) if row <= len(lines) else []
    if what == "text":
        length = int(sys.argv[4])
        print("".join(char for char, _ in cells[column - 1:column - 1 + length]))
    else:
        print(describe(cells[column - 1][1]) if column <= len(cells) else "none")


if __name__ == "__main__":
    main()
