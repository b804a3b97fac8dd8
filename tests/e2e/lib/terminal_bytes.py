#!/usr/bin/python3
"""Reads the bytes a program wrote to its terminal from standard input.

    terminal_bytes.py screen COLUMNS ROWS   the screen a VT100 with Latin-1 glyphs shows of them,
                                            its line-drawing set included, one line a row
    terminal_bytes.py utf8                  every UTF-8 sequence of two bytes or more among them,
                                            one a line as hex; nothing for a terminal that has none

Run by Debian's own interpreter, which finds Debian's pyte.
"""
import re
import sys

import pyte

UTF8_SEQUENCE = re.compile(rb"[\xC2-\xDF][\x80-\xBF]|[\xE0-\xEF][\x80-\xBF]{2}|[\xF0-\xF4][\x80-\xBF]{3}")


def screen(columns, rows, data):
    shown = pyte.Screen(columns, rows)
    stream = pyte.ByteStream(shown)
    # A terminal that is not UTF-8 takes each byte as one Latin-1 character, and its character
    # sets can be chosen (a UTF-8 terminal would ignore the choice).
    stream.select_other_charset("@")
    stream.feed(data)
    for line in shown.display:
        print(line)


def main():
    data = sys.stdin.buffer.read()
    if sys.argv[1] == "screen":
        screen(int(sys.argv[2]), int(sys.argv[3]), data)
    elif sys.argv[1] == "utf8":
        for sequence in UTF8_SEQUENCE.findall(data):
            print(sequence.hex())


main()
