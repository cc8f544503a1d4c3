"""Result codes: the exception of each, and the texts of the C header."""
import pathlib
import re

import pytest

import korvotlx8
from korvotlx8._errors import RESULTS, error_for

HEADER = pathlib.Path(__file__).resolve().parents[3] / "include" / "tlx8_result_text.h"

CLASSES = [
    (1, korvotlx8.FailedError, None),
    (2, korvotlx8.NoDeviceError, None),
    (4, korvotlx8.AccessDeniedError, PermissionError),
    (5, korvotlx8.InvalidArgumentError, ValueError),
    (7, korvotlx8.BufferTooSmallError, None),
    (8, korvotlx8.TooManyOpenError, None),
    (10, korvotlx8.ReaderTimeoutError, TimeoutError),
    (11, korvotlx8.WriteFailedError, None),
    (12, korvotlx8.ReadFailedError, None),
]


def header_table(function: str) -> dict:
    """case MACRO: return "..." pairs of one function of the C header."""
    text = HEADER.read_text()
    body = text[text.index(f"{function}(int32_t result)"):]
    body = body[:body.index("default:")]
    codes = dict(re.findall(r"#define (TLX8_\w+) (\d+)", (HEADER.parent / "tlx8.h").read_text()))
    return {int(codes[m]): t for m, t in re.findall(r'case (TLX8_\w+): return "([^"]*)";', body)}


def test_names_and_texts_are_the_c_headers():
    names = header_table("tlx8_result_name")
    texts = header_table("tlx8_result_text")
    assert len(names) == 10
    assert {code: (names[code], texts[code]) for code in names} == RESULTS
    assert korvotlx8.result_text(3) == re.search(r'default: return "([^"]*)"',
                                                 HEADER.read_text().split("tlx8_result_text(int32_t")[1]).group(1)


@pytest.mark.parametrize("code,cls,builtin", CLASSES)
def test_each_code_has_its_exception(code, cls, builtin):
    error = error_for(code, "tlx8Open")
    assert type(error) is cls and cls.code == code
    assert isinstance(error, korvotlx8.Tlx8Error)
    if builtin:
        assert isinstance(error, builtin)
    assert error.code == code
    assert error.name == RESULTS[code][0]
    assert error.text == RESULTS[code][1]
    assert str(error) == f"tlx8Open: {RESULTS[code][1]} ({RESULTS[code][0]})"


@pytest.mark.parametrize("code", [-1, 3, 6, 9, 13, 2**31 - 1])
def test_an_undocumented_code_is_the_base_exception(code):
    error = error_for(code)
    assert type(error) is korvotlx8.Tlx8Error
    assert (error.code, error.name, error.text) == (code, None, "unknown result code")
    assert korvotlx8.result_name(code) is None
