/*
 * Tests GetKeyValue and StartSysInfo against the fakes. GetKeyValue runs over a table of stored
 * values, checking its result, the text it leaves in KeyVal, that it opens with read access only
 * and that it closes the key. StartSysInfo runs over a table of registry values, existing files
 * and startable paths, checking which paths reach the starter, whether the one message appears,
 * whether the second key is opened, and that no key stays open. The cases show the launcher trying
 * MSINFO\PATH directly and, only when that value is absent, searching the folder named under
 * Shared Tools Location.
 */
#include "sysinfo/sysinfo.h"

// GCC 12 reports the std::string members of this file's brace-built test tables as possibly
// uninitialised when it optimises; it is a known false alarm of that compiler.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/sysinfo_fakes.h"

namespace grymka::sysinfo {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using testing::FakeFiles;
using testing::FakeMessages;
using testing::FakeRegistry;
using testing::FakeStarter;
using ::testing::IsEmpty;
using testing::StoredValue;

const std::string kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// The fallback key; its MSINFO value names a folder, not a program.
const std::string kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

// Appends the terminating NUL a registry string carries, so text("ab") is three bytes.
std::string text(const std::string& characters) {
    return characters + std::string(1, '\0');
}

// A kRegSz value with exactly these bytes, a terminator only if text() added one.
StoredValue sz(const std::string& bytes) {
    return {kRegSz, bytes};
}

// ---- GetKeyValue -------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    StoredValue stored;
    bool expectedResult;
    std::string expectedKeyVal;  // KeyVal comes in as "before"
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class GetKeyValueTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GetKeyValueTest, ReadsTheValueAsText) {
    const ReadCase& c = GetParam();
    FakeRegistry registry;
    registry.set("Key", "Value", c.stored);
    // KeyVal starts as "before" so each case shows whether it is written, cleared or left.
    std::string KeyVal = "before";

    EXPECT_EQ(GetKeyValue(registry, kHKeyLocalMachine, "Key", "Value", KeyVal), c.expectedResult);
    EXPECT_EQ(KeyVal, c.expectedKeyVal);
    // Found or not, every case must leave no key open.
    EXPECT_EQ(registry.openCount(), 0u);
    // Exactly one open, asking for read access only.
    EXPECT_THAT(registry.accesses, ElementsAre(kKeyRead));
}

// Sizes around the read buffer: the cases show that 1023 characters with a terminator, or 1024
// without, fit, while 1024 with a terminator, 1025 bytes, do not.
const std::string k1023 = std::string(1023, 'a');
const std::string k1024 = std::string(1024, 'a');

// For strings only a NUL in the last byte is dropped; one inside is kept. A DWORD becomes &h and
// upper-case hex digits, its four bytes taken from last to first, the top byte left out when it is
// zero: bytes 78 56 34 12 give &h12345678. Expand-strings and binary values read as found but
// leave KeyVal as it was, and a string too long for the buffer gives false with KeyVal cleared.
const ReadCase kReadCases[] = {
    ReadCase{"SzDropsItsTerminator", sz(text("C:\\x.exe")), true, "C:\\x.exe"},
    ReadCase{"SzWithoutTerminatorKeepsEveryCharacter", sz("C:\\x.exe"), true, "C:\\x.exe"},
    ReadCase{"SzOfOnlyTheTerminatorIsEmpty", sz(text("")), true, ""},
    ReadCase{"SzCutLooksOnlyAtTheLastByte", sz(text(std::string("ab\0cd", 5))), true,
             std::string("ab\0cd", 5)},
    ReadCase{"Sz1023CharactersAndTerminatorFillTheBuffer", sz(text(k1023)), true, k1023},
    ReadCase{"Sz1024CharactersWithoutTerminatorFillTheBuffer", sz(k1024), true, k1024},
    ReadCase{"Sz1025BytesDoNotFitAndClearKeyVal", sz(text(k1024)), false, ""},
    ReadCase{"Dword258LosesItsZeroTopByte",
             {kRegDword, std::string("\x02\x01\0\0", 4)},
             true,
             "&h000102"},
    ReadCase{
        "DwordWithTopByteSetKeepsFourBytes", {kRegDword, "\x78\x56\x34\x12"}, true, "&h12345678"},
    ReadCase{"DwordZeroKeepsThreeBytes", {kRegDword, std::string(4, '\0')}, true, "&h000000"},
    ReadCase{
        "DwordDigitsAreUpperCase", {kRegDword, std::string("\xAB\xCD\xEF\0", 4)}, true, "&hEFCDAB"},
    ReadCase{"ExpandSzCountsAsFoundButLeavesKeyVal",
             {kRegExpandSz, text("%SystemRoot%\\x.exe")},
             true,
             "before"},
    ReadCase{"BinaryLeavesKeyVal", {kRegBinary, "\x01\x02"}, true, "before"}};

// Each case's name becomes its test name, so names must be unique valid gtest names.
INSTANTIATE_TEST_SUITE_P(Values, GetKeyValueTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The open fails for a missing key, so there is nothing to close; KeyVal is still cleared.
TEST(GetKeyValue, MissingKeyIsFalseWithEmptyTextAndNothingToClose) {
    FakeRegistry registry;
    std::string KeyVal = "before";
    EXPECT_FALSE(GetKeyValue(registry, kHKeyLocalMachine, "Nowhere", "Value", KeyVal));
    EXPECT_EQ(KeyVal, "");
    EXPECT_EQ(registry.openCount(), 0u);
}

// The key opens but the value is absent: false, KeyVal cleared, and the key closed again.
TEST(GetKeyValue, MissingValueIsFalseWithEmptyTextAndClosesTheKey) {
    FakeRegistry registry;
    registry.addKey("Key");
    std::string KeyVal = "before";
    EXPECT_FALSE(GetKeyValue(registry, kHKeyLocalMachine, "Key", "Value", KeyVal));
    EXPECT_EQ(KeyVal, "");
    EXPECT_EQ(registry.openCount(), 0u);
}

TEST(GetKeyValue, ZeroByteValueThrowsAndStillClosesTheKey) {
    // A zero-byte value throws KeyValueError whatever its type, leaving KeyVal untouched and the
    // key closed; each type gets a fresh registry.
    for (const std::uint32_t type : {kRegSz, kRegDword, kRegBinary}) {
        FakeRegistry registry;
        registry.set("Key", "Value", {type, ""});
        std::string KeyVal = "before";
        EXPECT_THROW(GetKeyValue(registry, kHKeyLocalMachine, "Key", "Value", KeyVal),
                     KeyValueError)
            << "type " << type;
        EXPECT_EQ(KeyVal, "before");
        EXPECT_EQ(registry.openCount(), 0u);
    }
}

// ---- StartSysInfo ------------------------------------------------------------------------

struct LaunchCase {
    const char* name;
    std::optional<StoredValue> path;      // MSINFO\PATH
    std::optional<StoredValue> location;  // Shared Tools Location\MSINFO
    std::set<std::string> existingFiles;
    std::set<std::string> startable;
    std::vector<std::string> expectedAttempts;  // paths handed to the starter
    // Whether the one unavailable message must appear, with nothing started.
    bool expectedMessage;
    // Whether the launcher must also open the Shared Tools Location key.
    bool expectedSecondLookup;
};

void PrintTo(const LaunchCase& c, std::ostream* out) {
    *out << c.name;
}

// The path stored in MSINFO\PATH by the cases that start it directly.
const std::string kTool = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
const std::string kFolder = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";
// The path the launcher is expected to search for in the fallback folder: the folder, a backslash,
// then the upper-case file name.
const std::string kFolderTool = kFolder + "\\MSINFO32.EXE";

class Launcher : public ::testing::Test {
protected:
    FakeRegistry registry;
    FakeFiles files;
    FakeStarter starter;
    FakeMessages messages;
    // Built from the members above, which are declared first and so constructed first.
    SysInfoServices services{registry, files, starter, messages};
};

class LauncherBranches : public Launcher, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LauncherBranches, StartsTheToolOrShowsTheOneMessage) {
    const LaunchCase& c = GetParam();
    // Both keys exist in every case, so an absent value exercises the value lookup, not the key.
    registry.addKey(kMsinfoKey);
    registry.addKey(kLocationKey);
    if (c.path) {
        registry.set(kMsinfoKey, "PATH", *c.path);
    }
    if (c.location) {
        registry.set(kLocationKey, "MSINFO", *c.location);
    }
    files.existing = c.existingFiles;
    starter.startable = c.startable;

    StartSysInfo(services);

    // Attempts must match exactly and in order, so an extra try after a failed start would show.
    EXPECT_EQ(starter.attempts, c.expectedAttempts);
    if (c.expectedMessage) {
        EXPECT_THAT(messages.shown, ElementsAre(kUnavailableMessage));
        EXPECT_THAT(starter.started, IsEmpty());
    } else {
        EXPECT_THAT(messages.shown, IsEmpty());
        // With no message expected, every attempt must have started.
        EXPECT_EQ(starter.started, c.expectedAttempts);
    }
    std::vector<std::string> expectedOpens{kMsinfoKey};
    if (c.expectedSecondLookup) {
        expectedOpens.push_back(kLocationKey);
    }
    EXPECT_EQ(registry.openedKeys, expectedOpens);
    // Every open, first key and second alike, asks for read access only.
    EXPECT_THAT(registry.accesses, Each(kKeyRead));
    EXPECT_EQ(registry.openCount(), 0u) << "a key was left open";
}

// Cases worth noting: a PATH of another string type still counts as found, so its empty text
// reaches the starter and the fallback is skipped; a DWORD PATH hands its &h text to the starter;
// a fallback folder of another type reads as empty, so the search goes to "\\MSINFO32.EXE"; a
// zero-byte value throws inside the launcher and ends in the message; a 1024-character PATH is too
// long to read, counts as absent, and the fallback is started instead.
INSTANTIATE_TEST_SUITE_P(
    Values, LauncherBranches,
    ::testing::Values(LaunchCase{"BothValuesAbsent", {}, {}, {}, {}, {}, true, true},
                      LaunchCase{"PathStartsWithoutExistenceTest",
                                 sz(text(kTool)),
                                 {},
                                 {},
                                 {kTool},
                                 {kTool},
                                 false,
                                 false},
                      LaunchCase{"PathNotStartableShowsMessageWithoutSecondLookup",
                                 sz(text("C:\\missing.exe")),
                                 sz(text(kFolder)),
                                 {kFolderTool},
                                 {kFolderTool},
                                 {"C:\\missing.exe"},
                                 true,
                                 false},
                      LaunchCase{"LocationWithToolStartsItFromThere",
                                 {},
                                 sz(text(kFolder)),
                                 {kFolderTool},
                                 {kFolderTool},
                                 {kFolderTool},
                                 false,
                                 true},
                      LaunchCase{"LocationWithoutToolShowsMessage",
                                 {},
                                 sz(text(kFolder)),
                                 {},
                                 {kFolderTool},
                                 {},
                                 true,
                                 true},
                      LaunchCase{"PathOfOtherTypeIsFoundButEmptySoStartFails",
                                 StoredValue{kRegExpandSz, text(kTool)},
                                 sz(text(kFolder)),
                                 {kFolderTool},
                                 {kFolderTool},
                                 {""},
                                 true,
                                 false},
                      LaunchCase{"LocationOfOtherTypeSearchesTheDriveRoot",
                                 {},
                                 StoredValue{kRegExpandSz, text(kFolder)},
                                 {"\\MSINFO32.EXE"},
                                 {"\\MSINFO32.EXE"},
                                 {"\\MSINFO32.EXE"},
                                 false,
                                 true},
                      LaunchCase{"PathAsDwordIsNoProgram",
                                 StoredValue{kRegDword, std::string("\x02\x01\0\0", 4)},
                                 {},
                                 {},
                                 {},
                                 {"&h000102"},
                                 true,
                                 false},
                      LaunchCase{"ZeroBytePathShowsMessageWithoutSecondLookup",
                                 sz(""),
                                 sz(text(kFolder)),
                                 {kFolderTool},
                                 {kFolderTool},
                                 {},
                                 true,
                                 false},
                      LaunchCase{"ZeroByteLocationShowsMessage",
                                 {},
                                 sz(""),
                                 {"\\MSINFO32.EXE"},
                                 {"\\MSINFO32.EXE"},
                                 {},
                                 true,
                                 true},
                      LaunchCase{"Path1023CharactersIsReadWhole",
                                 sz(text(k1023)),
                                 sz(text(kFolder)),
                                 {kFolderTool},
                                 {k1023},
                                 {k1023},
                                 false,
                                 false},
                      LaunchCase{"Path1024CharactersCountsAsAbsent",
                                 sz(text(k1024)),
                                 sz(text(kFolder)),
                                 {kFolderTool},
                                 {kFolderTool, k1024},
                                 {kFolderTool},
                                 false,
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the fallback value is set, so MSINFO\PATH is absent, the folder is searched, and the
// finder's exception ends in the message without any start.
TEST_F(Launcher, AMalformedFolderShowsTheMessage) {
    registry.set(kLocationKey, "MSINFO", sz(text("C:\\bad|name")));
    files.malformed.insert("C:\\bad|name\\MSINFO32.EXE");
    StartSysInfo(services);
    EXPECT_THAT(files.searched, ElementsAre("C:\\bad|name\\MSINFO32.EXE"));
    EXPECT_THAT(starter.attempts, IsEmpty());
    EXPECT_THAT(messages.shown, ElementsAre(kUnavailableMessage));
}

// An exception from the starter does not leave StartSysInfo; it ends in the unavailable message.
TEST_F(Launcher, AStarterThatThrowsShowsTheMessage) {
    registry.set(kMsinfoKey, "PATH", sz(text(kTool)));
    starter.throws = true;
    StartSysInfo(services);
    EXPECT_THAT(messages.shown, ElementsAre(kUnavailableMessage));
}

// Nothing remembers a started tool: each call starts it again.
TEST_F(Launcher, EachPressStartsAnotherInstance) {
    registry.set(kMsinfoKey, "PATH", sz(text(kTool)));
    starter.startable = {kTool};
    StartSysInfo(services);
    StartSysInfo(services);
    EXPECT_THAT(starter.started, ElementsAre(kTool, kTool));
    EXPECT_THAT(messages.shown, IsEmpty());
}

}  // namespace
}  // namespace grymka::sysinfo
