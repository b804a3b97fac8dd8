#!/usr/bin/env python3
"""Reads the game's window under X: checks text cells in an xwd screenshot against the font's own
bitmaps and the VGA palette, and asks the window to close as a desktop's close button does.

  window_screen.py find SHOT.xwd ROW COLUMN FOREGROUND BACKGROUND TEXT
  window_screen.py placement SHOT.xwd     (prints ZOOM LEFT TOP; fails unless the bars are black)
  window_screen.py png SHOT.xwd OUT.png
  window_screen.py close WINDOW_ID
"""
import ctypes
import os
import struct
import sys
import zlib

FRAME_WIDTH, FRAME_HEIGHT = 640, 400
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]


def read_xwd(path):
    data = open(path, 'rb').read()
    header = struct.unpack('>25I', data[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = header[7], header[11], header[12], header[19]
    if bits_per_pixel != 32:
        sys.exit(f'{path}: {bits_per_pixel} bits per pixel, expected 32')
    start = header_size + 12 * colours
    order = '<' if byte_order == 0 else '>'
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
        rows.append([value & 0xFFFFFF for value in struct.unpack(f'{order}{width}I', line)])
    return width, height, rows


def font_glyphs(codes):
    """The glyphs of the given code points, straight from Debian's unifont.hex."""
    folders = os.environ.get('XDG_DATA_DIRS') or '/usr/local/share:/usr/share'
    for folder in folders.split(':'):
        path = os.path.join(folder, 'unifont', 'unifont.hex')
        if os.path.exists(path):
            glyphs = {}
            with open(path) as hex_file:
                for line in hex_file:
                    point, _, bits = line.strip().partition(':')
                    if int(point, 16) in codes:
                        glyphs[int(point, 16)] = [int(bits[i:i + 2], 16) for i in range(0, 32, 2)]
            return glyphs
    sys.exit('unifont.hex not found')


def frame_place(width, height):
    """The zoom and the frame's top left corner the window is expected to use."""
    zoom = min(width // FRAME_WIDTH, height // FRAME_HEIGHT)
    if zoom < 1:
        sys.exit(f'the window is {width}x{height}, smaller than the frame')
    return zoom, (width - zoom * FRAME_WIDTH) // 2, (height - zoom * FRAME_HEIGHT) // 2


def placement(shot):
    width, height, pixels = read_xwd(shot)
    zoom, left, top = frame_place(width, height)
    for y in range(height):
        inside_rows = top <= y < top + zoom * FRAME_HEIGHT
        for x in range(width):
            if not (inside_rows and left <= x < left + zoom * FRAME_WIDTH) and pixels[y][x] != 0:
                print(f'pixel ({x}, {y}) outside the frame is {pixels[y][x]:06x}, not black', file=sys.stderr)
                return 1
    print(zoom, left, top)
    return 0


def find(shot, row, column, foreground, background, text):
    width, height, pixels = read_xwd(shot)
    zoom, left, top = frame_place(width, height)
    glyphs = font_glyphs({ord(c) for c in text})
    cell = 16 * zoom  # 40 columns: each glyph pixel is two frame pixels wide
    wrong = 0
    for index, character in enumerate(text):
        x0 = left + (column - 1 + index) * cell
        y0 = top + (row - 1) * cell
        glyph = glyphs[ord(character)]
        for y in range(cell):
            for x in range(cell):
                lit = (glyph[y // zoom] >> (7 - x // (2 * zoom))) & 1
                expected = PALETTE[foreground] if lit else PALETTE[background]
                if pixels[y0 + y][x0 + x] != expected:
                    wrong += 1
    if wrong:
        print(f'({row}, {column}) "{text}": {wrong} pixels differ', file=sys.stderr)
        return 1
    return 0


def png(shot, out):
    width, height, pixels = read_xwd(shot)
    raw = b''.join(b'\0' + b''.join(struct.pack('>I', p)[1:] for p in row) for row in pixels)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(out, 'wb') as image:
        image.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                    chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
    return 0


class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('data', ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [('client', ClientMessage), ('pad', ctypes.c_long * 24)]


def close(window):
    x = ctypes.cdll.LoadLibrary('libX11.so.6')
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit('cannot open the display')
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x.XInternAtom(display, b'WM_PROTOCOLS', 0)
    event.client.format = 32
    event.client.data[0] = x.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
    event.client.data[1] = 0  # CurrentTime
    x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x.XFlush(display)
    return 0


if __name__ == '__main__':
    command = sys.argv[1]
    if command == 'find':
        sys.exit(find(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]),
                      sys.argv[7]))
    if command == 'placement':
        sys.exit(placement(sys.argv[2]))
    if command == 'png':
        sys.exit(png(sys.argv[2], sys.argv[3]))
    if command == 'close':
        sys.exit(close(int(sys.argv[2], 0)))
    sys.exit(__doc__)
