"""Returns once part of the screen changes: exits 0 as soon as the pixels of
the root window's rectangle X Y WIDTH HEIGHT differ from how they stood at
the start; 1 after TIMEOUT seconds, or once process PID no longer holds
FOLDER open, when given.
    screen_change.py X Y WIDTH HEIGHT TIMEOUT [PID FOLDER]"""
import ctypes
import os
import sys
import time


class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(Image)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]

x, y, width, height = (int(value) for value in sys.argv[1:5])
deadline = time.monotonic() + float(sys.argv[5])
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = x11.XDefaultRootWindow(display)


def pixels():
    image = x11.XGetImage(display, root, x, y, width, height, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("cannot read the screen")
    data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
    x11.XFree(image.contents.data)
    x11.XFree(image)
    return data


def holds_folder():
    if len(sys.argv) < 8:
        return True
    descriptors = f"/proc/{sys.argv[6]}/fd"
    try:
        return any(os.readlink(os.path.join(descriptors, fd)) == sys.argv[7] for fd in os.listdir(descriptors))
    except OSError:
        return False


first = pixels()
while pixels() == first:
    if time.monotonic() > deadline or not holds_folder():
        sys.exit(1)
