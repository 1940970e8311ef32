#!/usr/bin/env python3
"""Writes the word lists of the exact-cover benchmark (bench/cover_bench.sh) into a folder.

pentomino.txt   every placement of the twelve pentominoes on the 6x10 board, one line each:
                one character per covered cell and the piece's letter (72 characters in all,
                so every tiling of the board is one combination of lines)
words12.txt     the Dutch words of 4 to 7 letters, without a repeated letter, that use only
                the letters "etiasrnolkud"
words15.txt     the same over "etiasrnolkudgpm"

    bench/make_cover_instances.py FOLDER [DICTIONARY]
"""
import os
import sys

PIECES = {  # each piece once, as cells (row, column) of one orientation
    "F": [(0, 1), (0, 2), (1, 0), (1, 1), (2, 1)],
    "I": [(0, 0), (1, 0), (2, 0), (3, 0), (4, 0)],
    "L": [(0, 0), (1, 0), (2, 0), (3, 0), (3, 1)],
    "N": [(0, 1), (1, 1), (2, 0), (2, 1), (3, 0)],
    "P": [(0, 0), (0, 1), (1, 0), (1, 1), (2, 0)],
    "T": [(0, 0), (0, 1), (0, 2), (1, 1), (2, 1)],
    "U": [(0, 0), (0, 2), (1, 0), (1, 1), (1, 2)],
    "V": [(0, 0), (1, 0), (2, 0), (2, 1), (2, 2)],
    "W": [(0, 0), (1, 0), (1, 1), (2, 1), (2, 2)],
    "X": [(0, 1), (1, 0), (1, 1), (1, 2), (2, 1)],
    "Y": [(0, 1), (1, 0), (1, 1), (2, 1), (3, 1)],
    "Z": [(0, 0), (0, 1), (1, 1), (2, 1), (2, 2)],
}
ROWS, COLUMNS = 6, 10


def orientations(cells):
    """The distinct rotations and reflections of a piece, each shifted to its top left corner."""
    seen = []
    shape = cells
    for _ in range(2):
        for _ in range(4):
            shape = [(c, -r) for r, c in shape]
            top = min(r for r, _ in shape)
            left = min(c for _, c in shape)
            normal = sorted((r - top, c - left) for r, c in shape)
            if normal not in seen:
                seen.append(normal)
        shape = [(r, -c) for r, c in shape]
    return seen


def pentomino_lines():
    # One byte per cell: the visible ASCII characters in order, leaving out the piece letters.
    cell_bytes = [chr(b) for b in range(33, 127) if chr(b) not in PIECES][: ROWS * COLUMNS]
    lines = []
    for piece, cells in PIECES.items():
        for shape in orientations(cells):
            height = max(r for r, _ in shape) + 1
            width = max(c for _, c in shape) + 1
            for top in range(ROWS - height + 1):
                for left in range(COLUMNS - width + 1):
                    lines.append("".join(cell_bytes[(top + r) * COLUMNS + left + c] for r, c in shape) + piece)
    return lines


def word_lines(dictionary, letters):
    with open(dictionary, "rb") as words:
        lines = []
        for raw in words:
            word = raw.rstrip(b"\r\n")
            if 4 <= len(word) <= 7 and len(set(word)) == len(word) and all(chr(b) in letters for b in word):
                lines.append(word.decode("ascii"))
    return lines


def main():
    folder = sys.argv[1]
    dictionary = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/dict/nederlands"
    os.makedirs(folder, exist_ok=True)
    outputs = {
        "pentomino.txt": pentomino_lines(),
        "words12.txt": word_lines(dictionary, "etiasrnolkud"),
        "words15.txt": word_lines(dictionary, "etiasrnolkudgpm"),
    }
    for name, lines in outputs.items():
        with open(os.path.join(folder, name), "w") as out:
            out.write("".join(line + "\n" for line in lines))


main()
