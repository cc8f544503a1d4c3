"""The binding on the simulated readers of the built library.

KORVOTLX8_LIBRARY names the library to test (the test command sets it);
the simulated HID layer is the one beside it. The readers are set here,
before the simulated layer first reads them (once per process).
"""
import os

import pytest

READERS = "PY-1,First reader;PY-2,Second reader,0009"
os.environ.setdefault("KORVO_HID_SIM_READERS", READERS)

import korvotlx8  # noqa: E402 - after the readers are set


@pytest.fixture(scope="session")
def library_path() -> str:
    path = os.environ.get(korvotlx8.LIBRARY_VARIABLE)
    assert path, f"set {korvotlx8.LIBRARY_VARIABLE} to the built libKorvoTLX8.so.1"
    return path


@pytest.fixture(scope="session")
def lib(library_path: str) -> korvotlx8.Library:
    return korvotlx8.Library(library_path, simulated=True)
