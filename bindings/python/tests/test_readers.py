"""Listing, looking up, opening and exchanging with the simulated readers."""
import gc

import pytest

import korvotlx8
from korvotlx8 import Reader


def test_list_readers_gives_index_serial_number_and_product(lib):
    assert korvotlx8.list_readers(library=lib) == [
        korvotlx8.ReaderInfo(0, "PY-1", "First reader"),
        korvotlx8.ReaderInfo(1, "PY-2", "Second reader"),
    ]


@pytest.mark.parametrize("model_id,serials", [(0x0009, ["PY-2"]), (0x0007, [])])
def test_list_readers_selects_by_product_id(lib, model_id, serials):
    assert [r.serial_number for r in korvotlx8.list_readers(model_id, library=lib)] == serials


@pytest.mark.parametrize("serial,expected", [
    ("PY-2", 1),
    ("PY-1", 0),
    ("py-1", korvotlx8.NoDeviceError),
    ("", korvotlx8.NoDeviceError),
    ("S" * 126, korvotlx8.NoDeviceError),  # the longest the library takes
    ("S" * 127, korvotlx8.InvalidArgumentError),  # one too long
    ("PY-1\0X", korvotlx8.InvalidArgumentError),
    ("PY-\u0141", korvotlx8.InvalidArgumentError),  # not a single-byte character
])
def test_find_reader_at_the_text_bounds(lib, serial, expected):
    if isinstance(expected, int):
        assert korvotlx8.find_reader(serial, library=lib) == expected
    else:
        with pytest.raises(expected):
            korvotlx8.find_reader(serial, library=lib)


def test_library_version(lib):
    assert korvotlx8.library_version(lib).startswith("Korvo TLX-8 Lib ver - ")


def test_exchange_in_a_with_block(lib):
    with Reader.open_serial("PY-2", library=lib) as reader:
        reader.write(bytes([0x02, 0x41, 0x42, 0x03, 0x5A]))
        assert reader.read(timeout_ms=1000) == bytes([0x02, 0x41, 0x42, 0x03, 0x5A])
        device = reader.device
    assert reader.closed
    assert lib.call_result("tlx8Close", device) == korvotlx8.NoDeviceError.code


@pytest.mark.parametrize("size,expected", [(0, b""), (64, None), (65, korvotlx8.InvalidArgumentError)])
def test_write_sizes_at_the_report_bound(lib, size, expected):
    data = bytearray(b"A" * size)
    if size >= 2:
        data[62 if size == 64 else 1] = 0x03  # a frame of the whole report
    with Reader.open(0, library=lib) as reader:
        if isinstance(expected, type):
            with pytest.raises(expected):
                reader.write(bytes(data))
            return
        reader.write(bytes(data))
        assert reader.read() == (bytes(data) if expected is None else expected)


def test_read_with_nothing_to_read_times_out(lib):
    with Reader.open(1, library=lib) as reader:
        with pytest.raises(korvotlx8.ReaderTimeoutError) as caught:
            reader.read(timeout_ms=20)
        assert caught.value.code == 10 and caught.value.function == "tlx8Read"


@pytest.mark.parametrize("index", [-1, 2])
def test_open_refuses_an_index_past_the_readers(lib, index):
    with pytest.raises(korvotlx8.NoDeviceError):
        Reader.open(index, library=lib)


def test_a_closed_reader_refuses_everything_and_closes_once(lib):
    reader = Reader.open(0, library=lib)
    reader.close()
    reader.close()
    for operation in (lambda: reader.write(b"x"), lambda: reader.read(10), lambda: reader.device):
        with pytest.raises(korvotlx8.NoDeviceError):
            operation()


def test_a_dropped_reader_is_closed(lib):
    reader = Reader.open(0, library=lib)
    device = reader.device
    del reader
    gc.collect()
    assert lib.call_result("tlx8Close", device) == korvotlx8.NoDeviceError.code
