// Relative settings are taken from the folder the host was started in, even
// when it changes folder before its first HID call. Its runner starts it in
// its own folder with KORVO_HID_TRACE_TARGET naming the simulated readers'
// layer from there; this program names its trace file by a bare name.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "hid/KorvoUsbHid.h"
#include "trace_file.h"

#ifdef _WIN32
#include <direct.h>
#include <process.h>
#define chdir _chdir
#define getcwd _getcwd
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

const std::string kTraceFileName = "korvo-hid-working-folder-test-" + std::to_string(getpid()) + ".log";

std::string StartFolder() {
    char folder[4096];
    return getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

const std::string kStartFolder = [] {
    trace_test::SetVariable("KORVO_HID_TRACE_FILE", kTraceFileName);
    return StartFolder();
}();

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(RelativeSettings, AreTakenFromTheFolderTheHostStartedIn) {
    ASSERT_FALSE(kStartFolder.empty());
    const std::string startFile = kStartFolder + "/" + kTraceFileName;
    std::remove(startFile.c_str());
    const std::string elsewhere = trace_test::FromThisProgram("..");
    ASSERT_EQ(chdir(elsewhere.c_str()), 0) << elsewhere;
    std::remove(kTraceFileName.c_str());

    // The simulated readers' two of its own.
    EXPECT_EQ(GetHidUsbDeviceCount(0x23E7, 0), 2);

    const std::string trace = Contents(startFile);
    EXPECT_NE(trace.find("GetHidUsbDeviceCount(familyId=0x23E7, modelId=0x0000) -> 2 ("), std::string::npos) << trace;
    EXPECT_EQ(trace.find("cannot"), std::string::npos) << trace;
    EXPECT_EQ(Contents(kTraceFileName), "") << "a trace file in the folder changed to";
    std::remove(kTraceFileName.c_str());
    std::remove(startFile.c_str());
}

}  // namespace
