// The user's own entries: loading them before the program's (order, precedence, a file that
// cannot be read), the input rules, the saves (every untouched byte comes back, in UTF-8,
// Windows-1250 and CR LF files) and the import.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/dictionary/dictionary_preload.h"
#include "core/dictionary/loaded_dictionary.h"
#include "core/dictionary/search/searchable_dictionary.h"
#include "core/files/load_error.h"
#include "core/own/entry_text.h"
#include "core/own/file_store.h"
#include "core/own/own_file.h"
#include "core/own/own_file_path.h"
#include "tests/support/temp_folder.h"

namespace grymka {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// u8string yields char8_t text; copying it into a std::string lets it be joined with the UTF-8
// expected messages and compared through HasSubstr on every platform.
std::string pathText(const std::filesystem::path& file) {
    const auto name = file.u8string();
    return std::string(name.begin(), name.end());
}

// "emoticon|meaning|origin" for every slot, origin O (own) or P (program).
std::vector<std::string> rowsOf(const LoadedDictionary& d) {
    // Walks slots 1 to EntryCount, so the rows come out in slot order, with own entries first as
    // the loading tests expect.
    std::vector<std::string> rows;
    for (std::int32_t slot = 1; slot <= d.EntryCount(); ++slot) {
        rows.push_back(std::string(d.emoticonUtf8(slot)) + "|" + std::string(d.meaningUtf8(slot)) +
                       "|" + (d.origin(slot) == EntryOrigin::Own ? "O" : "P"));
    }
    return rows;
}

// Three program entries, so in every test EntryCount is the own entry count plus 3.
constexpr std::string_view kProgram =
    "[Uśmiechy]\n"
    ":-) ## uśmiech\n"
    ":-( ## smutek\n"
    ";) ## mrugnięcie\n";

class OwnEntries : public ::testing::Test {
protected:
    // Only the program file is written here; the own file lives in the "dane" subfolder and is
    // absent until a test calls writeOwn, which is how AMissingOwnFileIsNoProblem gets a missing
    // file.
    OwnEntries() { program_ = folder_.write("grymy.dat", kProgram); }

    std::filesystem::path ownFile() const { return folder_.path() / "dane" / "grymy.dat"; }
    // Makes the "dane" folder first, since ownFile sits inside it.
    void writeOwn(std::string_view bytes) const {
        std::filesystem::create_directories(ownFile().parent_path());
        folder_.write("dane/grymy.dat", bytes);
    }
    std::shared_ptr<const LoadedDictionary> load() const {
        return loadDictionaries(program_, ownFile());
    }

    TempFolder folder_;
    std::filesystem::path program_;
};

// --- Loading ----------------------------------------------------------------------------------

TEST_F(OwnEntries, OwnEntriesComeFirstInFileOrderThenTheProgramsOwn) {
    // The comment line, the blank line and the CR LF ending give no entries, and the CR is not
    // kept in the meaning "mój uśmiech".
    writeOwn("# moje\nxD ## śmiech\n\n:-) ## mój uśmiech\r\n");
    const auto d = load();
    EXPECT_EQ(d->ownEntryCount(), 2);
    EXPECT_THAT(rowsOf(*d), ElementsAre("xD|śmiech|O", ":-)|mój uśmiech|O", ":-)|uśmiech|P",
                                        ":-(|smutek|P", ";)|mrugnięcie|P"));
    // ownIndex counts own entries from 0: slot 2 is the second own entry, so it gives 1, and slot
    // 3 is a program entry, so it gives -1.
    EXPECT_EQ(d->ownIndex(2), 1);
    EXPECT_EQ(d->ownIndex(3), -1);
    EXPECT_EQ(d->ownFileProblem(), "");
    EXPECT_TRUE(d->ownFileWritable());
    // The list's filter shows both entries of ":-)", the own one first.
    EXPECT_THAT(d->slotsStartingWith(u":-"), ElementsAre(2, 3, 4));
    EXPECT_THAT(SearchableDictionary(d).searchMeanings("usmiech"), ElementsAre(2, 3));
}

TEST_F(OwnEntries, AnOwnEntryWinsInExplainAndLookUp) {
    writeOwn(":-) ## mój uśmiech\n");
    const SearchableDictionary d(load());
    // The own ":-)" in slot 1 hides the program's ":-)" in slot 2, and the program's ":-(" sits in
    // slot 3 because the one own entry shifts every program slot by one.
    EXPECT_THAT(d.lookUp(":-)"), ElementsAre(1));
    EXPECT_THAT(d.lookUp(":-("), ElementsAre(3));
    EXPECT_THAT(d.lookUp(":-)))"), ElementsAre(1));  // a variant finds the own entry too
    // explain scans UTF-16 text and reports one hit per emoticon found, each with its slot; ";)"
    // is slot 4 here.
    const auto found = d.explain(u"hej :-) i ;)");
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0].slot, 1);
    EXPECT_EQ(found[1].slot, 4);
    // Without the own file the same questions find the program's entries.
    const auto programOnly = loadDictionaries(program_, {});
    EXPECT_THAT(SearchableDictionary(programOnly).lookUp(":-)"), ElementsAre(1));
    EXPECT_EQ(programOnly->meaningUtf8(1), "uśmiech");
    EXPECT_FALSE(programOnly->ownFileWritable());
}

// An own emoticon is read by the same rules as the program's: "orz" alone, not in "korzystać".
TEST_F(OwnEntries, OwnEntriesFollowTheContextRules) {
    writeOwn("orz ## rozpacz\n");
    // "korzystaj" and "morza" both contain "orz", yet only the standalone word counts as a hit.
    const auto found = SearchableDictionary(load()).explain(u"korzystaj z morza orz");
    ASSERT_EQ(found.size(), 1U);
    // 18 is the UTF-16 offset of the last word: "korzystaj z morza " is 9 + 1 + 1 + 1 + 5 + 1 = 18
    // code units long.
    EXPECT_EQ(found[0].offset, 18U);
    EXPECT_EQ(found[0].slot, 1);
}

TEST_F(OwnEntries, AMissingOwnFileIsNoProblem) {
    const auto d = load();
    EXPECT_EQ(d->ownEntryCount(), 0);
    EXPECT_EQ(d->EntryCount(), 3);
    EXPECT_EQ(d->ownFileProblem(), "");
    EXPECT_TRUE(d->ownFileWritable());
}

TEST_F(OwnEntries, AnOwnFileThatCannotBeReadIsReportedAndNeverWritten) {
    // A folder made at the file's own path gives a file that exists but cannot be read as one.
    std::filesystem::create_directories(ownFile());  // a folder in the file's place
    const auto folderInPlace = load();
    EXPECT_EQ(folderInPlace->EntryCount(), 3);
    // The program's three entries still load, and the problem names the path in „ ” quotes and
    // says it is a folder.
    EXPECT_THAT(folderInPlace->ownFileProblem(), HasSubstr("„" + pathText(ownFile()) + "”"));
    EXPECT_THAT(folderInPlace->ownFileProblem(), HasSubstr("to jest folder"));
    EXPECT_FALSE(folderInPlace->ownFileWritable());
    EXPECT_THROW(addOwnEntry(ownFile(), "xD", "śmiech"), SaveError);

#ifndef _WIN32  // Windows lets only administrators make links
    std::filesystem::remove(ownFile());
    // The link points at "nie ma", which does not exist, so the own file is a broken link.
    std::filesystem::create_symlink(folder_.path() / "nie ma", ownFile());
    const auto brokenLink = load();
    EXPECT_THAT(brokenLink->ownFileProblem(), HasSubstr("dowiązanie"));
    EXPECT_THAT(brokenLink->ownFileProblem(), HasSubstr(pathText(ownFile())));
    try {
        addOwnEntry(ownFile(), "xD", "śmiech");
        FAIL() << "saved through a broken link";
    } catch (const SaveError& error) {
        EXPECT_THAT(error.what(), HasSubstr(pathText(ownFile())));
    }
    // The failed save must not have created the link's target either.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "nie ma"));
#endif
}

TEST_F(OwnEntries, TheProgramsFileMustLoad) {
    writeOwn("xD ## śmiech\n");
    // A problem with the own file is reported through ownFileProblem, but a missing program file
    // throws LoadError.
    EXPECT_THROW(loadDictionaries(folder_.path() / "brak.dat", ownFile()), LoadError);
}

TEST_F(OwnEntries, ReloadReadsOnlyTheOwnFileAgain) {
    writeOwn("xD ## śmiech\n");
    const auto before = load();
    writeOwn("B) ## okulary\n:P ## język\n");
    std::filesystem::remove(program_);  // the program's entries come from `before`
    // reloadOwnEntries returns a new dictionary and leaves `before` as it was, which the next
    // check confirms.
    const auto after = reloadOwnEntries(before);
    EXPECT_THAT(rowsOf(*after), ElementsAre("B)|okulary|O", ":P|język|O", ":-)|uśmiech|P",
                                            ":-(|smutek|P", ";)|mrugnięcie|P"));
    EXPECT_THAT(rowsOf(*before),
                ElementsAre("xD|śmiech|O", ":-)|uśmiech|P", ":-(|smutek|P", ";)|mrugnięcie|P"));
    // findOwn gives the slot of the own entry holding both texts, or 0 when there is none; ":-)"
    // with "uśmiech" exists only as a program entry.
    EXPECT_EQ(after->findOwn(":P", "język"), 2);
    EXPECT_EQ(after->findOwn(":-)", "uśmiech"), 0);  // a program entry is not own
}

// Another program saves the own file while it is being loaded: the load sees the file as it
// was or as it is now, whole, never a mix of the two.
struct ChangedWhileLoading {
    const char* name;
    std::string before;
    std::string after;
    std::vector<std::string> rowsBefore;  // the own entries of each
    std::vector<std::string> rowsAfter;
};

void PrintTo(const ChangedWhileLoading& c, std::ostream* os) {
    *os << c.name;
}

class SavedWhileLoading : public OwnEntries,
                          public ::testing::WithParamInterface<ChangedWhileLoading> {};

TEST_P(SavedWhileLoading, GivesTheEntriesOfOneVersion) {
    const ChangedWhileLoading& c = GetParam();
    writeOwn(c.before);
    const auto previous = load();
    // Every open of the own file finds it saved anew, alternating between the two versions.
    int opens = 0;
    // The opener rewrites the own file just before each open of it, first with `before`, then
    // `after`, and so on, so a load that opens the file more than once meets two different
    // versions and must still keep the entries of one of them.
    const ByteSourceOpener opener = [&](const std::filesystem::path& file) {
        if (file == ownFile()) {
            writeOwn(++opens % 2 == 1 ? c.before : c.after);
        }
        return openRegularFile(file);
    };
    const auto ownRows = [](const LoadedDictionary& d) {
        auto rows = rowsOf(d);
        // Own entries take the first slots, so cutting the rows to ownEntryCount leaves exactly
        // them.
        rows.resize(static_cast<std::size_t>(d.ownEntryCount()));
        return rows;
    };
    const auto expectOneVersion = [&](const LoadedDictionary& loaded) {
        EXPECT_EQ(loaded.ownFileProblem(), "");
        // Any entry from the other version added on top would raise the count above own entries
        // plus the program's 3.
        EXPECT_EQ(loaded.EntryCount(), loaded.ownEntryCount() + 3);
        const auto rows = ownRows(loaded);
        EXPECT_TRUE(rows == c.rowsBefore || rows == c.rowsAfter) << ::testing::PrintToString(rows);
    };
    expectOneVersion(*loadDictionaries(program_, ownFile(), opener));
    // Resetting the counter makes the reload meet `before` first, just as the first load did.
    opens = 0;
    expectOneVersion(*reloadOwnEntries(previous, opener));
}

// In the two encoding cases both versions load as the same entries, so what those cases catch is a
// file decoded partly under one encoding and partly under the other, which would give an error or
// wrong text.
INSTANTIATE_TEST_SUITE_P(OwnEntries, SavedWhileLoading,
                         ::testing::Values(ChangedWhileLoading{"OneEntryMore",
                                                               "xD ## śmiech\n",
                                                               "xD ## śmiech\nB) ## okulary\n",
                                                               {"xD|śmiech|O"},
                                                               {"xD|śmiech|O", "B)|okulary|O"}},
                                           ChangedWhileLoading{"Windows1250BecameUtf8",
                                                               "xD ## \x9Cmiech\n:-) ## \xBF\n",
                                                               "xD ## śmiech\n:-) ## ż\n",
                                                               {"xD|śmiech|O", ":-)|ż|O"},
                                                               {"xD|śmiech|O", ":-)|ż|O"}},
                                           ChangedWhileLoading{"Utf8BecameWindows1250",
                                                               "B) ## żółw\n",
                                                               "B) ## \xBF\xF3\xB3w\n",
                                                               {"B)|żółw|O"},
                                                               {"B)|żółw|O"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OwnEntries, ThePreloadTakesBothFiles) {
    writeOwn("xD ## \x9Cmiech\n");  // Windows-1250, as a hand-edited file may be
    // DictionaryPreload is given both paths; takeLoaded hands over the loaded dictionary, which
    // records each file it came from.
    DictionaryPreload preload(program_, ownFile());
    const auto d = preload.takeLoaded();
    EXPECT_EQ(d->programFile(), program_);
    EXPECT_EQ(d->ownFile(), ownFile());
    EXPECT_THAT(rowsOf(*d),
                ElementsAre("xD|śmiech|O", ":-)|uśmiech|P", ":-(|smutek|P", ";)|mrugnięcie|P"));
}

// --- Input rules ------------------------------------------------------------------------------

struct InputCase {
    const char* name;
    std::string emoticon;
    std::string meaning;
    std::string problem;  // a part of the message; empty when the entry is fine
    // The entry entryFromInput must return when the case is accepted; it is left empty for
    // rejected cases.
    EntryText saved;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

class InputRules : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputRules, AcceptOrRejectWithAMessage) {
    const InputCase& c = GetParam();
    // entryProblem reports a problem as a message, and entryFromInput must throw EntryError in
    // exactly those cases and return the cleaned entry otherwise.
    const std::string problem = entryProblem(c.emoticon, c.meaning);
    if (c.problem.empty()) {
        EXPECT_EQ(problem, "");
        EXPECT_EQ(entryFromInput(c.emoticon, c.meaning), c.saved);
        return;
    }
    EXPECT_THAT(problem, HasSubstr(c.problem));
    EXPECT_THROW(entryFromInput(c.emoticon, c.meaning), EntryError);
}

// Only spaces are trimmed, tabs stay, and only the emoticon may not hold "##" or a line end. A
// meaning of spaces becomes empty and is accepted, while an emoticon of spaces is rejected as
// empty.
INSTANTIATE_TEST_SUITE_P(
    OwnEntries, InputRules,
    ::testing::Values(
        InputCase{"Plain", ":-P", "język", "", {":-P", "język"}},
        InputCase{"SpacesAroundBothDropped", "  :-P  ", "  język  ", "", {":-P", "język"}},
        InputCase{"TabsStay", "\t:-P", "język\t", "", {"\t:-P", "język\t"}},
        InputCase{"MeaningMayHoldTheSeparator",
                  "C#",
                  "język ## programowania",
                  "",
                  {"C#", "język ## programowania"}},
        InputCase{"MeaningMayBeEmpty", "o_O", "  ", "", {"o_O", ""}},
        InputCase{"EmptyEmoticon", "", "nic", "pusta", {}},
        InputCase{"OnlySpaces", "   ", "nic", "pusta", {}},
        InputCase{"SeparatorInTheEmoticon", ":-##)", "nic", "„##”", {}},
        InputCase{"LineFeedInTheEmoticon", ":-)\n:-(", "nic", "Grymka nie może zawierać końca", {}},
        InputCase{"CarriageReturnInTheMeaning", ":-)", "a\rb", "Objaśnienie nie może", {}},
        InputCase{"LineBreakAtTheMeaningsEnd", ":-)", "a\n", "Objaśnienie nie może", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryLine, ReadsBackAsTheSameEntry) {
    // An emoticon ending in '#' and a meaning beginning with it keep apart from the separator.
    EXPECT_EQ(entryLine({"a#", "#b"}), "a# ## #b");
    // With an empty meaning the line ends at "##", with no trailing space.
    EXPECT_EQ(entryLine({"o_O", ""}), "o_O ##");
}

// --- Saves ------------------------------------------------------------------------------------

using Change = std::function<void(const LoadedDictionary&, const std::filesystem::path&)>;

struct SaveCase {
    const char* name;
    std::string before;  // the own file; "(none)" for a file that does not exist
    Change change;
    std::string after;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

Change add(std::string emoticon, std::string meaning) {
    // The lambda captures the strings by value, since it runs later, inside the test, after add
    // has returned.
    return [=](const LoadedDictionary&, const std::filesystem::path& file) {
        addOwnEntry(file, emoticon, meaning);
    };
}
Change change(std::int32_t slot, std::string emoticon, std::string meaning) {
    return [=](const LoadedDictionary& d, const std::filesystem::path&) {
        changeEntry(d, slot, emoticon, meaning);
    };
}
Change remove(std::int32_t slot) {
    return [=](const LoadedDictionary& d, const std::filesystem::path&) {
        // removeOwnEntry returns true when it took a line out of the file.
        EXPECT_TRUE(removeOwnEntry(d, slot));
    };
}
Change removeAll(std::string emoticon, int expected) {
    return [=](const LoadedDictionary&, const std::filesystem::path& file) {
        // removeOwnEntries returns how many entries with that emoticon it removed.
        EXPECT_EQ(removeOwnEntries(file, emoticon), expected);
    };
}

// Hand-written files: comments, group titles, blank lines, odd spacing.
const std::string kUtf8 = "# Moje grymki\n\n[Uśmiechy]\n  :-)  ##  mój uśmiech  \nxD##śmiech\n";
// No line end after the last entry, which the CR LF add and remove cases rely on.
const std::string kCrLf = "# Moje grymki\r\n[Uśmiechy]\r\n:-) ## mój uśmiech\r\nxD ## śmiech";
// "# Moje\n[Żarty]\nxD ## śmiech\n:-) ## ż\n" in Windows-1250.
const std::string kCp1250 =
    "# Moje\n[\xAF"
    "arty]\nxD ## \x9Cmiech\n:-) ## \xBF\n";

class Saves : public OwnEntries, public ::testing::WithParamInterface<SaveCase> {};

// The file's bytes are compared exactly, then reloaded to check that they load without a problem,
// and the save's temporary file beside it must be gone.
TEST_P(Saves, ChangeOnlyWhatTheyChange) {
    const SaveCase& c = GetParam();
    if (c.before != "(none)") {
        writeOwn(c.before);
    }
    const auto before = load();
    c.change(*before, ownFile());
    EXPECT_EQ(readBytes(ownFile()), c.after);
    // What was written loads as the entries the change meant, and nothing is left beside it.
    const auto after = reloadOwnEntries(before);
    EXPECT_EQ(after->ownFileProblem(), "");
    EXPECT_FALSE(std::filesystem::exists(ownFile().string() + ".tmp"));
}

// An add to a file without a final line end first ends that line in the file's own style. A change
// writes its line in the "a ## b" form and leaves the odd spacing of other lines alone. Slot 3
// under kUtf8 is the program's ":-)", since kUtf8 holds two own entries, so changing it appends a
// new own line. removeAll trims " xD " to "xD", removes both of its lines and keeps the comment
// between them.
INSTANTIATE_TEST_SUITE_P(
    OwnEntries, Saves,
    ::testing::Values(
        SaveCase{"AddMakesTheFolderAndTheFile", "(none)", add(" :-P ", " język "),
                 ":-P ## język\n"},
        SaveCase{"AddToUtf8", kUtf8, add("😀", "radość ## wielka"),
                 kUtf8 + "😀 ## radość ## wielka\n"},
        SaveCase{"AddToCrLfWithoutTheLastLineEnd", kCrLf, add(":-(", ""), kCrLf + "\r\n:-( ##\r\n"},
        SaveCase{"AddToWindows1250StaysWindows1250", kCp1250, add("żółw", "@_@"),
                 kCp1250 + "\xBF\xF3\xB3w ## @_@\n"},
        SaveCase{"AddKeepsAByteOrderMark", "\xEF\xBB\xBFxD ## śmiech", add(";)", "oczko"),
                 "\xEF\xBB\xBFxD ## śmiech\n;) ## oczko\n"},
        SaveCase{"ChangeRewritesOnlyItsLine", kUtf8, change(2, "xD", "głośny śmiech"),
                 "# Moje grymki\n\n[Uśmiechy]\n  :-)  ##  mój uśmiech  \nxD ## głośny śmiech\n"},
        SaveCase{"ChangeInCrLfKeepsTheLineEnds", kCrLf, change(1, ":-)", "inny"),
                 "# Moje grymki\r\n[Uśmiechy]\r\n:-) ## inny\r\nxD ## śmiech"},
        SaveCase{"ChangeInWindows1250", kCp1250, change(2, ":-)", "ą"),
                 "# Moje\n[\xAF"
                 "arty]\nxD ## \x9Cmiech\n:-) ## \xB9\n"},
        SaveCase{"ChangeOfTheFirstLineKeepsTheByteOrderMark", "\xEF\xBB\xBFxD ## a\n",
                 change(1, "xD", "b"), "\xEF\xBB\xBFxD ## b\n"},
        SaveCase{"ChangeOfAProgramEntryAddsAnOwnOne", kUtf8, change(3, ":-)", "nowy"),
                 kUtf8 + ":-) ## nowy\n"},
        SaveCase{"RemoveKeepsEverythingElse", kUtf8, remove(1),
                 "# Moje grymki\n\n[Uśmiechy]\nxD##śmiech\n"},
        SaveCase{"RemoveTheLastLineWithoutALineEnd", kCrLf, remove(2),
                 "# Moje grymki\r\n[Uśmiechy]\r\n:-) ## mój uśmiech"},
        SaveCase{"RemoveInWindows1250", kCp1250, remove(1),
                 "# Moje\n[\xAF"
                 "arty]\n:-) ## \xBF\n"},
        SaveCase{"RemoveEveryEntryOfAnEmoticon", "xD ## a\n# x\nxD ## b\n:) ## c\n",
                 removeAll(" xD ", 2), "# x\n:) ## c\n"},
        SaveCase{"RemoveNothingWritesNothing", kCrLf, removeAll(":-(", 0), kCrLf}),
    [](const auto& info) { return std::string(info.param.name); });

// An emoji cannot be written in Windows-1250, so the whole file is rewritten in UTF-8 and its old
// bytes are kept in a ".bak" file.
TEST_F(OwnEntries, AnEntryWindows1250CannotHoldMakesTheFileUtf8WithABackup) {
    writeOwn(kCp1250);
    addOwnEntry(ownFile(), "😀", "radość");
    EXPECT_EQ(readBytes(ownFile()), "# Moje\n[Żarty]\nxD ## śmiech\n:-) ## ż\n😀 ## radość\n");
    EXPECT_EQ(readBytes(ownFile().string() + ".bak"), kCp1250);
    // Once: the file is UTF-8 now, and a later save makes no second backup.
    addOwnEntry(ownFile(), "🙂", "");
    EXPECT_FALSE(std::filesystem::exists(ownFile().string() + ".1.bak"));
    EXPECT_THAT(rowsOf(*load()), ElementsAre("xD|śmiech|O", ":-)|ż|O", "😀|radość|O", "🙂||O",
                                             ":-)|uśmiech|P", ":-(|smutek|P", ";)|mrugnięcie|P"));
}

TEST_F(OwnEntries, AChangeFindsItsEntryInTheFileAsItIsNow) {
    writeOwn("a ## 1\nb ## 2\nc ## 3\n");
    // Own entries a, b and c load as slots 1 to 3, and the program's entries follow from slot 4.
    const auto shown = load();
    // Someone else removed "a" and added "d" since the window loaded.
    writeOwn("b ## 2\nc ## 3\nd ## 4\n");
    // changeEntry finds its line by the entry's old text in the file as it is now, not by the
    // line's position, and returns the entry it wrote.
    EXPECT_EQ(changeEntry(*shown, 3, "c", "trzy"), (EntryText{"c", "trzy"}));
    EXPECT_EQ(readBytes(ownFile()), "b ## 2\nc ## trzy\nd ## 4\n");
    // Removing an entry someone else removed already changes nothing.
    EXPECT_FALSE(removeOwnEntry(*shown, 1));
    EXPECT_EQ(readBytes(ownFile()), "b ## 2\nc ## trzy\nd ## 4\n");
    // Changing one that someone else changed meanwhile takes no other line in its place.
    writeOwn("b ## 22\nc ## trzy\nd ## 4\n");
    // The "b ## 2" recorded in `shown` is no longer in the file, so changeEntry returns nullopt
    // and the file stays as it is.
    EXPECT_EQ(changeEntry(*shown, 2, "b", "dwa"), std::nullopt);
    EXPECT_FALSE(removeOwnEntry(*shown, 2));
    EXPECT_EQ(readBytes(ownFile()), "b ## 22\nc ## trzy\nd ## 4\n");
    // Slot 4 is the program's first entry, so removeOwnEntry refuses it with
    // std::invalid_argument.
    EXPECT_THROW(removeOwnEntry(*shown, 4), std::invalid_argument);  // a program entry
}

TEST_F(OwnEntries, BadInputTouchesNothing) {
    writeOwn(kCrLf);
    EXPECT_THROW(addOwnEntry(ownFile(), "a##b", "c"), EntryError);
    // The empty emoticon is rejected with EntryError before anything is written.
    EXPECT_THROW(changeEntry(*load(), 1, "", "c"), EntryError);
    EXPECT_EQ(readBytes(ownFile()), kCrLf);
}

TEST_F(OwnEntries, AFailedSaveNamesTheFileAndLeavesItAsItWas) {
    // A plain file where the own file's folder should be: no folder can be made there.
    folder_.write("plik", "x");
    // The path runs through "plik", a plain file, so the folders above grymy.dat cannot be made.
    const auto blocked = folder_.path() / "plik" / "grymka" / "grymy.dat";
    try {
        addOwnEntry(blocked, "xD", "śmiech");
        FAIL() << "saved";
    } catch (const SaveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Nie można zapisać pliku „" + pathText(blocked) + "”"));
        // The folder's error comes as an errno value on every platform.
        EXPECT_THAT(error.what(), HasSubstr("(w ścieżce jest plik w miejscu folderu)"));
        // The error also carries the path it failed on, for callers to use.
        EXPECT_EQ(error.file(), blocked);
    }
    // A save failing at any step after the file was read leaves it byte for byte.
    writeOwn(kCrLf);
    // The hook set through setSaveStepHook is called at each step of the save, and throwing from
    // it at one step stands for a failure there; after each, the own file must be byte for byte as
    // it was and the temporary file must be gone.
    for (const SaveStep failAt : {SaveStep::Read, SaveStep::TempHalfWritten, SaveStep::TempWritten,
                                  SaveStep::TempFlushed}) {
        setSaveStepHook([failAt](SaveStep step) {
            if (step == failAt) {
                throw SaveError("grymy.dat", "brak miejsca na dysku");
            }
        });
        EXPECT_THROW(addOwnEntry(ownFile(), "xD", "śmiech"), SaveError);
        // The hook is cleared before the next step is tried, so it never runs during the checks or
        // in later tests.
        setSaveStepHook({});
        EXPECT_EQ(readBytes(ownFile()), kCrLf) << static_cast<int>(failAt);
        EXPECT_FALSE(std::filesystem::exists(ownFile().string() + ".tmp"));
    }
}

// --- Where the file lives ---------------------------------------------------------------------

TEST(OwnFilePath, IsTheUsersDataFolder) {
    const auto file = ownDictionaryPath();
    // Prints the resolved path so the test log shows where the own file lives on this machine.
    std::cout << "[ OWN FILE ] " << pathText(file) << '\n';
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(file.is_absolute());
    EXPECT_EQ(file.filename(), "grymy.dat");
#ifdef _WIN32
    // The roaming AppData known folder.
    EXPECT_EQ(file.parent_path().filename(), "Grymka");
    EXPECT_EQ(file.parent_path().parent_path().filename(), "Roaming");
#else
    EXPECT_EQ(file.parent_path().filename(), "grymka");
#endif
}

#ifndef _WIN32
TEST(OwnFilePath, FollowsTheXdgRule) {
    // Keeps HOME and XDG_DATA_HOME as they were and restores them in its destructor, so other
    // tests run with the same environment even after a failed check.
    struct Restore {
        std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
        std::optional<std::string> xdg =
            std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME"))
                                         : std::nullopt;
        ~Restore() {
            ::setenv("HOME", home.c_str(), 1);
            if (xdg) {
                ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
            } else {
                ::unsetenv("XDG_DATA_HOME");
            }
        }
    } restore;
    ::setenv("HOME", "/home/ala kot", 1);
    ::unsetenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME unset, the path is built under HOME's .local/share.
    EXPECT_EQ(ownDictionaryPath(), "/home/ala kot/.local/share/grymka/grymy.dat");
    ::setenv("XDG_DATA_HOME", "/dane/żółw", 1);
    EXPECT_EQ(ownDictionaryPath(), "/dane/żółw/grymka/grymy.dat");
    // An empty value and a relative one are both ignored, and the path falls back to HOME's
    // .local/share as when the variable is unset.
    for (const char* ignored : {"", "dane/wzgledne"}) {
        ::setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(ownDictionaryPath(), "/home/ala kot/.local/share/grymka/grymy.dat") << ignored;
    }
}
#endif

// --- Import -----------------------------------------------------------------------------------

TEST_F(OwnEntries, ImportAddsWhatTheDictionaryLacksAndCountsTheRest) {
    writeOwn("xD ## śmiech\n");
    // An old hand-edited grymy.dat: Windows-1250 with CR LF.
    const auto old = folder_.write("stary.dat",
                                   ":-) ## u\x9Cmiech\r\n"  // a program entry: already there
                                   "xD ## \x9Cmiech\r\n"    // an own entry: already there
                                   "xD ## inny\r\n"         // another meaning: added
                                   "B) ## okulary\r\n"      // added
                                   "B) ## okulary\r\n"      // the same again: already there
                                   "  ## bez grymki\r\n"    // no emoticon: skipped
                                   "bez separatora\r\n");
    // ImportCounts{2, 3, 1}: 2 added ("xD ## inny" and the first "B) ## okulary"), 3 already there
    // (the program's ":-)", the own "xD", the second "B)"), 1 skipped for its empty emoticon; the
    // line without "##" is in none of the counts.
    const auto counts = importEntries(*load(), old);
    EXPECT_EQ(counts, (ImportCounts{2, 3, 1}));
    // New entries are appended in the own file's encoding and line ends, UTF-8 with LF here, not
    // in those of the imported file.
    EXPECT_EQ(readBytes(ownFile()), "xD ## śmiech\nxD ## inny\nB) ## okulary\n");
    // Again: nothing new, and the file is not written.
    const auto again = importEntries(*load(), old);
    // The two entries added by the first import now count as already there, so 3 becomes 5.
    EXPECT_EQ(again, (ImportCounts{0, 5, 1}));

    try {
        // A missing import file throws LoadError, and its message names the file.
        importEntries(*load(), folder_.path() / "brak.dat");
        FAIL() << "imported a missing file";
    } catch (const LoadError& error) {
        EXPECT_THAT(error.what(), HasSubstr("brak.dat"));
    }
}

}  // namespace
}  // namespace grymka
