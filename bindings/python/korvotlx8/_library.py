"""The twelve functions of tlx8.h, declared for ctypes."""
from __future__ import annotations

import ctypes
from ctypes import POINTER, c_char_p, c_int32, c_uint8, c_uint16, c_uint32
from typing import Optional

from . import _loader
from ._errors import InvalidArgumentError, error_for

# The sizes of tlx8.h.
REPORT_SIZE = 64
TEXT_LIMIT = 127
PORT_TEXT_SIZE = 10
DEVICE_TYPE_USB_HID = 3

_TEXT = ctypes.c_char * TEXT_LIMIT

# Name: (argument types); every function returns an int32_t.
_PROTOTYPES = {
    "tlx8LibVer": (c_char_p, c_uint32),
    "tlx8GetDeviceCount": (POINTER(c_int32), c_uint16),
    "tlx8GetSerialNumber": (c_int32, c_uint16, c_char_p),
    "tlx8GetDescriptionByIndex": (c_int32, c_uint16, c_char_p),
    "tlx8GetIndex": (c_char_p, POINTER(c_int32)),
    "tlx8GetDescriptionBySerialNumber": (c_char_p, c_char_p),
    "tlx8GetPort": (c_char_p, c_char_p),
    "tlx8GetDeviceType": (c_char_p, POINTER(c_int32)),
    "tlx8Open": (POINTER(c_uint32), c_uint32),
    "tlx8Close": (c_uint32,),
    "tlx8Write": (c_uint32, POINTER(c_uint8), c_uint32, POINTER(c_int32), c_uint32),
    "tlx8Read": (c_uint32, POINTER(c_uint8), c_uint32, POINTER(c_int32), c_uint32),
}


def encode_text(text: str) -> bytes:
    """A text argument as the library takes it: single-byte characters,
    at most TEXT_LIMIT - 1 of them, no zero byte."""
    try:
        data = text.encode("latin-1")
    except UnicodeEncodeError as e:
        raise InvalidArgumentError(5, f"text {text!r} has characters beyond one byte") from e
    if len(data) >= TEXT_LIMIT or b"\0" in data:
        raise InvalidArgumentError(5, f"text of {len(data)} bytes")
    return data


def decode_text(buffer: "ctypes.Array[ctypes.c_char]") -> str:
    return buffer.value.decode("latin-1")


class Library:
    """The loaded native library with its functions declared. Calls raise
    the exception of their result code; nothing else is kept."""

    def __init__(self, path: Optional[str] = None, simulated: Optional[bool] = None) -> None:
        self._dll = _loader.load(path, simulated)
        for name, arguments in _PROTOTYPES.items():
            function = getattr(self._dll, name)
            function.argtypes = arguments
            function.restype = c_int32

    def call(self, name: str, *arguments: object) -> int:
        """Calls a function of tlx8.h; raises the exception of a failure."""
        code = getattr(self._dll, name)(*arguments)
        if code != 0:
            raise error_for(code, name)
        return code

    def call_result(self, name: str, *arguments: object) -> int:
        """Calls a function of tlx8.h and gives its result code as it is."""
        return int(getattr(self._dll, name)(*arguments))

    @staticmethod
    def text_buffer() -> "ctypes.Array[ctypes.c_char]":
        """An output text buffer as the library wants it: TEXT_LIMIT bytes
        holding an empty text."""
        return _TEXT()


_default: Optional[Library] = None


def default_library() -> Library:
    """The library that the module's functions use, loaded on first use from
    where the environment says (KORVOTLX8_LIBRARY, KORVOTLX8_SIMULATED)."""
    global _default
    if _default is None:
        _default = Library()
    return _default
