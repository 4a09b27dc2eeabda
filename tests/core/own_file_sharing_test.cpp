// The own file while other programs use it: a second process holds the file open, as another
// copy of the program, a virus scanner or the search indexer do, or holds the save lock, as
// another save does. Saves go through, or wait a few seconds and fail with a message that says
// why and leaves the file as it was. Runs on Linux and, cross-built, under Wine.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "core/dictionary/loaded_dictionary.h"
#include "core/own/own_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace grymka {
namespace {

using ::testing::HasSubstr;

std::string utf8(const std::filesystem::path& file) {
    const auto name = file.u8string();
    return std::string(name.begin(), name.end());
}

// A test's own file, the program's dictionary beside it, and the second process.
class OtherProgram : public ::testing::Test {
protected:
    OtherProgram() {
        program_ = folder_.write("program.dat", ":-) ## uśmiech\n");
        std::filesystem::create_directories(ownFile().parent_path());
    }
    ~OtherProgram() override { setSaveWaitLimit(kSaveWaitLimit); }

    std::filesystem::path ownFile() const { return folder_.path() / "grymka" / "grymy.dat"; }
    std::shared_ptr<const LoadedDictionary> load() const {
        return loadDictionaries(program_, ownFile());
    }
    // Sends the holder a command about the own file; it must answer `expected`.
    void tellHolder(const std::string& command, const std::string& expected = "held") {
        ASSERT_EQ(holder_.ask(command + " " + utf8(ownFile())), expected) << command;
    }
    // An add that must fail with a message that names the file and gives `reason`.
    void expectAddFails(const std::string& reason) const;

    TempFolder folder_;
    std::filesystem::path program_;
    ChildProcess holder_{besideTestProgram(GRYMKA_FILE_HOLDER_NAME), {}};
};

void OtherProgram::expectAddFails(const std::string& reason) const {
    const auto started = std::chrono::steady_clock::now();
    try {
        addOwnEntry(ownFile(), ":P", "język");
        ADD_FAILURE() << "saved, although " << reason;
    } catch (const SaveError& error) {
        std::cout
            << "[ GAVE UP  ] after "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
            << " s: " << error.what() << '\n';
        EXPECT_THAT(error.what(), HasSubstr("„" + utf8(ownFile()) + "”"));
        EXPECT_THAT(error.what(), HasSubstr(reason));
    }
}

// --- Held open --------------------------------------------------------------------------------

class HeldOpen : public OtherProgram, public ::testing::WithParamInterface<const char*> {};

// The holder opens the file as it is before every save, so each save replaces a file that is
// open elsewhere.
TEST_P(HeldOpen, AddChangeAndRemoveGoThrough) {
    folder_.write("grymka/grymy.dat", "xD ## śmiech\n");
    tellHolder(GetParam());
    addOwnEntry(ownFile(), ":P", "język");
    tellHolder(GetParam());
    changeEntry(*load(), 1, "xD", "głośny śmiech");
    tellHolder(GetParam());
    EXPECT_TRUE(removeOwnEntry(*load(), 2));
    tellHolder(GetParam());
    EXPECT_EQ(removeOwnEntries(ownFile(), "xD"), 1);
    EXPECT_EQ(readBytes(ownFile()), "");
    EXPECT_EQ(load()->ownFileProblem(), "");
}

INSTANTIATE_TEST_SUITE_P(
    OwnFile, HeldOpen,
    ::testing::Values("open-allowing-replace",  // as an indexer or a scanner that shares delete
                      "open-as-reader"),        // as another copy of this program reads it
    [](const auto& info) {
        return std::string(info.param) == "open-as-reader" ? "ByThisProgramsReader"
                                                           : "ByAReaderThatAllowsReplace";
    });

#ifdef _WIN32  // on POSIX an open file never stands in the way of a rename
TEST_F(OtherProgram, AFileHeldAgainstReplaceFailsTheSaveAfterAWhileAndSaysWhy) {
    const std::string before = "xD ## śmiech\r\n";
    folder_.write("grymka/grymy.dat", before);
    tellHolder("open-refusing-replace");
    setSaveWaitLimit(std::chrono::milliseconds(1500));
    expectAddFails("plik jest otwarty w innym programie");
    EXPECT_EQ(readBytes(ownFile()), before);
    EXPECT_FALSE(std::filesystem::exists(ownFile().string() + ".tmp"));

    // Let go within the wait, the file is replaced after all.
    setSaveWaitLimit(std::chrono::seconds(20));
    ASSERT_EQ(holder_.ask("release-after 300"), "ok");
    addOwnEntry(ownFile(), ":P", "język");
    EXPECT_EQ(readBytes(ownFile()), before + ":P ## język\r\n");
}
#endif

// --- The save lock ----------------------------------------------------------------------------

// Another save holding the lock for long (a grymka-cli --import stopped with Ctrl+Z, a hung
// network folder): the save gives up after the wait instead of hanging the window.
TEST_F(OtherProgram, ASaveWaitsForTheLockOnlyAWhile) {
    const std::string before = "xD ## śmiech\n";
    folder_.write("grymka/grymy.dat", before);
    tellHolder("lock");
    // Let go in 3 s in any case, so that a save that waits for ever fails the test instead of
    // hanging it.
    ASSERT_EQ(holder_.ask("release-after 3000"), "ok");
    setSaveWaitLimit(std::chrono::milliseconds(300));
    expectAddFails("inny program właśnie zapisuje ten plik");
    EXPECT_EQ(readBytes(ownFile()), before);

    // A lock let go within the wait is taken, and the save goes through.
    tellHolder("lock");  // answered once the holder let go of the first one
    ASSERT_EQ(holder_.ask("release-after 300"), "ok");
    setSaveWaitLimit(std::chrono::seconds(20));
    addOwnEntry(ownFile(), ":P", "język");
    EXPECT_EQ(readBytes(ownFile()), before + ":P ## język\n");
}

// How many threads and open files this process has; nothing where the system does not say
// (the counts are read from Linux's /proc; under Wine that /proc is Wine's own, whose files come
// and go).
std::optional<std::pair<std::size_t, std::size_t>> threadsAndOpenFiles() {
#ifdef _WIN32
    return std::nullopt;
#endif
    const std::filesystem::path tasks = "/proc/self/task";
    const std::filesystem::path files = "/proc/self/fd";
    std::error_code error;
    if (!std::filesystem::is_directory(tasks, error) ||
        !std::filesystem::is_directory(files, error)) {
        return std::nullopt;
    }
    const auto count = [](const std::filesystem::path& folder) {
        const std::filesystem::directory_iterator entries(folder);
        return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
    };
    return std::pair(count(tasks), count(files));
}

// A holder that never lets go: every save gives up, and each leaves nothing behind (no thread
// still waiting for the lock, no lock file still open), however often the user tries again.
TEST_F(OtherProgram, ASaveThatGivesUpLeavesNothingBehind) {
    folder_.write("grymka/grymy.dat", "xD ## śmiech\n");
    tellHolder("lock");
    setSaveWaitLimit(std::chrono::milliseconds(100));
    const auto before = threadsAndOpenFiles();
    for (int attempt = 0; attempt < 5; ++attempt) {
        expectAddFails("inny program właśnie zapisuje ten plik");
    }
    if (!before) {
        GTEST_SKIP() << "this system does not list a process's threads and open files";
    }
    EXPECT_EQ(threadsAndOpenFiles(), before) << "(threads, open files)";
}

}  // namespace
}  // namespace grymka
