// The stand-in services where there is no Windows registry.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "sysinfo/sysinfo.h"
#include "tests/support/sysinfo_fakes.h"
#include "tests/support/temp_folder.h"

namespace grymka::sysinfo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The key the launcher reads for the tool's path; here the platform registry answers its PATH
// value from the PATH variable, as the tests below show.
const std::string kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";

// Writes a shell script and sets its mode: the default 0755 makes it executable, 0644 does not.
void writeProgram(const TempFolder& folder, const std::string& name, const std::string& script,
                  mode_t mode = 0755) {
    const auto file = folder.write(name, "#!/bin/sh\n" + script + "\n");
    ::chmod(file.c_str(), mode);
}

// Sets PATH for one test and puts the old one back.
class StandInRegistry : public ::testing::Test {
protected:
    // PATH is kept only when set; an unset PATH comes back from TearDown as an empty one.
    void SetUp() override {
        if (const char* old = std::getenv("PATH")) {
            oldPath_ = old;
        }
    }
    void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }
    void setPath(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }

    // Members are made before SetUp runs: each test gets its own registry and two fresh folders.
    std::unique_ptr<Registry> registry = platformRegistry();
    TempFolder first;
    TempFolder second;

private:
    std::string oldPath_;
};

TEST_F(StandInRegistry, PathNamesTheBestProgramFoundNotTheFirstFolder) {
    writeProgram(first, "gnome-system-monitor", "true");
    writeProgram(second, "kinfocenter", "true");
    writeProgram(second, "hardinfo", "true", 0644);  // not executable: passed over
    // The relative entry comes first and the first folder holds an executable program, yet the
    // program in the second folder is expected: the choice goes by which program it is, not by
    // folder order.
    setPath("relative/bin:" + first.path().string() + ":" + second.path().string());

    std::string KeyVal;
    ASSERT_TRUE(GetKeyValue(*registry, kHKeyLocalMachine, kMsinfoKey, "PATH", KeyVal));
    EXPECT_EQ(KeyVal, (second.path() / "kinfocenter").string());
    // Registry names do not depend on case.
    ASSERT_TRUE(GetKeyValue(*registry, kHKeyLocalMachine,
                            "software\\microsoft\\shared tools\\msinfo", "path", KeyVal));
}

TEST_F(StandInRegistry, NothingElseIsThere) {
    writeProgram(first, "hardinfo", "true");
    setPath(first.path().string());
    std::string KeyVal = "x";
    // Only that one key and value answer: another key, another value name, or a root other than
    // kHKeyLocalMachine each read as absent.
    EXPECT_FALSE(GetKeyValue(*registry, kHKeyLocalMachine,
                             "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", KeyVal));
    EXPECT_FALSE(GetKeyValue(*registry, kHKeyLocalMachine, kMsinfoKey, "Other", KeyVal));
    EXPECT_FALSE(GetKeyValue(*registry, 0, kMsinfoKey, "PATH", KeyVal));
    KeyHandle key = 0;
    // Opening with this access mask instead of read is denied, though the key exists.
    EXPECT_EQ(registry->openKey(kHKeyLocalMachine, kMsinfoKey, 0x0002003F, key),
              kErrorAccessDenied);
}

TEST_F(StandInRegistry, WithoutAProgramTheLauncherShowsTheMessage) {
    // PATH names only an empty folder, so no program is found.
    setPath(first.path().string());
    testing::FakeFiles files;
    testing::FakeStarter starter;
    testing::FakeMessages messages;
    StartSysInfo({*registry, files, starter, messages});
    // The starter is never asked, and exactly the one unavailable message is shown.
    EXPECT_THAT(starter.attempts, IsEmpty());
    EXPECT_THAT(messages.shown, ElementsAre(kUnavailableMessage));
}

TEST(PosixFileFinder, CountsOnlyVisibleRegularFiles) {
    TempFolder folder;
    folder.write("MSINFO32.EXE", "x");
    folder.write(".hidden", "x");
    std::filesystem::create_directory(folder.path() / "sub");
    const auto finder = platformFileFinder();
    const std::string base = folder.path().string() + "/";

    // Only a visible regular file gives its name; a hidden file, a folder, a missing name and a
    // path through a file each give empty text.
    EXPECT_EQ(finder->findFile(base + "MSINFO32.EXE"), "MSINFO32.EXE");
    EXPECT_EQ(finder->findFile(base + ".hidden"), "");
    EXPECT_EQ(finder->findFile(base + "sub"), "");
    EXPECT_EQ(finder->findFile(base + "missing"), "");
    EXPECT_EQ(finder->findFile(base + "MSINFO32.EXE/below"), "");
    // The embedded NUL is kept by giving the length; the finder throws runtime_error for it rather
    // than answering empty.
    EXPECT_THROW(finder->findFile(base + std::string("a\0b", 3)), std::runtime_error);
}

// The path is one program file, spaces and all: a decoy that stands at the first space (as a
// command line split at blanks, or an unquoted one on Windows, would pick) must not run.
TEST(PosixStarter, StartsTheWholePathNotTheDecoyAtItsFirstSpace) {
    TempFolder folder;
    const auto marker = folder.path() / "started";
    const auto decoyMarker = folder.path() / "decoy started";
    // $0 is the path the script was started as and $# its argument count, both written into the
    // marker.
    writeProgram(folder, "tool with space", "echo \"$0|$#\" > '" + marker.string() + "'");
    // The decoy has the name that the text before the first space would give, and writes a marker
    // of its own.
    writeProgram(folder, "tool", "echo \"$0\" > '" + decoyMarker.string() + "'");
    const auto starter = platformStarter();
    const std::string program = (folder.path() / "tool with space").string();

    ASSERT_TRUE(starter->startProgram(program));
    // The program runs apart from the test, so the marker is polled up to 200 times every 25 ms,
    // five seconds in all.
    for (int wait = 0; wait < 200 && !std::filesystem::exists(marker); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(std::filesystem::exists(marker));
    std::ifstream said(marker);
    std::string line;
    std::getline(said, line);
    EXPECT_EQ(line, program + "|0");  // started as itself, with no arguments
    EXPECT_FALSE(std::filesystem::exists(decoyMarker));

    // A missing program and an empty path both give false rather than throwing.
    EXPECT_FALSE(starter->startProgram((folder.path() / "missing tool").string()));
    EXPECT_FALSE(starter->startProgram(""));
}

}  // namespace
}  // namespace grymka::sysinfo
