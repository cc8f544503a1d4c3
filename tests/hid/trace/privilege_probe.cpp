// A host that a test makes setgid: it loads the HID layer named by its
// argument, counts the readers through it and prints
//   secure=<the kernel's AT_SECURE> raised=<RunsWithRaisedPrivileges()>
//   count=<GetHidUsbDeviceCount(0x23E7, 0)>
// on one line. The secure flag is read here directly, so that the test can
// tell whether the system gave the run raised privileges at all.
#include <sys/auxv.h>

#include <cstdio>
#include <string>

#include "hid/KorvoUsbHid.h"
#include "platform/hid_layer_setting.h"
#include "platform/shared_module.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s HID-LAYER\n", argv[0]);
        return 2;
    }
    std::string error;
    const korvo_platform::ModuleHandle layer = korvo_platform::LoadModule(argv[1], error);
    if (layer == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const auto count = reinterpret_cast<decltype(&GetHidUsbDeviceCount)>(
        korvo_platform::ModuleFunction(layer, "GetHidUsbDeviceCount"));
    if (count == nullptr) {
        std::fprintf(stderr, "%s has no GetHidUsbDeviceCount\n", argv[1]);
        return 1;
    }
    std::printf("secure=%lu raised=%d count=%d\n", getauxval(AT_SECURE),
                korvo_platform::RunsWithRaisedPrivileges() ? 1 : 0, count(0x23E7, 0));
    return 0;
}
