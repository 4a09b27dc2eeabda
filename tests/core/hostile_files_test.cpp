// What a user can put at grymy.dat besides a dictionary: each case ends in a correct load or in
// one LoadError that names the file and the problem in Polish, never in a hang or a crash.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <optional>

#include "core/dictionary/dictionary.h"
#include "core/files/load_error.h"
#include "tests/support/dictionary_invariants.h"
#include "tests/support/recording_rows.h"
#include "tests/support/temp_folder.h"

namespace grymka {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

struct Outcome {
    std::optional<LoadProblem> problem;  // empty when the load finished
    std::string message;
    std::int32_t lines = 0;
    std::int32_t entries = 0;
    std::vector<std::u16string> meanings;
    std::string brokenInvariant;
};

Outcome load(const std::filesystem::path& file, ByteSourceOpener opener = openRegularFile) {
    Outcome outcome;
    Dictionary dictionary(std::move(opener));
    RecordingRows list;
    try {
        dictionary.LoadM_0(file);
        dictionary.LoadM(file, list);
    } catch (const LoadError& error) {
        outcome.problem = error.problem();
        outcome.message = error.what();
        return outcome;
    }
    outcome.lines = dictionary.LineCount();
    outcome.entries = dictionary.EntryCount();
    for (std::int32_t slot = 1; slot <= dictionary.EntryCount() && slot <= 10; ++slot) {
        outcome.meanings.push_back(dictionary.Meanings(slot));
    }
    outcome.brokenInvariant = brokenDictionaryInvariant(dictionary, list.rows);
    return outcome;
}

// Loads on another thread, so that an open or read that blocks fails the test instead of hanging
// it. A reader blocked on a FIFO is set free by opening the FIFO's other end.
Outcome loadWithoutHanging(const std::filesystem::path& file,
                           ByteSourceOpener opener = openRegularFile) {
    auto attempt = std::async(std::launch::async, [&] { return load(file, opener); });
    if (attempt.wait_for(10s) == std::future_status::ready) {
        return attempt.get();
    }
    ADD_FAILURE() << "loading " << file << " blocked";
    const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
        ::close(writer);
    }
    attempt.wait();
    return {};
}

void expectError(const Outcome& outcome, LoadProblem problem, const std::string& words,
                 const std::filesystem::path& file) {
    ASSERT_TRUE(outcome.problem.has_value()) << "loaded " << outcome.lines << " lines";
    EXPECT_EQ(*outcome.problem, problem) << outcome.message;
    EXPECT_THAT(outcome.message, HasSubstr("Nie można wczytać słownika"));
    EXPECT_THAT(outcome.message, HasSubstr(file.string()));
    EXPECT_THAT(outcome.message, HasSubstr(words));
}

void makeSocket(const std::filesystem::path& file) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(file.string().size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, file.c_str());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(socket);  // the socket file stays
}

// --- Things at grymy.dat that are not a regular file ---------------------------------------

struct NotAFileCase {
    const char* name;
    // Puts something at `file` and returns the path to load (the same one, or another).
    std::function<std::filesystem::path(const std::filesystem::path& file)> make;
    LoadProblem problem;
    const char* words;
};

void PrintTo(const NotAFileCase& c, std::ostream* os) {
    *os << c.name;
}

class NotAFile : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(NotAFile, IsRefusedBeforeReadingWithoutBlocking) {
    TempFolder folder;
    const auto file = GetParam().make(folder.path() / "grymy.dat");
    expectError(loadWithoutHanging(file), GetParam().problem, GetParam().words, file);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NotAFile,
    ::testing::Values(
        NotAFileCase{"Folder",
                     [](const auto& file) {
                         std::filesystem::create_directory(file);
                         return file;
                     },
                     LoadProblem::IsFolder, "to jest folder, a nie plik"},
        NotAFileCase{"LinkToAFolder",
                     [](const auto& file) {
                         std::filesystem::create_directory_symlink("/tmp", file);
                         return file;
                     },
                     LoadProblem::IsFolder, "to jest folder, a nie plik"},
        // Opening a FIFO for reading waits for a writer that never comes.
        NotAFileCase{"Fifo",
                     [](const auto& file) {
                         EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
                         return file;
                     },
                     LoadProblem::NotRegular, "to nie jest zwykły plik"},
        NotAFileCase{"CharacterDevice",
                     [](const auto&) { return std::filesystem::path("/dev/null"); },
                     LoadProblem::NotRegular, "to nie jest zwykły plik"},
        // /dev/zero never ends and holds no line end: the count pass would run forever.
        NotAFileCase{"LinkToDevZero",
                     [](const auto& file) {
                         std::filesystem::create_symlink("/dev/zero", file);
                         return file;
                     },
                     LoadProblem::NotRegular, "to nie jest zwykły plik"},
        NotAFileCase{"Socket",
                     [](const auto& file) {
                         makeSocket(file);
                         return file;
                     },
                     LoadProblem::NotRegular, "to nie jest zwykły plik"},
        NotAFileCase{"DanglingLink",
                     [](const auto& file) {
                         std::filesystem::create_symlink(file.parent_path() / "nowhere", file);
                         return file;
                     },
                     LoadProblem::Missing, "plik nie istnieje"}),
    [](const auto& info) { return info.param.name; });

// --- A file the user may not read ----------------------------------------------------------

// Runs load_probe on `file`, as the user "nobody" when the test runs as root (root reads every
// file). Returns the probe's exit code and output, or nothing when privileges cannot be dropped.
std::optional<std::pair<int, std::string>> probe(const std::filesystem::path& file) {
    std::string command;
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0) {
            return std::nullopt;
        }
        command = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    }
    command += std::string(GRYMKA_LOAD_PROBE) + " '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    const int status = ::pclose(pipe);
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, output);
}

TEST(Unreadable, FileWithoutReadPermissionIsRefused) {
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    const auto file = folder.write("grymy.dat", ":-)##uśmiech\n");

    // Readable first, so the probe is known to load as the lesser user at all.
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    const auto readable = probe(file);
    if (!readable) {
        GTEST_SKIP() << "running as root without setpriv: cannot drop privileges";
    }
    EXPECT_EQ(readable->first, 0) << readable->second;
    EXPECT_EQ(readable->second, "1 1\n");

    std::filesystem::permissions(file, std::filesystem::perms(0200));
    const auto denied = probe(file);
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->first, 1) << denied->second;
    EXPECT_THAT(denied->second, HasSubstr("Nie można wczytać słownika „" + file.string() + "”"));
    EXPECT_THAT(denied->second, HasSubstr("brak uprawnień do odczytu pliku"));
}

// --- Odd contents --------------------------------------------------------------------------

struct ContentCase {
    const char* name;
    std::string (*bytes)();
    std::int32_t lines;
    std::int32_t entries;
    std::size_t firstEmoticonBytes;  // when there are entries
    std::size_t firstMeaningBytes;
};

void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << c.name;
}

class OddContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(OddContent, LoadsWithTheTablesIntact) {
    const ContentCase& c = GetParam();
    TempFolder folder;
    const auto file = folder.write("grymy.dat", c.bytes());
    Dictionary dictionary;
    RecordingRows list;
    dictionary.LoadM_0(file);
    dictionary.LoadM(file, list);
    EXPECT_EQ(dictionary.LineCount(), c.lines);
    ASSERT_EQ(dictionary.EntryCount(), c.entries);
    if (c.entries > 0) {
        EXPECT_EQ(dictionary.emoticonUtf8(1).size(), c.firstEmoticonBytes);
        EXPECT_EQ(dictionary.meaningUtf8(1).size(), c.firstMeaningBytes);
    }
    EXPECT_EQ(brokenDictionaryInvariant(dictionary, list.rows), "");
}

constexpr std::size_t kBigLine = std::size_t{64} << 20;

INSTANTIATE_TEST_SUITE_P(
    Files, OddContent,
    ::testing::Values(
        // The BOM is skipped: what is left is one empty line.
        ContentCase{"BomAlone", [] { return std::string("\xEF\xBB\xBF"); }, 1, 0, 0, 0},
        ContentCase{"BomAloneWithLineEnd", [] { return std::string("\xEF\xBB\xBF\r\n"); }, 1, 0, 0,
                    0},
        // More CRs than one read takes, so lone CRs meet at the seams of the reads too.
        ContentCase{"OnlyCarriageReturns", [] { return std::string(300000, '\r'); }, 300000, 0, 0,
                    0},
        ContentCase{"OnlyNulBytes", [] { return std::string(1000, '\0'); }, 1, 0, 0, 0},
        ContentCase{"NulBytesAroundTheSeparator", [] { return std::string("\0##\0\n\0\n", 7); }, 2,
                    1, 1, 1},
        ContentCase{"SingleLineOf64MiB",
                    [] {
                        std::string line(kBigLine, 'm');
                        line.replace(0, 3, ":-)");
                        line.replace(kBigLine / 2, 4, " ## ");
                        return line;
                    },
                    1, 1, kBigLine / 2, kBigLine / 2 - 4},
        ContentCase{"FiveMillionEmptyLines", [] { return std::string(5'000'000, '\n'); }, 5'000'000,
                    0, 0, 0},
        ContentCase{"FiveMillionEmptyCrLfLines",
                    [] {
                        std::string bytes;
                        bytes.reserve(10'000'000);
                        for (int i = 0; i < 5'000'000; ++i) {
                            bytes += "\r\n";
                        }
                        return bytes;
                    },
                    5'000'000, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

// --- The file changes between the two passes -----------------------------------------------

// Puts `bytes` at `file` the way editors and installers do: written beside it, then renamed
// over it, so the read pass opens a different file than the count pass.
void replace(const std::filesystem::path& file, std::string_view bytes) {
    const auto fresh = file.parent_path() / "grymy.dat.new";
    {
        std::ofstream out(fresh, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::rename(fresh, file);
}

struct ChangeCase {
    const char* name;
    const char* before;
    std::function<void(const std::filesystem::path& file)> change;
    std::optional<LoadProblem> problem;
    const char* words;  // with a problem
    std::int32_t lines;
    std::vector<std::u16string> meanings;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangedBetweenPasses : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedBetweenPasses, LoadsWhatTheReadPassFindsOrSaysWhy) {
    const ChangeCase& c = GetParam();
    TempFolder folder;
    const auto file = folder.write("grymy.dat", c.before);
    // The change happens right before the second open, that is between the passes.
    int opens = 0;
    const auto changingOpener = [&](const std::filesystem::path& path) {
        if (++opens == 2) {
            c.change(path);
        }
        return openRegularFile(path);
    };
    const Outcome outcome = loadWithoutHanging(file, changingOpener);
    EXPECT_EQ(opens, 2);
    if (c.problem) {
        expectError(outcome, *c.problem, c.words, file);
        return;
    }
    ASSERT_FALSE(outcome.problem) << outcome.message;
    EXPECT_EQ(outcome.lines, c.lines);
    EXPECT_EQ(outcome.meanings, c.meanings);
    EXPECT_EQ(outcome.brokenInvariant, "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChangedBetweenPasses,
    ::testing::Values(
        ChangeCase{"ReplacedWithAsManyEntries",
                   "a##1\nb##2\n",
                   [](const auto& file) { replace(file, "x##9\ny##8\n"); },
                   std::nullopt,
                   "",
                   2,
                   {u"9", u"8"}},
        ChangeCase{"ReplacedWithMoreEntries",
                   "a##1\nb##2\n",
                   [](const auto& file) { replace(file, "a##1\nb##2\nc##3\n"); },
                   LoadProblem::GrewWhileLoading,
                   "plik zmienił się w trakcie wczytywania",
                   0,
                   {}},
        ChangeCase{"GrownInPlaceByLinesWithoutEntries",
                   "a##1\nb##2\n",
                   [](const auto& file) {
                       std::ofstream(file, std::ios::binary | std::ios::app) << "\n\n\n\n";
                   },
                   std::nullopt,
                   "",
                   2,
                   {u"1", u"2"}},
        ChangeCase{"ShrunkInPlace",
                   "a##1\nb##2\nc##3\n",
                   [](const auto& file) { std::filesystem::resize_file(file, 5); },
                   std::nullopt,
                   "",
                   3,
                   {u"1"}},
        ChangeCase{"TruncatedToNothing",
                   "a##1\nb##2\n",
                   [](const auto& file) { std::filesystem::resize_file(file, 0); },
                   std::nullopt,
                   "",
                   2,
                   {}},
        // More text than the count pass made room for.
        ChangeCase{
            "ReplacedWithLongerLines",
            "a##1\nb##2\n",
            [](const auto& file) { replace(file, "a##" + std::string(5000, '1') + "\nb##22\n"); },
            std::nullopt,
            "",
            2,
            {std::u16string(5000, u'1'), u"22"}},
        // Counted as UTF-8; the bytes read afterwards are not: they are repaired, not trusted.
        ChangeCase{"ReplacedWithInvalidUtf8",
                   "a##\xC4\x85\n",
                   [](const auto& file) { replace(file, "a##\xB9z\xC4\n"); },
                   std::nullopt,
                   "",
                   1,
                   {u"\uFFFDz\uFFFD"}},
        ChangeCase{"Deleted",
                   "a##1\n",
                   [](const auto& file) { std::filesystem::remove(file); },
                   LoadProblem::Missing,
                   "plik nie istnieje",
                   0,
                   {}},
        ChangeCase{"ReplacedByAFolder",
                   "a##1\n",
                   [](const auto& file) {
                       std::filesystem::remove(file);
                       std::filesystem::create_directory(file);
                   },
                   LoadProblem::IsFolder,
                   "to jest folder, a nie plik",
                   0,
                   {}},
        ChangeCase{"ReplacedByAFifo",
                   "a##1\n",
                   [](const auto& file) {
                       std::filesystem::remove(file);
                       EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
                   },
                   LoadProblem::NotRegular,
                   "to nie jest zwykły plik",
                   0,
                   {}}),
    [](const auto& info) { return info.param.name; });

// --- More lines than the count can hold ----------------------------------------------------

// A file that never ends: every read fills the buffer with line ends.
class EndlessLineEnds final : public ByteSource {
public:
    std::size_t read(char* buffer, std::size_t capacity) override {
        std::memset(buffer, '\n', capacity);
        return capacity;
    }
};

TEST(TooManyLines, CountPassStopsAtTheLimitOnAnEndlessFile) {
    const std::filesystem::path file = "/nie/istnieje/grymy.dat";
    Dictionary dictionary([](const auto&) { return std::make_unique<EndlessLineEnds>(); },
                          Dictionary::Limits{1'000'000});
    try {
        dictionary.LoadM_0(file);
        FAIL() << "no error";
    } catch (const LoadError& error) {
        EXPECT_EQ(error.problem(), LoadProblem::TooManyLines);
        // The path as the system writes it: a Windows user reads backslashes.
#ifdef _WIN32
        EXPECT_THAT(error.what(), HasSubstr("„\\nie\\istnieje\\grymy.dat”"));
#else
        EXPECT_THAT(error.what(), HasSubstr("„/nie/istnieje/grymy.dat”"));
#endif
        EXPECT_THAT(error.what(), HasSubstr("więcej wierszy, niż program potrafi wczytać"));
    }
    EXPECT_EQ(dictionary.LineCount(), 0);  // nothing was sized for the refused file
}

// --- Faults in the middle of a pass --------------------------------------------------------

// Hands out two entries, then fails the way `fault` says, or ends when there is no fault.
class FailingSource final : public ByteSource {
public:
    explicit FailingSource(std::function<void()> fault) : fault_(std::move(fault)) {}
    std::size_t read(char* buffer, std::size_t capacity) override {
        if (served_) {
            if (fault_) {
                fault_();
            }
            return 0;
        }
        served_ = true;
        const std::string_view lines = "a##1\nb##2\n";
        std::memcpy(buffer, lines.data(), std::min(capacity, lines.size()));
        return std::min(capacity, lines.size());
    }

private:
    std::function<void()> fault_;
    bool served_ = false;
};

const std::error_code kDiskError = std::make_error_code(std::errc::io_error);

struct FaultCase {
    const char* name;
    int failingPass;  // 1: the count pass, 2: the read pass
    std::function<void()> fault;
    LoadProblem problem;
    const char* words;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class Fault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Fault, EndsTheLoadWithOneErrorNamingTheFile) {
    const FaultCase& c = GetParam();
    const std::filesystem::path file = "/gdzieś/grymy.dat";
    int opens = 0;
    const Outcome outcome = load(file, [&](const std::filesystem::path&) {
        return std::make_unique<FailingSource>(++opens == c.failingPass ? c.fault : nullptr);
    });
    expectError(outcome, c.problem, c.words, file);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, Fault,
    ::testing::Values(
        // A file of a few gigabytes of empty lines needs tables larger than memory.
        FaultCase{"MemoryRunsOutCounting", 1, [] { throw std::bad_alloc(); },
                  LoadProblem::OutOfMemory, "za mało pamięci, by go wczytać"},
        FaultCase{"DiskFailsCounting", 1,
                  [] { throw LoadError(LoadProblem::ReadFailed, "/gdzieś/grymy.dat", kDiskError); },
                  LoadProblem::ReadFailed, "błąd odczytu pliku (błąd wejścia-wyjścia)"},
        FaultCase{"MemoryRunsOutReading", 2, [] { throw std::bad_alloc(); },
                  LoadProblem::OutOfMemory, "za mało pamięci, by go wczytać"},
        FaultCase{"DiskFailsReading", 2,
                  [] { throw LoadError(LoadProblem::ReadFailed, "/gdzieś/grymy.dat", kDiskError); },
                  LoadProblem::ReadFailed, "błąd odczytu pliku (błąd wejścia-wyjścia)"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace grymka
