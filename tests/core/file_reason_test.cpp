// What the user is told about a system error: the reason for a code, in its category (errno
// values from std::filesystem on every platform, the platform's own codes), in Polish.

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "core/files/file_reason.h"
#include "core/files/load_error.h"

namespace grymka {
namespace {

// A library's own category whose codes stand for errno values, as some libraries have.
class LibraryCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "library"; }
    std::string message(int) const override { return "library error"; }
    // Only code 1 maps to a generic condition, ENOSPC's; every other code maps to itself in this
    // category, so describe cannot match it to any known reason.
    std::error_condition default_error_condition(int value) const noexcept override {
        return value == 1 ? std::errc::no_space_on_device : std::error_condition(value, *this);
    }
};
// error_code keeps a reference to its category, so the category is one object at namespace scope
// that outlives every case built from it.
const LibraryCategory kLibrary;

// name becomes the gtest parameter name through the lambdas passed to each instantiation, so it
// must be a valid identifier and unique within its suite.
struct ReasonCase {
    const char* name;
    std::error_code error;
    FileAccess access;
    std::string text;
};

// Lets gtest show the case name on failure instead of the raw bytes of the struct.
void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

class SystemErrorText : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(SystemErrorText, SaysWhatIsWrong) {
    const ReasonCase& c = GetParam();
    // The expected text must match exactly, with no prefix or suffix.
    EXPECT_EQ(describe(c.error, c.access), c.text);
}

// generic_category holds errno values; system_category holds the platform's own codes, which on
// Windows are GetLastError() values.
std::error_code generic(int value) {
    return {value, std::generic_category()};
}
std::error_code native(int value) {
    return {value, std::system_category()};
}

// Access matters only for some reasons: an unknown code reads "błąd zapisu (kod błędu N)" for
// Write but just "kod błędu N" for Read.
constexpr auto kRead = FileAccess::Read;
constexpr auto kWrite = FileAccess::Write;

// The two library cases show that describe goes through default_error_condition: code 1 reaches
// the disk-full text, and code 2 falls back to the bare number.
INSTANTIATE_TEST_SUITE_P(
    AnyPlatform, SystemErrorText,
    ::testing::Values(
        ReasonCase{"NoPermissionToWrite", generic(EACCES), kWrite, "brak uprawnień do zapisu"},
        ReasonCase{"NoPermissionToRead", generic(EPERM), kRead, "brak uprawnień do odczytu pliku"},
        ReasonCase{"FileInPath", generic(ENOTDIR), kWrite, "w ścieżce jest plik w miejscu folderu"},
        ReasonCase{"FolderInPlace", generic(EISDIR), kWrite, "to jest folder, a nie plik"},
        ReasonCase{"ReadOnlyDisk", generic(EROFS), kWrite, "dysk jest tylko do odczytu"},
        ReasonCase{"DiskFull", generic(ENOSPC), kWrite, "brak miejsca na dysku"},
        ReasonCase{"DiskFailed", generic(EIO), kRead, "błąd wejścia-wyjścia"},
        ReasonCase{"AnyOtherWrite", generic(EINVAL), kWrite,
                   "błąd zapisu (kod błędu " + std::to_string(EINVAL) + ")"},
        ReasonCase{"AnyOtherRead", generic(EINVAL), kRead, "kod błędu " + std::to_string(EINVAL)},
        ReasonCase{"ALibrarysCategoryThroughItsGenericMeaning",
                   {1, kLibrary},
                   kWrite,
                   "brak miejsca na dysku"},
        ReasonCase{"ALibrarysCodeWithoutOne", {2, kLibrary}, kWrite, "błąd zapisu (kod błędu 2)"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// GetLastError()'s codes, and errno values of the same numbers told apart by their category.
INSTANTIATE_TEST_SUITE_P(
    Windows, SystemErrorText,
    ::testing::Values(
        ReasonCase{"AccessDenied", native(ERROR_ACCESS_DENIED), kWrite, "brak uprawnień do zapisu"},
        ReasonCase{"PathNotFoundIsAMissingFolder", native(ERROR_PATH_NOT_FOUND), kWrite,
                   "brak folderu na ścieżce do pliku"},
        ReasonCase{"WriteProtectIsAReadOnlyDisk", native(ERROR_WRITE_PROTECT), kWrite,
                   "dysk jest tylko do odczytu"},
        ReasonCase{"SharingViolation", native(ERROR_SHARING_VIOLATION), kWrite,
                   "plik jest otwarty w innym programie"},
        ReasonCase{"DiskFull", native(ERROR_HANDLE_DISK_FULL), kWrite, "brak miejsca na dysku"},
        ReasonCase{"QuotaExceeded", native(1295), kWrite,
                   "przekroczony przydział miejsca na dysku"},
        // 13 is EACCES as an errno value, ERROR_INVALID_DATA as a Windows code.
        ReasonCase{"ErrnoThirteenIsNoPermission", generic(13), kWrite, "brak uprawnień do zapisu"},
        ReasonCase{"WindowsThirteenIsSomethingElse", native(13), kWrite,
                   "błąd zapisu (kod błędu 13)"}),
    [](const auto& info) { return std::string(info.param.name); });
#else
// On POSIX, system_category codes are errno values, so native(EACCES) must give the same text as
// generic(EACCES).
INSTANTIATE_TEST_SUITE_P(Posix, SystemErrorText,
                         ::testing::Values(ReasonCase{"SystemCodesAreErrno", native(EACCES), kWrite,
                                                      "brak uprawnień do zapisu"},
                                           ReasonCase{"QuotaExceeded", generic(EDQUOT), kWrite,
                                                      "przekroczony przydział miejsca na dysku"}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// The loader's problems take their words from the same table.
TEST(LoadErrorText, UsesTheSameReasons) {
    // A non-folder in the path counts as a missing file, just as ENOENT does.
    EXPECT_EQ(openProblem(generic(ENOENT)), LoadProblem::Missing);
    EXPECT_EQ(openProblem(generic(ENOTDIR)), LoadProblem::Missing);
    EXPECT_EQ(openProblem(generic(EACCES)), LoadProblem::AccessDenied);
    // A code with no specific load problem falls back to OpenFailed.
    EXPECT_EQ(openProblem(generic(ENOSPC)), LoadProblem::OpenFailed);
    // Without a code, AccessDenied gives the same words as an EPERM read in the table above.
    EXPECT_EQ(describe(LoadProblem::AccessDenied), "brak uprawnień do odczytu pliku");
    // OpenFailed puts the table's reason for the code in parentheses after its own words.
    EXPECT_EQ(describe(LoadProblem::OpenFailed, generic(EROFS)),
              "nie można otworzyć pliku (dysk jest tylko do odczytu)");
    // An unknown code on a read failure gives "kod błędu N" in the parentheses, the same text as
    // the AnyOtherRead case.
    EXPECT_EQ(describe(LoadProblem::ReadFailed, generic(EINVAL)),
              "błąd odczytu pliku (kod błędu " + std::to_string(EINVAL) + ")");
#ifdef _WIN32
    // On Windows, a missing folder in the path also maps to Missing.
    EXPECT_EQ(openProblem(native(ERROR_PATH_NOT_FOUND)), LoadProblem::Missing);
    EXPECT_EQ(openProblem(native(ERROR_ACCESS_DENIED)), LoadProblem::AccessDenied);
    // ERROR_CRC has no entry of its own and is described as an input-output error, like EIO.
    EXPECT_EQ(describe(LoadProblem::ReadFailed, native(ERROR_CRC)),
              "błąd odczytu pliku (błąd wejścia-wyjścia)");
#endif
}

}  // namespace
}  // namespace grymka
