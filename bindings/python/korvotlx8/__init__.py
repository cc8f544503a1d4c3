"""KorvoTLX8 for Python: Korvo TLX-8 card readers through the native library.

    import korvotlx8
    for info in korvotlx8.list_readers():
        print(info.index, info.serial_number, info.product)
    with korvotlx8.Reader.open_serial("TLX8-SIM-0001") as reader:
        reader.write(bytes([0x02, 0x41, 0x03, 0x00]))
        print(reader.read(timeout_ms=1000).hex(" "))

The library is loaded on first use: from KORVOTLX8_LIBRARY if set, else the
installed libKorvoTLX8.so.1 (KorvoTLX8.dll on Windows); KORVOTLX8_SIMULATED=1
loads the simulated readers with it. Library(path, simulated) loads one
explicitly, for the functions' `library` argument.
"""
from ._errors import (AccessDeniedError, BufferTooSmallError, FailedError, InvalidArgumentError, NoDeviceError,
                      ReaderTimeoutError, ReadFailedError, TooManyOpenError, Tlx8Error, WriteFailedError,
                      result_name, result_text)
from ._library import PORT_TEXT_SIZE, REPORT_SIZE, TEXT_LIMIT, Library, default_library
from ._loader import LIBRARY_VARIABLE, SIMULATED_VARIABLE, LibraryNotFoundError
from ._reader import Reader, ReaderInfo, find_reader, library_version, list_readers

__version__ = "1.1.0.2"

__all__ = [
    "AccessDeniedError", "BufferTooSmallError", "FailedError", "InvalidArgumentError", "NoDeviceError",
    "ReaderTimeoutError", "ReadFailedError", "TooManyOpenError", "Tlx8Error", "WriteFailedError",
    "result_name", "result_text", "PORT_TEXT_SIZE", "REPORT_SIZE", "TEXT_LIMIT", "Library", "default_library",
    "LIBRARY_VARIABLE", "SIMULATED_VARIABLE", "LibraryNotFoundError", "Reader", "ReaderInfo", "find_reader",
    "library_version", "list_readers",
]
