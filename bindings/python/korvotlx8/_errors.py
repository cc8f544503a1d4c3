"""The library's result codes as exceptions, one class for each."""
from __future__ import annotations

from typing import Dict, Tuple, Type

# Code: (name in tlx8.h, text of tlx8_result_text.h). The tests check this
# table against that header.
RESULTS: Dict[int, Tuple[str, str]] = {
    0: ("TLX8_OK", "success"),
    1: ("TLX8_ERR_FAILED", "the operation failed, or the reply held no frame"),
    2: ("TLX8_ERR_NO_DEVICE", "no reader found (none attached, or it was unplugged)"),
    4: ("TLX8_ERR_ACCESS_DENIED", "access to the reader was denied"),
    5: ("TLX8_ERR_INVALID_ARGUMENT", "the library refused an argument"),
    7: ("TLX8_ERR_BUFFER_TOO_SMALL", "a text from the reader was too long"),
    8: ("TLX8_ERR_TOO_MANY_OPEN", "too many readers are open"),
    10: ("TLX8_ERR_TIMEOUT", "the reader did not answer in time"),
    11: ("TLX8_ERR_WRITE_FAILED", "the report could not be written to the reader"),
    12: ("TLX8_ERR_READ_FAILED", "the reply could not be read from the reader"),
}
UNKNOWN_TEXT = "unknown result code"


class Tlx8Error(Exception):
    """A call of the library failed: `code` is its result code, `name` the
    code's name in tlx8.h (None for a code the library does not document),
    `text` what it means, `function` the C function that answered."""

    code: int = -1

    def __init__(self, code: int, function: str = "") -> None:
        self.code = code
        self.name = result_name(code)
        self.text = result_text(code)
        self.function = function
        where = f"{function}: " if function else ""
        super().__init__(f"{where}{self.text} ({self.name or code})")


class FailedError(Tlx8Error):
    code = 1


class NoDeviceError(Tlx8Error):
    code = 2


class AccessDeniedError(Tlx8Error, PermissionError):
    code = 4


class InvalidArgumentError(Tlx8Error, ValueError):
    code = 5


class BufferTooSmallError(Tlx8Error):
    code = 7


class TooManyOpenError(Tlx8Error):
    code = 8


class ReaderTimeoutError(Tlx8Error, TimeoutError):
    code = 10


class WriteFailedError(Tlx8Error):
    code = 11


class ReadFailedError(Tlx8Error):
    code = 12


_CLASSES: Dict[int, Type[Tlx8Error]] = {
    cls.code: cls
    for cls in (FailedError, NoDeviceError, AccessDeniedError, InvalidArgumentError, BufferTooSmallError,
                TooManyOpenError, ReaderTimeoutError, WriteFailedError, ReadFailedError)
}


def result_name(code: int) -> "str | None":
    """The name of a result code in tlx8.h, such as "TLX8_ERR_TIMEOUT"; None
    for a value that is no result code of the library."""
    entry = RESULTS.get(code)
    return entry[0] if entry else None


def result_text(code: int) -> str:
    """What a result code means, in one line."""
    entry = RESULTS.get(code)
    return entry[1] if entry else UNKNOWN_TEXT


def error_for(code: int, function: str = "") -> Tlx8Error:
    """The exception for a failed call: the class of its code, or Tlx8Error
    itself for a code the library does not document."""
    return _CLASSES.get(code, Tlx8Error)(code, function)
