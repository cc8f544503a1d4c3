"""Readers: listing them, looking them up, and exchanging reports."""
from __future__ import annotations

import ctypes
from dataclasses import dataclass
from types import TracebackType
from typing import List, Optional, Type

from ._errors import InvalidArgumentError, NoDeviceError
from ._library import REPORT_SIZE, Library, decode_text, default_library, encode_text

DEFAULT_TIMEOUT_MS = 1000


@dataclass(frozen=True)
class ReaderInfo:
    """One attached reader."""

    index: int  #: its position, which Reader.open takes
    serial_number: str
    product: str


def _library(library: Optional[Library]) -> Library:
    return library if library is not None else default_library()


def list_readers(model_id: int = 0, library: Optional[Library] = None) -> List[ReaderInfo]:
    """The attached readers with USB product id `model_id` (0: every reader),
    in index order; empty when none is attached."""
    lib = _library(library)
    count = ctypes.c_int32(0)
    if lib.call_result("tlx8GetDeviceCount", ctypes.byref(count), model_id) == NoDeviceError.code:
        return []
    readers = []
    for index in range(count.value):
        serial, product = lib.text_buffer(), lib.text_buffer()
        lib.call("tlx8GetSerialNumber", index, model_id, serial)
        lib.call("tlx8GetDescriptionByIndex", index, model_id, product)
        readers.append(ReaderInfo(index, decode_text(serial), decode_text(product)))
    return readers


def find_reader(serial_number: str, library: Optional[Library] = None) -> int:
    """The index of the reader with a serial number; NoDeviceError when no
    attached reader has it."""
    index = ctypes.c_int32(0)
    _library(library).call("tlx8GetIndex", encode_text(serial_number), ctypes.byref(index))
    return index.value


def library_version(library: Optional[Library] = None) -> str:
    """The library's name and file version: "Korvo TLX-8 Lib ver - 1.1.0.2"."""
    lib = _library(library)
    text = lib.text_buffer()
    lib.call("tlx8LibVer", text, len(text))
    return decode_text(text)


class Reader:
    """An open reader. Use it in a `with` block, or close() it; it holds the
    value tlx8Open() stored and the library, nothing more."""

    def __init__(self, device: int, library: Library) -> None:
        """Takes a device value that tlx8Open() stored; use open() or
        open_serial() to open one."""
        self._device: Optional[int] = device
        self._library = library

    @classmethod
    def open(cls, index: int, library: Optional[Library] = None) -> "Reader":
        """Opens the reader at an index among all attached readers."""
        lib = _library(library)
        if index < 0:
            raise NoDeviceError(NoDeviceError.code, "tlx8Open")
        device = ctypes.c_uint32(0)
        lib.call("tlx8Open", ctypes.byref(device), index)
        return cls(device.value, lib)

    @classmethod
    def open_serial(cls, serial_number: str, library: Optional[Library] = None) -> "Reader":
        """Looks the reader up by serial number and opens it."""
        lib = _library(library)
        return cls.open(find_reader(serial_number, lib), lib)

    @property
    def device(self) -> int:
        """The value tlx8Open() stored, for the C interface."""
        return self._open_device()

    @property
    def closed(self) -> bool:
        return self._device is None

    def write(self, data: bytes, timeout_ms: int = DEFAULT_TIMEOUT_MS) -> None:
        """Sends up to 64 bytes as one report, padded with zeros."""
        device = self._open_device()
        if len(data) > REPORT_SIZE:
            raise InvalidArgumentError(InvalidArgumentError.code, f"tlx8Write: {len(data)} bytes")
        buffer = (ctypes.c_uint8 * REPORT_SIZE).from_buffer_copy(bytes(data).ljust(REPORT_SIZE, b"\0"))
        self._library.call("tlx8Write", device, buffer, len(data), None, timeout_ms)

    def read(self, timeout_ms: int = DEFAULT_TIMEOUT_MS) -> bytes:
        """Reads one report and gives the frame it carries; ReaderTimeoutError
        when none arrives within `timeout_ms`."""
        device = self._open_device()
        buffer = (ctypes.c_uint8 * REPORT_SIZE)()
        received = ctypes.c_int32(0)
        self._library.call("tlx8Read", device, buffer, REPORT_SIZE, ctypes.byref(received), timeout_ms)
        return bytes(buffer)[:max(0, min(received.value, REPORT_SIZE))]

    def close(self) -> None:
        """Closes the reader; closing it again does nothing."""
        if self._device is not None:
            device, self._device = self._device, None
            self._library.call("tlx8Close", device)

    def __enter__(self) -> "Reader":
        return self

    def __exit__(self, kind: Optional[Type[BaseException]], value: Optional[BaseException],
                 traceback: Optional[TracebackType]) -> None:
        self.close()

    def __del__(self) -> None:
        # A reader dropped without close() is closed quietly.
        if getattr(self, "_device", None) is not None:
            try:
                self.close()
            except Exception:  # noqa: BLE001 - nothing to report to at this point
                pass

    def __repr__(self) -> str:
        return f"<korvotlx8.Reader device={self._device}>" if self._device is not None else "<korvotlx8.Reader closed>"

    def _open_device(self) -> int:
        if self._device is None:
            raise NoDeviceError(NoDeviceError.code, "the reader is closed")
        return self._device
