// The own file against crashes and a second writer: a save cut short at every step, saving
// processes killed at random moments, two processes adding at once, and who may read the copies
// a save makes. POSIX: uses fork().

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/dictionary/loaded_dictionary.h"
#include "core/own/file_store.h"
#include "core/own/own_file.h"
#include "tests/support/temp_folder.h"

namespace grymka {
namespace {

// "emoticon|meaning" of every own entry, as the program would load the file.
std::vector<std::string> ownEntries(const TempFolder& folder, const std::filesystem::path& file) {
    const auto program = folder.path() / "program.dat";
    if (!std::filesystem::exists(program)) {
        folder.write("program.dat", ":-) ## uśmiech\n");
    }
    const auto d = loadDictionaries(program, file);
    EXPECT_EQ(d->ownFileProblem(), "");
    std::vector<std::string> entries;
    for (std::int32_t slot = 1; slot <= d->ownEntryCount(); ++slot) {
        entries.push_back(std::string(d->emoticonUtf8(slot)) + "|" +
                          std::string(d->meaningUtf8(slot)));
    }
    return entries;
}

// Runs `work` in a child process and waits for it; returns its exit status.
template <class Work>
int inChild(Work&& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

const char* stepName(SaveStep step) {
    switch (step) {
        case SaveStep::Locked:
            return "Locked";
        case SaveStep::Read:
            return "Read";
        case SaveStep::TempHalfWritten:
            return "TempHalfWritten";
        case SaveStep::TempWritten:
            return "TempWritten";
        case SaveStep::TempFlushed:
            return "TempFlushed";
        case SaveStep::Replaced:
            return "Replaced";
        case SaveStep::FolderSynced:
            return "FolderSynced";
    }
    return "?";
}

constexpr SaveStep kSteps[] = {
    SaveStep::Locked,      SaveStep::Read,     SaveStep::TempHalfWritten, SaveStep::TempWritten,
    SaveStep::TempFlushed, SaveStep::Replaced, SaveStep::FolderSynced};

struct CrashCase {
    const char* name;
    std::string before;
    std::function<void(const std::filesystem::path&)> save;
};

void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

class CrashAtEveryStep : public ::testing::TestWithParam<CrashCase> {};

// The process ends right after a step, as a kill or a power cut would end it: no destructor,
// no clean-up. The file then holds the old entries or the new ones, byte for byte one of the
// two files, and the next save works.
TEST_P(CrashAtEveryStep, LeavesTheOldFileOrTheNew) {
    const CrashCase& c = GetParam();
    TempFolder folder;
    const auto file = folder.path() / "grymka" / "grymy.dat";
    std::filesystem::create_directories(file.parent_path());

    // The file the save makes when nothing stops it.
    folder.write("grymka/grymy.dat", c.before);
    const auto oldEntries = ownEntries(folder, file);
    c.save(file);
    const std::string newBytes = readBytes(file);
    const auto newEntries = ownEntries(folder, file);
    ASSERT_NE(oldEntries, newEntries);

    std::map<std::string, int> outcomes;
    for (const SaveStep crashAt : kSteps) {
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        folder.write("grymka/grymy.dat", c.before);
        const int status = inChild([&] {
            setSaveStepHook([crashAt](SaveStep step) {
                if (step == crashAt) {
                    ::_exit(42);
                }
            });
            c.save(file);
        });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << stepName(crashAt);
        const std::string bytes = readBytes(file);
        const bool old = bytes == c.before;
        EXPECT_TRUE(old || bytes == newBytes) << "after " << stepName(crashAt);
        EXPECT_EQ(ownEntries(folder, file), old ? oldEntries : newEntries);
        ++outcomes[old ? "old" : "new"];
        // A temporary file left by the crash is no obstacle.
        std::filesystem::remove(file);
        folder.write("grymka/grymy.dat", c.before);
        c.save(file);
        EXPECT_EQ(readBytes(file), newBytes) << "the save after a crash at " << stepName(crashAt);
    }
    // Up to the rename the old file stays; from it on, the new one is there.
    EXPECT_EQ(outcomes["old"], 5);
    EXPECT_EQ(outcomes["new"], 2);
}

INSTANTIATE_TEST_SUITE_P(
    OwnFile, CrashAtEveryStep,
    ::testing::Values(CrashCase{"Add", "# moje\r\nxD ## śmiech\r\n",
                                [](const auto& file) { addOwnEntry(file, ":-P", "język"); }},
                      CrashCase{"Remove", "xD ## śmiech\n:-P ## język\n# koniec",
                                [](const auto& file) { removeOwnEntries(file, "xD"); }},
                      CrashCase{"AddThatMakesAWindows1250FileUtf8", "xD ## \x9Cmiech\n",
                                [](const auto& file) { addOwnEntry(file, "😀", "radość"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A private own file (0600) stays private in every copy a save makes, from its first byte and
// also when the save dies half-way: the temporary file, and the backup of a Windows-1250 file
// that becomes UTF-8.
struct PrivateCase {
    const char* name;
    std::string before;
    bool staleTemporary;  // a temporary file readable by all, left by an older crash
    const char* copy;     // the copy to check, beside the file
    std::function<void(const std::filesystem::path&)> save;
};

void PrintTo(const PrivateCase& c, std::ostream* os) {
    *os << c.name;
}

class PrivateFile : public ::testing::TestWithParam<PrivateCase> {};

TEST_P(PrivateFile, StaysPrivateInEveryCopy) {
    const PrivateCase& c = GetParam();
    struct CommonUmask {
        mode_t before = ::umask(022);
        ~CommonUmask() { ::umask(before); }
    } commonUmask;
    TempFolder folder;
    const auto file = folder.path() / "grymka" / "grymy.dat";
    std::filesystem::create_directories(file.parent_path());
    folder.write("grymka/grymy.dat", c.before);
    std::filesystem::permissions(file, std::filesystem::perms(0600));
    const auto copy = file.string() + c.copy;
    if (c.staleTemporary) {
        folder.write("grymka/grymy.dat.tmp", "stare");
        std::filesystem::permissions(file.string() + ".tmp", std::filesystem::perms(0644));
    }
    const auto modeOf = [](const std::filesystem::path& f) {
        struct stat info {};
        return ::stat(f.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
    };
    // Dies with half of the new text written.
    const int status = inChild([&] {
        setSaveStepHook([](SaveStep step) {
            if (step == SaveStep::TempHalfWritten) {
                ::_exit(42);
            }
        });
        c.save(file);
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42);
    EXPECT_EQ(modeOf(copy), 0600) << copy;
    // Done in full.
    std::filesystem::remove(copy);
    c.save(file);
    EXPECT_EQ(modeOf(file), 0600);
    if (std::string_view(c.copy) != ".tmp") {
        EXPECT_EQ(modeOf(copy), 0600) << copy;
    }
}

INSTANTIATE_TEST_SUITE_P(
    OwnFile, PrivateFile,
    ::testing::Values(PrivateCase{"TheTemporaryFile", "xD ## śmiech\n", false, ".tmp",
                                  [](const auto& file) { addOwnEntry(file, ":-P", "język"); }},
                      PrivateCase{"ATemporaryFileLeftByACrash", "xD ## śmiech\n", true, ".tmp",
                                  [](const auto& file) { addOwnEntry(file, ":-P", "język"); }},
                      PrivateCase{"TheBackupOfAWindows1250File", "xD ## \x9Cmiech\n", false, ".bak",
                                  [](const auto& file) { addOwnEntry(file, "😀", "radość"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A process that saves again and again, killed with SIGKILL at a random moment, round after
// round: every entry saved before the kill is in the file, in order, and nothing else is.
TEST(OwnFile, SavingProcessesKilledAtRandomLoseNoSavedEntry) {
    TempFolder folder;
    const auto file = folder.path() / "grymka" / "grymy.dat";
    // The step each child reached last, where the parent can read it after the kill.
    auto* lastStep = static_cast<std::atomic<int>*>(::mmap(nullptr, sizeof(std::atomic<int>),
                                                           PROT_READ | PROT_WRITE,
                                                           MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(lastStep, MAP_FAILED);
    std::mt19937 random(20261213);
    constexpr int kRounds = 100;
    std::vector<std::string> expected;
    std::map<std::string, int> killedAfter;
    int savedInAll = 0;
    for (int round = 0; round < kRounds; ++round) {
        lastStep->store(-1);
        const pid_t child = ::fork();
        if (child == 0) {
            setSaveStepHook([lastStep](SaveStep step) { lastStep->store(static_cast<int>(step)); });
            for (int i = 0;; ++i) {
                addOwnEntry(file, "r" + std::to_string(round) + "-" + std::to_string(i), "wpis");
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<>(500, 20000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const int step = lastStep->load();
        ++killedAfter[step < 0 ? "before the first save" : stepName(static_cast<SaveStep>(step))];

        const auto entries =
            std::filesystem::exists(file) ? ownEntries(folder, file) : std::vector<std::string>{};
        ASSERT_GE(entries.size(), expected.size()) << "round " << round;
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), entries.begin()))
            << "round " << round << ": an earlier entry changed";
        for (std::size_t k = expected.size(); k < entries.size(); ++k) {
            ASSERT_EQ(entries[k], "r" + std::to_string(round) + "-" +
                                      std::to_string(k - expected.size()) + "|wpis")
                << "round " << round;
        }
        savedInAll += static_cast<int>(entries.size() - expected.size());
        expected = entries;
    }
    ::munmap(lastStep, sizeof(std::atomic<int>));
    std::cout << "[ KILLS    ] " << kRounds << " saving processes killed, " << savedInAll
              << " entries saved, none lost or broken; the kill came after:";
    for (const auto& [step, count] : killedAfter) {
        std::cout << ' ' << step << " " << count << ';';
    }
    std::cout << '\n';
    EXPECT_GT(savedInAll, 0);
}

// Two processes add 200 entries each at the same time: the lock makes each save read the file
// with the other's entries in it, so all 400 arrive.
TEST(OwnFile, TwoProcessesAddingAtOnceLoseNothing) {
    TempFolder folder;
    const auto file = folder.path() / "grymka" / "grymy.dat";
    constexpr int kEach = 200;
    int startGate[2];
    ASSERT_EQ(::pipe(startGate), 0);
    std::vector<pid_t> children;
    for (const char* name : {"a", "b"}) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(startGate[1]);
            char go = 0;
            (void)!::read(startGate[0], &go, 1);  // both begin together
            for (int i = 0; i < kEach; ++i) {
                addOwnEntry(file, std::string(name) + std::to_string(i),
                            "wpis " + std::to_string(i));
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(startGate[0]);
    const auto started = std::chrono::steady_clock::now();
    ::close(startGate[1]);  // end of file: both children go
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);

    const auto entries = ownEntries(folder, file);
    ASSERT_EQ(entries.size(), 2U * kEach);
    for (const std::string name : {"a", "b"}) {
        // Each process's entries are all there, in the order it added them.
        std::vector<std::string> ofOne;
        for (const std::string& entry : entries) {
            if (entry.starts_with(name)) {
                ofOne.push_back(entry);
            }
        }
        ASSERT_EQ(ofOne.size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            EXPECT_EQ(ofOne[static_cast<std::size_t>(i)],
                      name + std::to_string(i) + "|wpis " + std::to_string(i));
        }
    }
    std::cout << "[ TWO      ] 2 processes x " << kEach << " adds: " << entries.size()
              << " entries in " << took.count() << " s\n";
}

}  // namespace
}  // namespace grymka
