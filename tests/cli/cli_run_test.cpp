// grymka-cli's commands run in-process: each mode, the options, the messages and exit codes,
// over a small dictionary. cli_test.py runs the built and installed program itself.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "tests/support/temp_folder.h"

namespace grymka::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Two entries share ":-)", so a lookup must report both in file order; the other entries cover
// diacritics, a dash in the text and emoticons beginning with "-" or "@".
constexpr std::string_view kDictionary =
    "[Uśmiechy]\n"
    ":-)  ## uśmiech\n"
    ":-)  ## drugi uśmiech\n"
    ":-(  ## smutek\n"
    ";)   ## mrugnięcie – żart\n"
    "@_@  ## żółw\n"
    "-_-  ## znużenie\n"
    "\n";

// Written to err, not out, whenever a mode finds nothing.
constexpr std::string_view kNothing = "Nic nie znaleziono.\n";
// Appended to every usage error's message.
constexpr std::string_view kMoreHelp = "\nWięcej informacji: grymka-cli --help\n";

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// The dictionary written as grymy.dat into a fresh folder; "{dict}" in an argument stands for
// its path.
class CliRun : public ::testing::Test {
protected:
    CliRun() { folder_.write("grymy.dat", kDictionary); }

    // Replaces the first "{dict}" in each argument (6 is its length) with the dictionary's path.
    // withProgramFolder passes the temporary folder as the program folder, so its grymy.dat is
    // found without -d; otherwise the program folder is empty text, which the CLI rejects when no
    // -d is given. ownFile is passed every time.
    Outcome run(std::vector<std::string> arguments, const std::string& input = "",
                bool withProgramFolder = false) const {
        for (std::string& argument : arguments) {
            if (const auto at = argument.find("{dict}"); at != std::string::npos) {
                argument.replace(at, 6, dictionary());
            }
        }
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        Outcome outcome;
        outcome.code =
            cli::run(arguments, withProgramFolder ? folder_.path() : "", ownFile(), in, out, err);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }

    // The dictionary file written by the constructor.
    std::string dictionary() const { return (folder_.path() / "grymy.dat").string(); }
    // Where the user's own entries go; the folder does not exist until the first save.
    std::filesystem::path ownFile() const { return folder_.path() / "własne" / "grymy.dat"; }
    const TempFolder& folder() const { return folder_; }

private:
    TempFolder folder_;
};

// One parameterised run: arguments after "-d {dict}", text on standard input, and the expected
// exit code, out and err.
struct Case {
    const char* name;
    std::vector<std::string> arguments;  // the dictionary always comes with -d
    std::string input;
    int code;
    std::string out;
    std::string err;
};

// Makes gtest print a failing case by its name instead of dumping the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Modes : public CliRun, public ::testing::WithParamInterface<Case> {};

// "-d {dict}" is prepended to every case, so only the test dictionary is read and no own file
// takes part.
TEST_P(Modes, AnswerAndExitCode) {
    const Case& c = GetParam();
    std::vector<std::string> arguments = {"-d", "{dict}"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome outcome = run(arguments, c.input);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(outcome.code, c.code);
}

// Both ":-)" entries, in the order of kDictionary.
const std::string kSmiles = ":-)\tuśmiech\n:-)\tdrugi uśmiech\n";

INSTANTIATE_TEST_SUITE_P(
    CliRun, Modes,
    ::testing::Values(
        Case{"LookUpEveryEntryOfTheEmoticon", {":-)"}, "", kFound, kSmiles, ""},
        Case{"LookUpAVariantAsItsEmoticon", {":)))"}, "", kFound, ":-)\tuśmiech\n", ""},
        Case{"LookUpMoreThanTheEmoticon",
             {"ok", ":-)"},
             "",
             kNothingFound,
             "",
             std::string(kNothing)},
        Case{"LookUpAfterDoubleDash", {"--", "-_-"}, "", kFound, "-_-\tznużenie\n", ""},
        Case{"FilterInFileOrder", {"-f", ":-"}, "", kFound, kSmiles + ":-(\tsmutek\n", ""},
        Case{"FilterLongerThanEveryEmoticon",
             {"--filtr", ":-))"},
             "",
             kNothingFound,
             "",
             std::string(kNothing)},
        Case{"SearchEveryWordIgnoringCaseAndDiacritics",
             {"--szukaj", "ZART", "mrug"},
             "",
             kFound,
             ";)\tmrugnięcie – żart\n",
             ""},
        Case{"SearchNothing", {"-s", "kot"}, "", kNothingFound, "", std::string(kNothing)},
        Case{"ExplainCountsAnEmojiAsOneCharacter",
             {"-w", "😀😀 :)"},
             "",
             kFound,
             "4\t:)\t:-)\tuśmiech\n",
             ""},
        Case{"ExplainCountsPolishLettersOnce",
             {"-w", "żółw ;)"},
             "",
             kFound,
             "6\t;)\t;)\tmrugnięcie – żart\n",
             ""},
        Case{"ExplainCountsACombiningMarkApart",
             {"-w", "e\u0301 ;)"},
             "",
             kFound,
             "4\t;)\t;)\tmrugnięcie – żart\n",
             ""},
        Case{"ExplainStandardInputAcrossLines",
             {"-w"},
             "Hej @_@\n😀 :-)))",
             kFound,
             "5\t@_@\t@_@\tżółw\n11\t:-)))\t:-)\tuśmiech\n",
             ""},
        Case{"ExplainNothing", {"-w", "bez grymek"}, "", kNothingFound, "", std::string(kNothing)},
        Case{"UnknownLongOption",
             {"--nic"},
             "",
             kFailure,
             "",
             "grymka-cli: nieznana opcja „--nic”" + std::string(kMoreHelp)},
        Case{"AmbiguousLongOption",
             {"--s", "a"},
             "",
             kFailure,
             "",
             "grymka-cli: opcja „--s” jest niejednoznaczna" + std::string(kMoreHelp)},
        Case{"FlagWithAValue",
             {"--filtr=:-"},
             "",
             kFailure,
             "",
             "grymka-cli: opcja „--filtr” nie przyjmuje argumentu" + std::string(kMoreHelp)},
        Case{"TwoModes",
             {"-f", "-w", "a"},
             "",
             kFailure,
             "",
             "grymka-cli: podaj tylko jeden z trybów: -f, -s, -w, --add, --remove, --import, "
             "--own" +
                 std::string(kMoreHelp)},
        Case{"NothingToLookUp",
             {},
             "",
             kFailure,
             "",
             "grymka-cli: podaj grymkę do objaśnienia" + std::string(kMoreHelp)}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The same -d in five spellings: separate, attached, "--slownik=", the abbreviation "--slow", and
// inside "-fd", whose d takes the next argument even after the emoticon.
TEST_F(CliRun, DictionaryOptionSpellingsAndTheProgramFolder) {
    const std::string zolw = "@_@\tżółw\n";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-d", "{dict}", "@_@"},
          {"-d{dict}", "@_@"},
          {"--slownik={dict}", "@_@"},
          {"--slow", "{dict}", "@_@"},
          {"@_@", "-fd", "{dict}"}}) {
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.code, kFound) << arguments[0] << outcome.err;
        EXPECT_EQ(outcome.out, zolw) << arguments[0];
    }
    // No -d, but the program folder holds grymy.dat.
    EXPECT_EQ(run({"@_@"}, "", true).out, zolw);  // grymy.dat beside the program

    // Neither -d nor a program folder leaves no dictionary to read.
    const Outcome noFolder = run({"@_@"});
    EXPECT_EQ(noFolder.code, kFailure);
    EXPECT_EQ(noFolder.err,
              "grymka-cli: nie można ustalić folderu programu; podaj słownik opcją -d\n");
}

// A missing file and a folder given as the dictionary both fail, as does -d with no argument.
TEST_F(CliRun, DictionaryThatCannotBeLoaded) {
    const std::string missing = (folder().path() / "brak.dat").string();
    const Outcome outcome = run({"-d", missing, ":-)"});
    EXPECT_EQ(outcome.code, kFailure);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "grymka-cli: Nie można wczytać słownika „" + missing + "”: plik nie istnieje.\n");
    EXPECT_EQ(run({"-d", folder().path().string(), ":-)"}).code, kFailure);
    EXPECT_EQ(run({"-d"}).err, "grymka-cli: opcja „-d” wymaga argumentu" + std::string(kMoreHelp));
}

TEST_F(CliRun, HelpAndVersionNeedNoDictionary) {
    // "--he" is an unambiguous abbreviation of --help; help and version exit with kFound.
    const Outcome help = run({"--he"});
    EXPECT_EQ(help.code, kFound);
    EXPECT_EQ(help.err, "");
    EXPECT_THAT(help.out, StartsWith("Użycie: grymka-cli"));
    EXPECT_THAT(help.out, HasSubstr("punkty kodowe"));
    const Outcome version = run({"-V"});
    EXPECT_EQ(version.code, kFound);
    EXPECT_THAT(version.out, StartsWith("grymka-cli (Grymka ++) "));
}

// --- Own entries ---------------------------------------------------------------------------

TEST_F(CliRun, AddedEntriesComeFirstAndWinInLookUps) {
    // The emoticon's spaces are trimmed and the explanation words are joined with one space; "--"
    // lets "-_-" be taken as the emoticon, and an empty explanation is saved as "-_- ##".
    const Outcome added = run({"--add", " :-) ", "mój", "uśmiech"});
    EXPECT_EQ(added.code, kFound) << added.err;
    EXPECT_EQ(added.out, "");
    EXPECT_EQ(run({"--add", "--", "-_-", ""}).code, kFound);
    EXPECT_EQ(readBytes(ownFile()), ":-) ## mój uśmiech\n-_- ##\n");

    // Both files: the own entry hides the program's in a lookup, and leads in the filter.
    EXPECT_EQ(run({":-)"}, "", true).out, ":-)\tmój uśmiech\n");
    // In the filter the own entry comes before the program's entries, which keep their file order.
    EXPECT_EQ(run({"-f", ":-"}, "", true).out, ":-)\tmój uśmiech\n" + kSmiles + ":-(\tsmutek\n");
    // "a :-)" puts the emoticon at code point 3.
    EXPECT_EQ(run({"-w", "a :-)"}, "", true).out, "3\t:-)\t:-)\tmój uśmiech\n");
    EXPECT_EQ(run({"-s", "mój"}, "", true).out, ":-)\tmój uśmiech\n");
    // -d names the one file to read.
    EXPECT_EQ(run({"-d", "{dict}", ":-)"}).out, kSmiles);

    // An own entry with an empty explanation is listed with nothing after the tab.
    const Outcome own = run({"--own"});
    EXPECT_EQ(own.code, kFound);
    EXPECT_EQ(own.out, ":-)\tmój uśmiech\n-_-\t\n");
}

// Three own entries are added; removing "xD" takes both of its entries and keeps ";)".
TEST_F(CliRun, RemoveTakesEveryOwnEntryOfTheEmoticon) {
    run({"--add", "xD", "a"});
    run({"--add", ";)", "b"});
    run({"--add", "xD", "c"});
    EXPECT_EQ(run({"--remove", "xD"}).code, kFound);
    EXPECT_EQ(readBytes(ownFile()), ";) ## b\n");
    const Outcome again = run({"--remove", "xD"});
    EXPECT_EQ(again.code, kNothingFound);
    EXPECT_EQ(again.err, "Nie ma własnej grymki „xD”.\n");
    // The program's entries are not the user's to remove.
    EXPECT_EQ(run({"--remove", ":-("}, "", true).code, kNothingFound);
    EXPECT_EQ(run({"--remove", ";)"}).code, kFound);
    const Outcome none = run({"--own"});
    // With no own entries left, --own reports kNothingFound and says so on err.
    EXPECT_EQ(none.code, kNothingFound);
    EXPECT_EQ(none.err, "Nie ma własnych grymek.\n");
}

// Of stary.dat's four lines, ":-(" is already in the program's dictionary, the xD line matches the
// own entry, "B)" is new and the line with an empty emoticon is skipped: 1 added, 2 already there,
// 1 skipped. A second import finds all 3 there.
TEST_F(CliRun, ImportSaysHowManyWereAddedAndAlreadyThere) {
    run({"--add", "xD", "śmiech"});
    // Windows-1250 with CR LF, as an old hand-edited grymy.dat may be.
    folder().write("stary.dat", ":-( ## smutek\r\nxD ## \x9Cmiech\r\nB) ## okulary\r\n ## nic\r\n");
    const auto old = (folder().path() / "stary.dat").string();
    const Outcome imported = run({"--import", old}, "", true);
    EXPECT_EQ(imported.code, kFound) << imported.err;
    EXPECT_EQ(imported.out, "Dodane: 1\nJuż były: 2\nPominięte (pusta grymka): 1\n");
    // The imported entry is saved with LF line ends, after the entry that was already there.
    EXPECT_EQ(readBytes(ownFile()), "xD ## śmiech\nB) ## okulary\n");
    EXPECT_EQ(run({"--import=" + old}, "", true).out,
              "Dodane: 0\nJuż były: 3\nPominięte (pusta grymka): 1\n");
    // A file that cannot be read fails, and the message names its path.
    const Outcome missing = run({"--import", old + ".brak"}, "", true);
    EXPECT_EQ(missing.code, kFailure);
    EXPECT_THAT(missing.err, HasSubstr(old + ".brak"));
}

// Each of these fails before anything is saved, so the own file is never created.
TEST_F(CliRun, OwnEntryErrors) {
    struct ErrorCase {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::string more(kMoreHelp);
    for (const ErrorCase& c : std::vector<ErrorCase>{
             {{"--add", "a##b", "c"},
              "grymka-cli: Grymka nie może zawierać „##”: tak w pliku zaczyna się objaśnienie.\n"},
             {{"--add"}, "grymka-cli: podaj grymkę i jej objaśnienie" + more},
             {{"--remove"}, "grymka-cli: podaj grymkę do usunięcia" + more},
             {{"--own", "x"}, "grymka-cli: zbędny argument „x”" + more},
             {{"-d", "{dict}", "--add", "a", "b"},
              "grymka-cli: opcja -d nie łączy się z --add, --remove, --import ani --own" + more},
         }) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.code, kFailure) << c.arguments[0];
        EXPECT_EQ(outcome.err, c.err);
    }
    EXPECT_FALSE(std::filesystem::exists(ownFile()));
}

TEST_F(CliRun, AFailedSaveNamesTheFile) {
    // A plain file where the own file's folder should be.
    folder().write("własne", "");
    const Outcome outcome = run({"--add", "xD", "śmiech"});
    EXPECT_EQ(outcome.code, kFailure);
    // u8string gives char8_t text in C++20, so its bytes are copied into a std::string to compare
    // with err.
    const auto name = ownFile().u8string();
    EXPECT_THAT(outcome.err, StartsWith("grymka-cli: Nie można zapisać pliku „" +
                                        std::string(name.begin(), name.end()) + "”"));
}

}  // namespace
}  // namespace grymka::cli
