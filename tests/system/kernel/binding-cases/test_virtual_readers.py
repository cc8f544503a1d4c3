"""The Python module on the guest's virtual readers: VR-P1 loops back,
VR-P2 (product id 0009) stays silent. KORVOTLX8_LIBRARY names the library."""
import pytest

import korvotlx8


def test_lists_the_virtual_readers():
    readers = korvotlx8.list_readers()
    assert [(r.index, r.serial_number) for r in readers] == [(0, "VR-P1"), (1, "VR-P2")]
    assert [r.serial_number for r in korvotlx8.list_readers(0x0009)] == ["VR-P2"]


def test_exchanges_a_frame_by_serial_number():
    with korvotlx8.Reader.open_serial("VR-P1") as reader:
        reader.write(bytes([0x02, 0x41, 0x42, 0x03, 0x5A]))
        assert reader.read(timeout_ms=1000) == bytes([0x02, 0x41, 0x42, 0x03, 0x5A])


def test_a_silent_reader_times_out():
    with korvotlx8.Reader.open_serial("VR-P2") as reader:
        reader.write(b"\x01")
        with pytest.raises(korvotlx8.ReaderTimeoutError):
            reader.read(timeout_ms=200)


def test_an_unknown_serial_number_is_no_device():
    with pytest.raises(korvotlx8.NoDeviceError):
        korvotlx8.Reader.open_serial("VR-NONE")
