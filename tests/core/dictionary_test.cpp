/*
 * Checks how Dictionary turns a file's bytes into numbered entries and answers prefix filters over
 * them. Most tests write bytes to a temporary file through loadBytes, which runs LoadM_0 and then
 * LoadM on the same file; LoadM stores the entries and reports each stored slot to a
 * RecordingRows. Results are read back through Emoticons and Meanings for slots 1 to EntryCount
 * and checked against brokenDictionaryInvariant. Further groups cover load failures, the
 * OffsetTable that holds text offsets, DictionaryPreload loading on its own thread, the program's
 * folder and the filter's index compared with a plain scan.
 */
#include "core/dictionary/dictionary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <memory>
#include <random>
#include <vector>

#include "core/dictionary/dictionary_preload.h"
#include "core/dictionary/program_folder.h"
#include "core/files/load_error.h"
#include "tests/support/dictionary_invariants.h"
#include "tests/support/recording_rows.h"
#include "tests/support/temp_folder.h"

namespace grymka {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Keeps the dictionary and the rows its load reported side by side, so the invariant check can
// compare the entries with what the list was told.
struct Loaded {
    Dictionary dictionary;
    RecordingRows list;
};

// Writes the bytes as grymy.dat in a new temporary folder and runs both load passes in the order
// every test here relies on: LoadM_0 first, then LoadM on the same file with the list.
std::unique_ptr<Loaded> loadBytes(std::string_view bytes) {
    TempFolder folder;
    const auto file = folder.write("grymy.dat", bytes);
    auto loaded = std::make_unique<Loaded>();
    loaded->dictionary.LoadM_0(file);
    loaded->dictionary.LoadM(file, loaded->list);
    return loaded;
}

// Emoticons of slots 1 through EntryCount, in slot order; slot 0 is never read, so a dictionary
// without entries gives an empty vector.
std::vector<std::u16string> emoticonsOf(const Dictionary& d) {
    std::vector<std::u16string> out;
    for (std::int32_t slot = 1; slot <= d.EntryCount(); ++slot) {
        out.push_back(d.Emoticons(slot));
    }
    return out;
}

// Meanings in the same slot order as emoticonsOf, so the two vectors line up index by index.
std::vector<std::u16string> meaningsOf(const Dictionary& d) {
    std::vector<std::u16string> out;
    for (std::int32_t slot = 1; slot <= d.EntryCount(); ++slot) {
        out.push_back(d.Meanings(slot));
    }
    return out;
}

// The invariants every finished load keeps, whatever the file held.
void expectInvariants(const Loaded& loaded) {
    // Passes only when the checker returns no text; any text it returns is shown in the failure
    // message.
    EXPECT_EQ(brokenDictionaryInvariant(loaded.dictionary, loaded.list.rows), "");
}

// --- How one line splits ------------------------------------------------------------------

struct SplitCase {
    // name labels the test; emoticon and meaning are compared only when entry says the line must
    // give one.
    const char* name;
    const char* line;
    bool entry;
    const char16_t* emoticon;
    const char16_t* meaning;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLine, GivesTheEmoticonAndMeaning) {
    const SplitCase& c = GetParam();
    // One line end is appended so each case is exactly one line, and LineCount must be 1 whether
    // or not the line became an entry.
    const auto loaded = loadBytes(std::string(c.line) + "\n");
    EXPECT_EQ(loaded->dictionary.LineCount(), 1);
    // ASSERT rather than EXPECT, so slot 1 is never read from a dictionary that stored nothing.
    ASSERT_EQ(loaded->dictionary.EntryCount(), c.entry ? 1 : 0);
    if (c.entry) {
        EXPECT_EQ(loaded->dictionary.Emoticons(1), c.emoticon);
        EXPECT_EQ(loaded->dictionary.Meanings(1), c.meaning);
    }
    expectInvariants(*loaded);
}

// The first "##" splits the line, spaces around both parts are trimmed while tabs stay, and a line
// without "##" gives no entry. For example "a###b" splits at the "##" right after "a", giving "a"
// and "#b", while "#a##b" keeps its lone hash in the emoticon "#a".
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitLine,
    ::testing::Values(
        SplitCase{"Empty", "", false, u"", u""}, SplitCase{"OneHash", "#", false, u"", u""},
        SplitCase{"HashSpaceHash", "# #", false, u"", u""},
        SplitCase{"OnlySpaces", "    ", false, u"", u""},
        SplitCase{"BareSeparator", "##", true, u"", u""},
        SplitCase{"SeparatorInSpaces", " ## ", true, u"", u""},
        SplitCase{"NoEmoticon", "##abc", true, u"", u"abc"},
        SplitCase{"NoMeaning", ":-(##", true, u":-(", u""},
        SplitCase{"SpacesTrimmed", " :-)  ##  smile  ", true, u":-)", u"smile"},
        SplitCase{"LaterPairsBelongToMeaning", ":-)##smile##grin", true, u":-)", u"smile##grin"},
        SplitCase{"ThreeHashes", "###", true, u"", u"#"},
        SplitCase{"ThreeHashesInside", "a###b", true, u"a", u"#b"},
        SplitCase{"LoneHashBeforePair", "#a##b", true, u"#a", u"b"},
        SplitCase{"HashThenSpaceThenPair", "a# ##b", true, u"a#", u"b"},
        SplitCase{"TabsKept", "\t:-)\t##\tsmile", true, u"\t:-)\t", u"\tsmile"},
        SplitCase{"PolishAndKaomoji", "¯\\_(ツ)_/¯ ## wzruszenie ramion", true, u"¯\\_(ツ)_/¯",
                  u"wzruszenie ramion"},
        SplitCase{"OutsideTheBmp", "\xF0\x9F\x98\x80##emoji", true, u"\U0001F600", u"emoji"}),
    [](const auto& info) { return info.param.name; });

// --- Whole files --------------------------------------------------------------------------

TEST(LoadFile, EmptyFileHasOnlySlotZero) {
    const auto loaded = loadBytes("");
    EXPECT_EQ(loaded->dictionary.LineCount(), 0);
    EXPECT_EQ(loaded->dictionary.EntryCount(), 0);
    expectInvariants(*loaded);
}

// Three line feeds make three empty lines: each counts in LineCount, none holds "##", so no slot
// is filled.
TEST(LoadFile, EmptyLinesCountButGiveNoEntries) {
    const auto loaded = loadBytes("\n\n\n");
    EXPECT_EQ(loaded->dictionary.LineCount(), 3);
    EXPECT_EQ(loaded->dictionary.EntryCount(), 0);
    expectInvariants(*loaded);
}

TEST(LoadFile, EntriesKeepFileOrderAndLeaveTrailingSlotsEmpty) {
    // "title" and the empty line take line numbers but no slot, so five lines give three entries
    // in slots 1 to 3, in file order.
    const auto loaded = loadBytes("title\n:-)##smile\n:-(##sad\n\n;-)##wink\n");
    EXPECT_EQ(loaded->dictionary.LineCount(), 5);
    EXPECT_EQ(loaded->dictionary.EntryCount(), 3);
    EXPECT_THAT(emoticonsOf(loaded->dictionary), ElementsAre(u":-)", u":-(", u";-)"));
    EXPECT_THAT(meaningsOf(loaded->dictionary), ElementsAre(u"smile", u"sad", u"wink"));
    expectInvariants(*loaded);
}

// Equal emoticons are not merged: each line keeps its own slot and meaning, and the list hears of
// slots 1 and 2 in that order.
TEST(LoadFile, DuplicateEmoticonsKeepTheirOwnSlots) {
    const auto loaded = loadBytes(":-)##first\n:-)##second\n");
    EXPECT_THAT(emoticonsOf(loaded->dictionary), ElementsAre(u":-)", u":-)"));
    EXPECT_THAT(meaningsOf(loaded->dictionary), ElementsAre(u"first", u"second"));
    EXPECT_THAT(loaded->list.rows, ElementsAre(1, 2));
}

// lines is the LineCount expected for the bytes.
struct LineEndCase {
    const char* name;
    const char* bytes;
    std::int32_t lines;
};

void PrintTo(const LineEndCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, DivideTheFileTheSameWay) {
    // Every case holds the same three entries with meanings a, b and c, so only the line count may
    // differ between them.
    const auto loaded = loadBytes(GetParam().bytes);
    EXPECT_EQ(loaded->dictionary.LineCount(), GetParam().lines);
    EXPECT_THAT(meaningsOf(loaded->dictionary), ElementsAre(u"a", u"b", u"c"));
    expectInvariants(*loaded);
}

// "\r\n" is one end, a lone "\r" or "\n" is one each, and "\n" then "\r" is two. EmptyLinesBetween
// gives 6: the three entry lines plus an empty line after "\r\n\r\n", after "\r\r" and after
// "\n\n".
INSTANTIATE_TEST_SUITE_P(Files, LineEnds,
                         ::testing::Values(LineEndCase{"Lf", "1##a\n2##b\n3##c\n", 3},
                                           LineEndCase{"CrLf", "1##a\r\n2##b\r\n3##c\r\n", 3},
                                           LineEndCase{"LoneCr", "1##a\r2##b\r3##c\r", 3},
                                           LineEndCase{"Mixed", "1##a\r\n2##b\r3##c\n", 3},
                                           LineEndCase{"NoEndAfterLastLine", "1##a\n2##b\n3##c", 3},
                                           LineEndCase{"EmptyLinesBetween",
                                                       "1##a\r\n\r\n2##b\r\r3##c\n\n", 6},
                                           LineEndCase{"LfCrIsTwoEnds", "1##a\n\r2##b\n3##c", 4}),
                         [](const auto& info) { return info.param.name; });

TEST(LoadFile, Utf8ByteOrderMarkIsSkipped) {
    // The three bytes before ":-)" are a UTF-8 byte order mark; it is dropped, so slot 1's
    // emoticon begins with ':'.
    const auto loaded = loadBytes("\xEF\xBB\xBF:-)##u\xC5\x9Bmiech\n");
    EXPECT_EQ(loaded->dictionary.encoding(), text::Encoding::Utf8);
    EXPECT_EQ(loaded->dictionary.Emoticons(1), u":-)");
    EXPECT_EQ(loaded->dictionary.Meanings(1), u"uśmiech");
}

TEST(LoadFile, Windows1250PolishLettersAreDecoded) {
    // "zażółć gęślą jaźń" and "ŻÓŁW" in Windows-1250.
    const auto loaded = loadBytes(
        ":-)##za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1\n"
        ":-(##\xAF\xD3\xA3W\n");
    // The bytes are not valid UTF-8, so the file as a whole is read as Windows-1250.
    EXPECT_EQ(loaded->dictionary.encoding(), text::Encoding::Windows1250);
    EXPECT_THAT(meaningsOf(loaded->dictionary), ElementsAre(u"zażółć gęślą jaźń", u"ŻÓŁW"));
}

TEST(LoadFile, OneInvalidUtf8SequenceMakesTheWholeFileWindows1250) {
    // The first line is valid UTF-8 ("ą"), the second holds a lone 0xB9 ("ą" in Windows-1250):
    // the file is decoded once, as a whole, so the first line's two bytes become two letters.
    const auto loaded = loadBytes("a##\xC4\x85\nb##\xB9\n");
    // One encoding holds for the whole file, so the valid UTF-8 of the first line is read byte by
    // byte as Windows-1250 too.
    EXPECT_EQ(loaded->dictionary.encoding(), text::Encoding::Windows1250);
    EXPECT_THAT(meaningsOf(loaded->dictionary), ElementsAre(u"Ä…", u"ą"));
}

// Files larger than one read, with two- and four-byte characters cut by the seams between
// reads at every offset: the file is still UTF-8 and every character arrives whole.
TEST(LoadFile, CharactersCutByTheSeamsOfReadsStayUtf8) {
    // A line of 16 bytes; the shift bytes of 'x' before it move every multi-byte character to a
    // new position relative to the reads, and shift runs over each offset within one line.
    const std::string line = "\xF0\x9F\x98\x80\xC4\x85##\xC5\xBC\xC3\xB3\xC5\x82w\n";  // 😀ą##żółw
    for (std::size_t shift = 0; shift < line.size(); ++shift) {
        std::string bytes(shift, 'x');
        bytes += '\n';
        // Grows to 600 KiB (600 << 10 bytes), so the file needs more than one read; at 16 bytes a
        // line that is about 38400 entries.
        while (bytes.size() < (std::size_t{600} << 10)) {
            bytes += line;
        }
        const auto loaded = loadBytes(bytes);
        const Dictionary& d = loaded->dictionary;
        EXPECT_EQ(d.encoding(), text::Encoding::Utf8) << "shift " << shift;
        // ASSERT first, so the middle and last slots read below exist and come from a file read
        // past its first read.
        ASSERT_GT(d.EntryCount(), 30000);
        EXPECT_EQ(d.Emoticons(d.EntryCount()), u"\U0001F600\u0105") << "shift " << shift;
        EXPECT_EQ(d.Meanings(d.EntryCount() / 2), u"\u017C\u00F3\u0142w") << "shift " << shift;
    }
}

TEST(LoadFile, NulBytesAreKeptAsCharacters) {
    // The length 7 keeps both NUL bytes, which a plain C string would stop at.
    const auto loaded = loadBytes(std::string("a\0b##c\0", 7) + "\n");
    EXPECT_EQ(loaded->dictionary.Emoticons(1), std::u16string(u"a\0b", 3));
    EXPECT_EQ(loaded->dictionary.Meanings(1), std::u16string(u"c\0", 2));
}

// --- Failures -----------------------------------------------------------------------------

TEST(LoadFailure, MissingFileNamesTheFileAndTheProblem) {
    TempFolder folder;
    Dictionary dictionary;
    // dictionaryPath puts grymy.dat in the new, empty folder, so the file does not exist.
    const auto file = dictionaryPath(folder.path());
    try {
        dictionary.LoadM_0(file);
        FAIL() << "no error";
    } catch (const LoadError& error) {
        EXPECT_EQ(error.problem(), LoadProblem::Missing);
        // The message must hold the path in the platform's preferred separators; the u8string is
        // copied byte by byte into a std::string for the match.
        const auto preferred = std::filesystem::path(file).make_preferred().u8string();
        EXPECT_THAT(error.what(),
                    ::testing::HasSubstr(std::string(preferred.begin(), preferred.end())));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("plik nie istnieje"));
    }
}

TEST(LoadFailure, FolderIsRefused) {
    TempFolder folder;
    // A folder named like the dictionary makes the path exist without being a regular file.
    std::filesystem::create_directory(folder.path() / "grymy.dat");
    Dictionary dictionary;
    try {
        dictionary.LoadM_0(folder.path() / "grymy.dat");
        FAIL() << "no error";
    } catch (const LoadError& error) {
        EXPECT_EQ(error.problem(), LoadProblem::IsFolder);
        EXPECT_THAT(error.what(), ::testing::HasSubstr("folder"));
    }
}

// The file is rewritten between the passes: LoadM_0 saw two entries, LoadM finds three. The load
// throws GrewWhileLoading and EntryCount stays 2, so slot 3 throws std::out_of_range instead of
// holding the extra entry.
TEST(LoadFailure, EntriesGainedBetweenThePassesAreRefusedWithoutWritingPastTheTables) {
    TempFolder folder;
    const auto file = folder.write("grymy.dat", "a##1\nb##2\n");
    Dictionary dictionary;
    RecordingRows list;
    dictionary.LoadM_0(file);
    folder.write("grymy.dat", "a##1\nb##2\nc##3\n");
    try {
        dictionary.LoadM(file, list);
        FAIL() << "no error";
    } catch (const LoadError& error) {
        EXPECT_EQ(error.problem(), LoadProblem::GrewWhileLoading);
    }
    EXPECT_EQ(dictionary.EntryCount(), 2);
    EXPECT_THROW(dictionary.Emoticons(3), std::out_of_range);
}

// The first pass saw four lines, two of them entries; the second finds four entries and a fifth
// line without "##", and all four entries load.
TEST(LoadFile, LinesGainedWithoutNewEntriesStillLoad) {
    TempFolder folder;
    const auto file = folder.write("grymy.dat", "a##1\n\n\nb##2\n");
    Dictionary dictionary;
    RecordingRows list;
    dictionary.LoadM_0(file);
    folder.write("grymy.dat", "a##1\nb##2\nc##3\nd##4\nno entry\n");
    dictionary.LoadM(file, list);
    EXPECT_EQ(dictionary.EntryCount(), 4);
    EXPECT_EQ(dictionary.Meanings(4), u"4");
}

// The second pass finds one entry where the first saw three lines, so LineCount keeps the first
// pass's 3 while EntryCount follows what was found.
TEST(LoadFile, FileThatShrankLeavesMoreEmptySlots) {
    TempFolder folder;
    const auto file = folder.write("grymy.dat", "a##1\nb##2\nc##3\n");
    Loaded loaded;
    loaded.dictionary.LoadM_0(file);
    folder.write("grymy.dat", "a##1\n");
    loaded.dictionary.LoadM(file, loaded.list);
    EXPECT_EQ(loaded.dictionary.LineCount(), 3);
    EXPECT_EQ(loaded.dictionary.EntryCount(), 1);
    expectInvariants(loaded);
}

TEST(LoadFailure, MoreLinesThanTheLimitAreRefused) {
    TempFolder folder;
    const auto file = folder.write("grymy.dat", "1\n2\n3\n4\n");
    // Limits{4} allows exactly the file's four lines; Limits{3} makes LoadM_0 itself throw
    // TooManyLines, before any entry is stored.
    Dictionary atLimit(openRegularFile, Dictionary::Limits{4});
    EXPECT_NO_THROW(atLimit.LoadM_0(file));
    Dictionary overLimit(openRegularFile, Dictionary::Limits{3});
    try {
        overLimit.LoadM_0(file);
        FAIL() << "no error";
    } catch (const LoadError& error) {
        EXPECT_EQ(error.problem(), LoadProblem::TooManyLines);
    }
}

// --- The text's offsets --------------------------------------------------------------------

TEST(OffsetTable, NarrowUntilAnOffsetNeedsMoreThanFourBytes) {
    // The second constructor argument is the largest offset expected; kNarrowLimit itself still
    // fits, so the table starts narrow.
    constexpr std::size_t kLimit = OffsetTable::kNarrowLimit;
    OffsetTable table(3, kLimit);
    EXPECT_FALSE(table.isWide());
    table.set(0, 0);
    table.set(1, kLimit);
    EXPECT_EQ(table[1], kLimit);

    // Text grown past 4 GiB: the offsets so far are kept, the next ones fit.
    table.allowUpTo(kLimit + 10, 2);
    EXPECT_TRUE(table.isWide());
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], kLimit);
    table.set(2, kLimit + 10);
    EXPECT_EQ(table[2], kLimit + 10);

    // An offset of 2 to the power 40 is past the narrow limit from the start, so the table is wide
    // at once.
    OffsetTable wideFromTheStart(2, std::size_t{1} << 40);
    EXPECT_TRUE(wideFromTheStart.isWide());
    wideFromTheStart.set(1, std::size_t{1} << 40);
    EXPECT_EQ(wideFromTheStart[1], std::size_t{1} << 40);
}

// --- Loading on a thread of its own -------------------------------------------------------

TEST(Preload, HandsOverWhatALoadInPlaceGives) {
    TempFolder folder;
    const std::string bytes = "  :-)  ## u\xC5\x9Bmiech\nnic\n:-(##smutek\n:-)##znowu\n";
    const auto file = folder.write("grymy.dat", bytes);
    // The empty second argument leaves no other file; programFile later returns the path given
    // here.
    DictionaryPreload preload(file, {});
    // takeLoaded hands over the result of the thread's load, or throws its error, as the next test
    // shows.
    const auto loaded = preload.takeLoaded();
    EXPECT_EQ(loaded->programFile(), file);
    const Dictionary& taken = loaded->entries();
    // The same bytes loaded in place are the reference: line count, emoticons and meanings must
    // match.
    const auto inPlace = loadBytes(bytes);
    EXPECT_EQ(taken.LineCount(), inPlace->dictionary.LineCount());
    EXPECT_EQ(emoticonsOf(taken), emoticonsOf(inPlace->dictionary));
    EXPECT_EQ(meaningsOf(taken), meaningsOf(inPlace->dictionary));
    // The filter works on the tables handed over.
    EXPECT_THAT(taken.slotsStartingWith(u":-"), ElementsAre(1, 2, 3));
    EXPECT_THAT(taken.slotsStartingWith(u":-)"), ElementsAre(1, 3));
}

TEST(Preload, ThrowsTheLoadErrorWhenTaken) {
    TempFolder folder;
    // The folder is empty, so the load fails; the error surfaces from takeLoaded, not from the
    // constructor.
    DictionaryPreload preload(folder.path() / "grymy.dat", {});
    try {
        (void)preload.takeLoaded();
        FAIL() << "no error";
    } catch (const LoadError& error) {
        EXPECT_EQ(error.problem(), LoadProblem::Missing);
        EXPECT_THAT(error.what(), ::testing::HasSubstr("grymy.dat"));
    }
}

TEST(Preload, ReadsThroughTheOpenerItIsGiven) {
    TempFolder folder;
    const auto elsewhere = folder.write("inny.dat", "B)##okulary\n");
    // The opener ignores the path it is asked for and opens inny.dat, so finding "B)" proves every
    // read went through it.
    DictionaryPreload preload(folder.path() / "grymy.dat", {}, [&](const std::filesystem::path&) {
        return openRegularFile(elsewhere);
    });
    EXPECT_THAT(emoticonsOf(preload.takeLoaded()->entries()), ElementsAre(u"B)"));
}

// The thread loads from copies of what it was given: the preload may move, and the one it
// moved from go, while the load runs.
TEST(Preload, MayMoveWhileItsThreadLoads) {
    TempFolder folder;
    const auto file = folder.write("grymy.dat", ":-)##u\xC5\x9Bmiech\n");
    // The opener waits on this future, so the thread is still inside the load while the preload is
    // moved and the original destroyed.
    std::promise<void> go;
    const std::shared_future<void> released = go.get_future().share();
    auto first = std::make_unique<DictionaryPreload>(
        file, std::filesystem::path(), [released](const std::filesystem::path& opened) {
            released.wait();
            return openRegularFile(opened);
        });
    DictionaryPreload moved = std::move(*first);
    first.reset();
    go.set_value();
    const auto loaded = moved.takeLoaded();
    EXPECT_EQ(loaded->programFile(), file);
    EXPECT_THAT(emoticonsOf(loaded->entries()), ElementsAre(u":-)"));
}

TEST(RunningProgramFolder, HoldsThisTestProgram) {
    const auto folder = runningProgramFolder();
    ASSERT_FALSE(folder.empty());
    bool found = false;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        // Comparing the stem leaves out an extension such as .exe, so the check holds on each
        // platform.
        found = found || item.path().stem() == "core_tests";
    }
    EXPECT_TRUE(found) << folder;
}

TEST(DictionaryPath, JoinsWithOneSeparator) {
    EXPECT_EQ(dictionaryPath("/opt/grymka"), std::filesystem::path("/opt/grymka/grymy.dat"));
    // A trailing separator on the folder does not give a doubled one.
    EXPECT_EQ(dictionaryPath("/opt/grymka/"), std::filesystem::path("/opt/grymka/grymy.dat"));
}

// --- The filter ---------------------------------------------------------------------------

struct FilterCase {
    const char* name;
    const char16_t* filter;
    // The slots expected, ascending.
    std::vector<std::int32_t> slots;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class Filter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filter, ListsTheEntriesThatBeginWithIt) {
    // Eleven lines give nine entries: the empty line and "no entry" take no slot, "##8" has an
    // empty emoticon in slot 8, and the emoji is slot 9.
    const auto loaded = loadBytes(
        ":-)##1\n;-)##2\n:-(##3\n\n:-)##4\n:-))##5\nXD##6\nxD##7\n##8\n"
        "\xF0\x9F\x98\x80##9\nno entry\n");
    EXPECT_EQ(loaded->dictionary.slotsStartingWith(GetParam().filter), GetParam().slots);
}

// The empty filter lists all nine entries, slot 8's empty emoticon included. Matching is on UTF-16
// code units, so the high half of the emoji's surrogate pair finds slot 9, while another high
// surrogate or the low half alone finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, Filter,
    ::testing::Values(FilterCase{"EmptyListsEveryEntryOnly", u"", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      FilterCase{"Prefix", u":-", {1, 3, 4, 5}},
                      FilterCase{"WholeEmoticonAndLongerOnes", u":-)", {1, 4, 5}},
                      FilterCase{"LongerThanEveryEmoticon", u":-)))", {}},
                      FilterCase{"CaseCounts", u"X", {6}},
                      FilterCase{"LeadingSpaceMatchesNothing", u" :", {}},
                      FilterCase{"NoMatch", u"@", {}},
                      FilterCase{"WholeSurrogatePair", u"\U0001F600", {9}},
                      FilterCase{"HalfASurrogatePair", u"\xD83D", {9}},
                      FilterCase{"OtherHighSurrogate", u"\xD83C", {}},
                      FilterCase{"LoneLowSurrogate", u"\xDE00", {}}),
    [](const auto& info) { return info.param.name; });

TEST(Filter, FilterOfAHundredThousandCharacters) {
    // Slots 2 and 3 begin with 100000 'a's; slot 1's emoticon "a" is shorter than the filter, so
    // it is not listed.
    const std::string longEmoticon(100000, 'a');
    const auto loaded =
        loadBytes("a##short\n" + longEmoticon + "##long\n" + longEmoticon + "b##longer\n");
    const std::u16string filter(100000, u'a');
    EXPECT_THAT(loaded->dictionary.slotsStartingWith(filter), ElementsAre(2, 3));
}

// The filter answers from an index of the emoticons' first bytes; it must list exactly what a
// plain scan of every entry lists. Dictionaries and filters are random (fixed seed) and built
// from pieces that share first bytes: ASCII, Polish letters, characters beyond U+FFFF (so a
// filter may end in half a surrogate pair), empty and one-byte emoticons.
TEST(Filter, IndexListsWhatAPlainScanLists) {
    const std::vector<std::string> pieces = {":",
                                             "-",
                                             ")",
                                             "(",
                                             "a",
                                             "\xC5\x82",
                                             "\xC5\xBC",
                                             "\xF0\x9F\x98\x80",
                                             "\xF0\x9F\x99\x82",
                                             "\xF0\x90\x80\x80",
                                             "\xF4\x8F\xBF\xBF",
                                             "\xE2\x80\xBF",
                                             " ",
                                             "\t",
                                             "#"};
    // A fixed seed, so a failing round repeats on every run.
    std::mt19937 random(6);
    // Uniform over 0 to n - 1; n must be at least 1.
    const auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // From zero up to maxPieces pieces, so empty emoticons and filters occur too.
    const auto randomText = [&](std::size_t maxPieces) {
        std::string text;
        for (std::size_t n = below(maxPieces + 1); n > 0; --n) {
            text += pieces[below(pieces.size())];
        }
        return text;
    };
    for (int round = 0; round < 40; ++round) {
        std::string file;
        for (std::size_t line = below(400); line > 0; --line) {
            // About one line in eight is written without the "##m" ending, so many lines give no
            // entry.
            file += below(8) == 0 ? randomText(3) : randomText(4) + "##m";
            file += '\n';
        }
        const auto loaded = loadBytes(file);
        const Dictionary& d = loaded->dictionary;
        // Lone surrogates, high and low, and "::" are tried in every round.
        std::vector<std::u16string> filters = {u"\xD83D", u"\xDBFF", u"\xD800", u"\xDE00", u"::"};
        for (int i = 0; i < 30; ++i) {
            filters.push_back(text::toUtf16(randomText(3)));
            if (d.EntryCount() > 0) {
                const auto emoticon = d.Emoticons(
                    static_cast<std::int32_t>(1 + below(static_cast<std::size_t>(d.EntryCount()))));
                // A prefix of a real emoticon, of any length from none to all of it, so matching
                // filters are common and some end inside a surrogate pair.
                filters.push_back(emoticon.substr(0, below(emoticon.size() + 1)));
            }
        }
        for (const auto& filter : filters) {
            std::vector<std::int32_t> scanned;
            for (std::int32_t slot = 1; slot <= d.EntryCount(); ++slot) {
                // The reference: starts_with on each emoticon in slot order, which also gives the
                // ascending order the filter must return.
                if (d.Emoticons(slot).starts_with(filter)) {
                    scanned.push_back(slot);
                }
            }
            ASSERT_EQ(d.slotsStartingWith(filter), scanned)
                << "round " << round << ", filter of " << filter.size() << " code units";
        }
    }
}

// The view form answers as the copying one does, whether the answer is a group of the index
// (":-"), written out (":", "", ":-)"), or nothing; written answers reuse the buffer.
TEST(Filter, ViewOfTheSlotsAnswersAsTheCopyAndReusesTheBuffer) {
    const auto loaded = loadBytes(":-)##1\n;-)##2\n:-(##3\n:-)##4\n");
    // The buffer starts with a thousand 7s, so the view must cover only its own answer, not what
    // the buffer held before.
    std::vector<std::int32_t> scratch(1000, 7);
    const auto* const buffer = scratch.data();
    for (const std::u16string_view filter : {u":-", u":", u"", u":-)", u"x", u";-"}) {
        const auto view = loaded->dictionary.slotsStartingWith(filter, scratch);
        EXPECT_EQ(std::vector<std::int32_t>(view.begin(), view.end()),
                  loaded->dictionary.slotsStartingWith(filter))
            << std::string(filter.begin(), filter.end());
    }
    // The buffer's storage is the same after every filter, so written answers reused its capacity
    // instead of allocating.
    EXPECT_EQ(scratch.data(), buffer);
    // ":-" is a group of the index, and the view still lists slots 1, 3 and 4 after the buffer was
    // used for other filters.
    const auto group = loaded->dictionary.slotsStartingWith(u":-", scratch);
    EXPECT_THAT(std::vector<std::int32_t>(group.begin(), group.end()), ElementsAre(1, 3, 4));
}

// The index is built by the first filter; an entry stored afterwards must be found by the next.
TEST(Filter, EntryStoredAfterAFilterIsFoundByTheNext) {
    const auto loaded = loadBytes(":-)##1\nno entry\nno entry\n");
    Dictionary& d = loaded->dictionary;
    // This first filter builds the index over the single entry.
    EXPECT_THAT(d.slotsStartingWith(u":-"), ElementsAre(1));
    // AddX stores an entry after the index exists; the next filter must list slot 2 beside slot 1.
    d.AddX(":-P##2", loaded->list);
    EXPECT_THAT(d.slotsStartingWith(u":-"), ElementsAre(1, 2));
    EXPECT_THAT(d.slotsStartingWith(u":-P"), ElementsAre(2));
    // A second entry added after filters have run; the one-character filter must list all three
    // slots.
    d.AddX(":-D##3", loaded->list);
    EXPECT_THAT(d.slotsStartingWith(u":"), ElementsAre(1, 2, 3));
}

}  // namespace
}  // namespace grymka
