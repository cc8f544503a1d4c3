"""Finds and loads the native library, as the platform's loader would.

Where it comes from, first match:
  1. the path given to Library(path=...), or in KORVOTLX8_LIBRARY;
  2. the platform's search by name: libKorvoTLX8.so.1 (its soname) on Linux,
     KorvoTLX8.dll on the PATH on Windows.
The simulated readers (simulated=True, or KORVOTLX8_SIMULATED=1) are the HID
layer in the folder korvotlx8/sim (sim on Windows) below the library's: it is
loaded first, so that the library's need for the HID layer is met by it.
"""
from __future__ import annotations

import ctypes
import ctypes.util
import os
import struct
import sys
import sysconfig
from typing import List, Optional, Tuple

LIBRARY_VARIABLE = "KORVOTLX8_LIBRARY"
SIMULATED_VARIABLE = "KORVOTLX8_SIMULATED"

_WINDOWS = sys.platform == "win32"
if _WINDOWS:
    LIBRARY_NAME = "KorvoTLX8.dll"
    HID_NAME = "KorvoUsbHid.dll"
    SIM_FOLDER = "sim"
else:
    LIBRARY_NAME = "libKorvoTLX8.so.1"
    HID_NAME = "libKorvoUsbHid.so.1"
    SIM_FOLDER = os.path.join("korvotlx8", "sim")


class LibraryNotFoundError(OSError):
    """The native library, or the simulated HID layer, could not be loaded."""


def _loader_class() -> type:
    # The 32-bit Windows DLL's functions are __stdcall; on 64-bit Windows
    # there is one convention, and elsewhere the platform's C convention.
    if _WINDOWS and struct.calcsize("P") == 4:
        return ctypes.WinDLL  # type: ignore[attr-defined]
    return ctypes.CDLL


def _library_folders() -> List[str]:
    """Folders where the system's loader finds libraries by name, in its
    order, for finding the simulated HID layer beside a library loaded by name."""
    if _WINDOWS:
        found = ctypes.util.find_library(LIBRARY_NAME)
        return [os.path.dirname(found)] if found else []
    folders = [f for f in os.environ.get("LD_LIBRARY_PATH", "").split(":") if f]
    multiarch = sysconfig.get_config_var("MULTIARCH")
    for prefix in ("/usr/local/lib", "/usr/lib", "/lib"):
        if multiarch:
            folders.append(f"{prefix}/{multiarch}")
        folders.append(prefix)
    return folders


def _simulated_folder(library_path: Optional[str]) -> Tuple[str, str]:
    """The simulated HID layer's folder, and the library to load with it."""
    if library_path:
        folder = os.path.join(os.path.dirname(os.path.abspath(library_path)), SIM_FOLDER)
        return folder, library_path
    for base in _library_folders():
        if os.path.isfile(os.path.join(base, SIM_FOLDER, HID_NAME)):
            return os.path.join(base, SIM_FOLDER), os.path.join(base, LIBRARY_NAME)
    raise LibraryNotFoundError(f"no simulated HID layer ({SIM_FOLDER}/{HID_NAME}) beside {LIBRARY_NAME} "
                               f"in {', '.join(_library_folders()) or 'the load path'}; "
                               f"set {LIBRARY_VARIABLE} to the library's path")


def _wants_simulated(simulated: Optional[bool]) -> bool:
    if simulated is not None:
        return simulated
    return os.environ.get(SIMULATED_VARIABLE, "") not in ("", "0")


def load(path: Optional[str] = None, simulated: Optional[bool] = None) -> ctypes.CDLL:
    """Loads the native library (see the module's text for where from)."""
    path = path or os.environ.get(LIBRARY_VARIABLE) or None
    loader = _loader_class()
    target = path
    if _wants_simulated(simulated):
        folder, target = _simulated_folder(path)
        hid = os.path.join(folder, HID_NAME)
        try:
            loader(hid, mode=ctypes.RTLD_GLOBAL)
        except OSError as e:
            raise LibraryNotFoundError(f"cannot load the simulated HID layer {hid}: {e}") from e
    if target is None:
        target = (ctypes.util.find_library("KorvoTLX8") if _WINDOWS else None) or LIBRARY_NAME
    try:
        return loader(target)
    except OSError as e:
        raise LibraryNotFoundError(f"cannot load {target}: {e}; install libkorvotlx8-1, "
                                   f"or set {LIBRARY_VARIABLE} to the library's path") from e
