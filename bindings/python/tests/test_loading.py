"""Where the library comes from: each way, in a Python process of its own, as
the simulated layer reads its readers once per process."""
import os
import subprocess
import sys
import pathlib

import pytest

PACKAGE_ROOT = str(pathlib.Path(__file__).resolve().parents[1])
LIST = "import korvotlx8; print(' '.join(r.serial_number for r in korvotlx8.list_readers()))"


def run(code, **variables):
    env = {k: v for k, v in os.environ.items()
           if k not in ("KORVOTLX8_LIBRARY", "KORVOTLX8_SIMULATED", "LD_LIBRARY_PATH")}
    env.update(PYTHONPATH=PACKAGE_ROOT, KORVO_HID_SIM_READERS="ENV-1;ENV-2")
    env.update(variables)
    return subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, timeout=60)


def sim_folder(library_path):
    return os.path.join(os.path.dirname(library_path), "korvotlx8", "sim")


def test_path_and_simulated_from_the_environment(library_path):
    done = run(LIST, KORVOTLX8_LIBRARY=library_path, KORVOTLX8_SIMULATED="1")
    assert (done.returncode, done.stdout, done.stderr) == (0, "ENV-1 ENV-2\n", "")


def test_by_soname_from_the_load_path(library_path):
    # The documented way for any host: the simulated folder holds a link to
    # the library, found by its soname.
    done = run(LIST, LD_LIBRARY_PATH=sim_folder(library_path))
    assert (done.returncode, done.stdout, done.stderr) == (0, "ENV-1 ENV-2\n", "")


def test_simulated_beside_a_library_found_in_the_load_path(library_path):
    done = run(LIST, LD_LIBRARY_PATH=os.path.dirname(library_path), KORVOTLX8_SIMULATED="1")
    assert (done.returncode, done.stdout, done.stderr) == (0, "ENV-1 ENV-2\n", "")


def test_no_readers_is_an_empty_list(library_path):
    done = run(LIST + "; print(korvotlx8.Reader.open_serial('ENV-1'))",
               KORVOTLX8_LIBRARY=library_path, KORVOTLX8_SIMULATED="1", KORVO_HID_SIM_READERS="")
    assert done.stdout == "\n"
    assert "korvotlx8._errors.NoDeviceError: tlx8GetIndex: no reader found" in done.stderr


@pytest.mark.parametrize("variables,message", [
    ({"KORVOTLX8_LIBRARY": "/nonexistent/libKorvoTLX8.so.1"}, "cannot load /nonexistent/libKorvoTLX8.so.1"),
    ({"KORVOTLX8_LIBRARY": "/nonexistent/libKorvoTLX8.so.1", "KORVOTLX8_SIMULATED": "1"},
     "cannot load the simulated HID layer /nonexistent/korvotlx8/sim/libKorvoUsbHid.so.1"),
])
def test_a_missing_library_is_one_clear_error(variables, message):
    done = run("import korvotlx8\ntry:\n korvotlx8.list_readers()\nexcept korvotlx8.LibraryNotFoundError as e:\n print(e)",
               **variables)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith(message), done.stdout
