// A setgid host: the HID layers take none of their settings from the
// environment, as the loader takes no LD_LIBRARY_PATH. The probe program is
// copied and made setgid to a group other than the test's real one, which
// gives its runs AT_SECURE; the same copy without the bit shows that the
// settings are read otherwise. Where the system gives the setgid copy no
// raised privileges (no second group to use, a nosuid folder, no_new_privs),
// the test is skipped and says why: it then proves nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string TempFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

// A group the probe can be made setgid to: one other than the real group.
bool OtherGroup(gid_t& group) {
    if (geteuid() == 0) {
        group = getgid() == 65534 ? 65533 : 65534;
        return true;
    }
    gid_t groups[256];
    const int count = getgroups(256, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != getgid()) {
            group = groups[i];
            return true;
        }
    }
    return false;
}

struct ProbeRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The probe at `program` with only `environment`, counting through `layer`.
ProbeRun RunProbe(const std::string& program, const std::string& layer,
                  const std::map<std::string, std::string>& environment, const std::string& folder) {
    const std::string outPath = folder + "/out";
    const std::string errPath = folder + "/err";
    std::vector<std::string> texts = {program, layer};
    for (const auto& [name, value] : environment) texts.push_back(name + "=" + value);
    std::vector<char*> argv = {texts[0].data(), texts[1].data(), nullptr};
    std::vector<char*> envp;
    for (size_t i = 2; i < texts.size(); ++i) envp.push_back(texts[i].data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProbeRun run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = Contents(outPath);
    run.err = Contents(errPath);
    return run;
}

// A copy of the probe in a folder of the test's own, removed at the end.
class ProbeCopies : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/korvo-hid-privileged-XXXXXX";
        std::string folder = TempFolder() + pattern;
        ASSERT_NE(mkdtemp(folder.data()), nullptr) << folder;
        folder_ = folder;
        plain_ = folder_ + "/plain";
        raised_ = folder_ + "/setgid";
        for (const std::string& copy : {plain_, raised_}) {
            std::ofstream(copy, std::ios::binary) << std::ifstream(TRACE_TEST_PROBE, std::ios::binary).rdbuf();
            ASSERT_EQ(chmod(copy.c_str(), 0755), 0) << copy;
        }
        gid_t group = 0;
        if (!OtherGroup(group)) GTEST_SKIP() << "no group other than the real one to make the probe setgid to";
        ASSERT_EQ(chown(raised_.c_str(), static_cast<uid_t>(-1), group), 0) << raised_;
        ASSERT_EQ(chmod(raised_.c_str(), 02755), 0) << raised_;
        // Folders of the test's own are 0700: let the setgid copy into its own.
        ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
        const ProbeRun check = RunProbe(raised_, TRACE_TEST_SIM_LAYER_PATH, {}, folder_);
        ASSERT_EQ(check.exitCode, 0) << check.err;
        if (check.out.rfind("secure=1 ", 0) != 0) {
            GTEST_SKIP() << "the setgid probe ran without raised privileges (" << check.out
                         << "): a nosuid folder or no_new_privs";
        }
    }
    void TearDown() override {
        if (folder_.empty()) return;
        for (const char* name : {"/plain", "/setgid", "/out", "/err", "/trace.log"}) {
            std::remove((folder_ + name).c_str());
        }
        rmdir(folder_.c_str());
    }

    std::string folder_;
    std::string plain_;
    std::string raised_;
};

const char kThreeReaders[] = "PRIV-1;PRIV-2;PRIV-3";

TEST_F(ProbeCopies, TheSimulatedReadersAreTheDefaultOnesWhenRaised) {
    const std::map<std::string, std::string> environment = {{"KORVO_HID_SIM_READERS", kThreeReaders}};
    const ProbeRun plain = RunProbe(plain_, TRACE_TEST_SIM_LAYER_PATH, environment, folder_);
    EXPECT_EQ(plain.out, "secure=0 raised=0 count=3\n") << plain.err;
    const ProbeRun raised = RunProbe(raised_, TRACE_TEST_SIM_LAYER_PATH, environment, folder_);
    EXPECT_EQ(raised.out, "secure=1 raised=1 count=2\n") << raised.err;
}

TEST_F(ProbeCopies, TheTraceLayerKeepsItsDefaultTargetAndStandardErrorWhenRaised) {
    const std::string traceFile = folder_ + "/trace.log";
    const std::map<std::string, std::string> environment = {{"KORVO_HID_SIM_READERS", kThreeReaders},
                                                            {"KORVO_HID_TRACE_TARGET", TRACE_TEST_SIM_LAYER_PATH},
                                                            {"KORVO_HID_TRACE_FILE", traceFile}};
    const ProbeRun plain = RunProbe(plain_, TRACE_TEST_TRACE_LAYER_PATH, environment, folder_);
    EXPECT_EQ(plain.out, "secure=0 raised=0 count=3\n") << plain.err;
    EXPECT_EQ(plain.err, "");
    EXPECT_NE(Contents(traceFile).find("GetHidUsbDeviceCount(familyId=0x23E7, modelId=0x0000) -> 3 ("),
              std::string::npos)
        << Contents(traceFile);
    std::remove(traceFile.c_str());

    const ProbeRun raised = RunProbe(raised_, TRACE_TEST_TRACE_LAYER_PATH, environment, folder_);
    ASSERT_EQ(raised.exitCode, 0) << raised.err;
    // Forwarded to the layer for real readers beside the library, not to the
    // simulated ones named; traced on standard error, not into the file named.
    EXPECT_EQ(raised.out.rfind("secure=1 raised=1 count=", 0), 0u) << raised.out;
    EXPECT_NE(raised.out, "secure=1 raised=1 count=3\n");
    EXPECT_FALSE(Exists(traceFile));
    EXPECT_NE(raised.err.find("GetHidUsbDeviceCount(familyId=0x23E7, modelId=0x0000) -> "), std::string::npos)
        << raised.err;
    EXPECT_EQ(raised.err.find("cannot"), std::string::npos) << raised.err;
}

}  // namespace
