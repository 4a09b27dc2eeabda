/*
 * Parses grymka-cli's command line GNU style, checks how the options combine, and runs one mode,
 * with exit codes kFound, kNothingFound and kFailure. parse turns the arguments into Options: a
 * mode, a dictionary path, an import file and operands. execute sends --add, --remove and --own to
 * editOwnEntries, which works on the own file alone. Every other mode loads the program's
 * dictionary together with the own file, or only the -d file, and hands it to Commands, which
 * prints each entry as an "emoticon TAB meaning" line. run catches UsageError and std::exception
 * and turns them into messages on err.
 */
#include "cli/cli.h"

#include <array>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/loaded_dictionary.h"
#include "core/dictionary/search/searchable_dictionary.h"
#include "core/dictionary/search/text_pieces.h"
#include "core/files/load_error.h"
#include "core/own/own_file.h"
#include "core/text/text.h"
#include "core/text/utf16.h"

namespace grymka::cli {

namespace {

constexpr std::string_view kName = "grymka-cli";

// Must keep the OWN_FILE marker: run finds it and puts the own file's path, or a note that there
// is no home folder, in its place.
constexpr std::string_view kHelp =
    "Użycie: grymka-cli [OPCJA]... [TEKST]...\n"
    "Objaśnia grymki (emotikony) według słownika grymy.dat z folderu programu\n"
    "i własnych grymek użytkownika; zapisuje własne grymki.\n"
    "\n"
    "Bez opcji trybu podaje objaśnienie grymki TEKST.\n"
    "  -f, --filtr         grymki, które zaczynają się od TEKSTU (jak przycisk „Filtr”)\n"
    "  -s, --szukaj        wpisy, których objaśnienie zawiera wszystkie słowa TEKSTU;\n"
    "                        wielkość liter i polskie znaki się nie liczą\n"
    "  -w, --wyjasnij      grymki znalezione w TEKŚCIE, a bez TEKSTU na standardowym wejściu\n"
    "  -d, --slownik=PLIK  tylko słownik z PLIKU, bez grymy.dat z folderu programu\n"
    "                        i bez własnych grymek\n"
    "\n"
    "Własne grymki:\n"
    "      --add GRYMKA OBJAŚNIENIE\n"
    "                      dodaje własną grymkę (kolejne słowa należą do objaśnienia;\n"
    "                        objaśnienie może być puste)\n"
    "      --remove GRYMKA usuwa wszystkie własne wpisy tej grymki\n"
    "      --import=PLIK   dodaje wpisy z PLIKU (np. dawnego, poprawianego ręcznie\n"
    "                        grymy.dat), których słownik jeszcze nie ma\n"
    "      --own           wypisuje własne grymki\n"
    "\n"
    "  -h, --help          ta pomoc\n"
    "  -V, --version       wersja programu\n"
    "\n"
    "Kilka argumentów TEKSTU łączy się spacjami. Tekst, który zaczyna się od „-”,\n"
    "podaj po „--”, np.: grymka-cli -- -_-\n"
    "\n"
    "Każdy wpis to wiersz „grymka<TAB>objaśnienie”; przy -w wiersz zaczyna się\n"
    "od pozycji w tekście i tekstu w tej postaci, w jakiej wystąpił. Pozycja liczy\n"
    "znaki Unicode (punkty kodowe) od 1: emoji to jeden znak, a litera ze znakiem\n"
    "łączącym – dwa.\n"
    "\n"
    "Własne grymki są w pliku OWN_FILE\n"
    "(ten sam format co grymy.dat: wiersze „grymka ## objaśnienie”; można go\n"
    "poprawiać w edytorze). Program pokazuje je przed grymkami ze swojego słownika,\n"
    "a przy objaśnianiu własny wpis grymki ma pierwszeństwo przed dostarczonym.\n"
    "Instalacja, aktualizacja ani odinstalowanie programu nie zmieniają tego pliku.\n"
    "\n"
    "Kod wyjścia: 0 – coś znaleziono albo zrobiono, 1 – nic nie znaleziono\n"
    "(przy --remove: nic nie usunięto), 2 – błąd (np. zła opcja, brak słownika\n"
    "albo nieudany zapis; komunikat podaje plik).\n";

// Lookup has no option of its own; execute picks it whenever no mode option was given.
enum class Mode { Lookup, Filter, Search, Explain, Add, Remove, Import, Own };

// mode stays empty until a mode option appears; dictionary is set only by -d and importFile only
// by --import. A repeated -d or --import keeps the last value. operands keeps the arguments'
// order, including everything after "--".
struct Options {
    std::optional<Mode> mode;
    std::optional<std::filesystem::path> dictionary;
    std::filesystem::path importFile;
    bool help = false;
    bool version = false;
    std::vector<std::string> operands;
};

// An entry with a mode chooses what grymka-cli does; apply tells the entries without one apart by
// their short letter.
struct OptionSpec {
    char shortName;  // '\0': a long name only
    std::string_view longName;
    bool takesValue;
    std::optional<Mode> mode;  // the options that choose what grymka-cli does
};

// longOption matches prefixes across this whole table, so a new name can make a prefix ambiguous:
// "--s" already begins both szukaj and slownik, while "--sz" means szukaj alone.
constexpr std::array<OptionSpec, 10> kOptions = {{
    {'f', "filtr", false, Mode::Filter},
    {'s', "szukaj", false, Mode::Search},
    {'w', "wyjasnij", false, Mode::Explain},
    {'d', "slownik", true, std::nullopt},
    {'\0', "add", false, Mode::Add},
    {'\0', "remove", false, Mode::Remove},
    {'\0', "import", true, Mode::Import},
    {'\0', "own", false, Mode::Own},
    {'h', "help", false, std::nullopt},
    {'V', "version", false, std::nullopt},
}};

// Arguments are treated as UTF-8 bytes; building the path from a u8string makes std::filesystem
// convert from UTF-8 rather than from the native narrow encoding.
std::filesystem::path pathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Not derived from std::exception, so run catches it in its own handler and adds the pointer to
// --help.
struct UsageError {
    std::string message;
};

// The long option a name stands for: the one spelled so, else the only one it begins.
const OptionSpec& longOption(std::string_view name) {
    const OptionSpec* found = nullptr;
    int matches = 0;
    // An exact spelling wins at once, even when it also begins another name.
    for (const OptionSpec& option : kOptions) {
        if (option.longName == name) {
            return option;
        }
        // Each name the text begins counts: "--i" finds only import. An empty name, as in "--=x",
        // begins all ten, so it is reported as ambiguous.
        if (option.longName.starts_with(name)) {
            found = &option;
            ++matches;
        }
    }
    if (matches == 0) {
        throw UsageError{"nieznana opcja „--" + std::string(name) + "”"};
    }
    if (matches > 1) {
        throw UsageError{"opcja „--" + std::string(name) + "” jest niejednoznaczna"};
    }
    return *found;
}

const OptionSpec& shortOption(char name) {
    for (const OptionSpec& option : kOptions) {
        // The '\0' check stops a NUL character from matching the long-only entries, whose
        // shortName is '\0'.
        if (option.shortName == name && name != '\0') {
            return option;
        }
    }
    throw UsageError{"nieznana opcja „-" + std::string(1, name) + "”"};
}

// Giving the same mode twice is accepted; a different second mode throws. value is dereferenced
// only for options with takesValue, and parse always supplies a value for those.
void apply(const OptionSpec& option, std::optional<std::string> value, Options& options) {
    if (const auto mode = option.mode) {
        if (options.mode && *options.mode != *mode) {
            throw UsageError{
                "podaj tylko jeden z trybów: -f, -s, -w, --add, --remove, --import, --own"};
        }
        options.mode = mode;
        if (*mode == Mode::Import) {
            options.importFile = pathFromUtf8(*value);
        }
        return;
    }
    // Non-mode options are identified by their short letter, so an option with no letter and no
    // mode would do nothing here.
    switch (option.shortName) {
        case 'd':
            options.dictionary = pathFromUtf8(*value);
            break;
        case 'h':
            options.help = true;
            break;
        case 'V':
            options.version = true;
            break;
        default:
            break;
    }
}

// GNU style: options and operands in any order, "--" ends the options, "-dPLIK", "-d PLIK",
// "--slownik=PLIK" and "--slownik PLIK" all name the dictionary, short flags may be joined
// ("-wd PLIK"), and a long option may be cut short while it stays unique ("--szuk").
Options parse(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Takes the next argument whatever it looks like, so "-d -x" reads "-x" as the file name.
        // The index moves past it so the loop does not also read it as an option.
        const auto nextValue = [&](std::string_view shown) {
            if (i + 1 >= arguments.size()) {
                throw UsageError{"opcja „" + std::string(shown) + "” wymaga argumentu"};
            }
            return arguments[++i];
        };
        // Only a whole "--" argument ends the options; the rest become operands unchanged.
        if (argument == "--") {
            options.operands.insert(options.operands.end(), arguments.begin() + i + 1,
                                    arguments.end());
            break;
        }
        if (argument.starts_with("--")) {
            const auto equals = argument.find('=');
            // Without '=', equals is npos and npos - 2 wraps around, so substr takes the rest of
            // the name. With "--slownik=a=b" the split is at the first '=', and the value is
            // "a=b".
            const OptionSpec& option = longOption(argument.substr(2, equals - 2));
            const std::string shown = "--" + std::string(option.longName);
            std::optional<std::string> value;
            if (equals != std::string_view::npos) {
                if (!option.takesValue) {
                    throw UsageError{"opcja „" + shown + "” nie przyjmuje argumentu"};
                }
                value = std::string(argument.substr(equals + 1));
            } else if (option.takesValue) {
                value = nextValue(shown);
            }
            apply(option, value, options);
        } else if (argument.size() > 1 && argument[0] == '-') {
            // Flags are applied one letter at a time. For "-wdPLIK", w is applied, then d takes
            // "PLIK" as its value and the loop stops. "-wd PLIK" takes the value from the next
            // argument.
            for (std::size_t k = 1; k < argument.size(); ++k) {
                const OptionSpec& option = shortOption(argument[k]);
                if (!option.takesValue) {
                    apply(option, std::nullopt, options);
                    continue;
                }
                const std::string_view rest = argument.substr(k + 1);
                apply(option,
                      rest.empty() ? nextValue(std::string{'-', option.shortName})
                                   : std::string(rest),
                      options);
                break;
            }
        } else {
            options.operands.emplace_back(argument);
        }
    }
    return options;
}

// Empty input gives an empty string; otherwise a single space goes between neighbouring words.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += (i == 0 ? "" : " ") + words[i];
    }
    return text;
}

std::string validUtf8(std::string text) {
    if (text::isValidUtf8(text)) {
        return text;
    }
    std::string repaired;
    text::appendUtf8Repaired(text, repaired);
    return repaired;
}

// Answers each mode from one SearchableDictionary. Every method prints the matching entries to out
// and returns whether it printed any.
class Commands {
public:
    Commands(std::shared_ptr<const LoadedDictionary> dictionary, std::ostream& out)
        : searchable_(std::move(dictionary)), dictionary_(searchable_.dictionary()), out_(out) {}

    bool lookUp(const std::string& emoticon) { return printEntries(searchable_.lookUp(emoticon)); }

    bool filter(const std::string& prefix) {
        // slotsStartingWith takes UTF-16, so the UTF-8 prefix is converted first.
        return printEntries(dictionary_.slotsStartingWith(text::toUtf16(prefix)));
    }

    bool search(const std::string& words) {
        return printEntries(searchable_.searchMeanings(words));
    }

    // Explains the text as it arrives, a piece at a time (text_pieces.h): only one piece is held
    // as UTF-16, and what no later piece reads is dropped.
    bool explain(std::istream& in) {
        std::string text;            // what has arrived and may still be read
        std::size_t begin = 0;       // where the next piece begins in `text`
        std::size_t codePoints = 0;  // before `begin`, in the whole text
        bool whole = false;
        bool found = false;
        // Reads 256 KiB at a time; a piece is explained once nextPiece finds enough text after it,
        // or when the input is whole.
        constexpr std::size_t kBlock = std::size_t{1} << 18;
        while (!whole) {
            const std::size_t arrived = text.size();
            text.resize(arrived + kBlock);
            in.read(text.data() + arrived, static_cast<std::streamsize>(kBlock));
            // The buffer is grown for a full block, then cut back to what read actually delivered.
            text.resize(arrived + static_cast<std::size_t>(in.gcount()));
            // A short read sets the stream's failure state, so this is also where the end of the
            // input is noticed.
            whole = !in;
            while (begin < text.size()) {
                // With whole false, no piece may mean more text is needed, and the inner loop
                // waits for the next block.
                const std::optional<TextPiece> piece = nextPiece(text, begin, whole);
                if (!piece) {
                    break;
                }
                // found comes after the call so that || never skips explaining a piece.
                found = explainPiece(text, *piece, codePoints) || found;
                begin = piece->end;
            }
            // Drop what the next piece no longer reads, once it is worth moving the rest.
            if (const std::size_t unread = marginStart(text, begin); unread >= kPieceBytes) {
                text.erase(0, unread);
                begin -= unread;
            }
        }
        return found;
    }

    // Takes the own entries to be slots 1 through ownEntryCount.
    bool listOwn() {
        for (std::int32_t slot = 1; slot <= dictionary_.ownEntryCount(); ++slot) {
            printEntry(slot);
        }
        return dictionary_.ownEntryCount() > 0;
    }

private:
    // Prints the occurrences that begin in the piece proper; `codePoints` counts the whole
    // text's code points before the piece and moves past it.
    bool explainPiece(std::string_view text, const TextPiece& piece, std::size_t& codePoints) {
        // Each part ends at a line end, so repairing the parts repairs the whole text.
        std::u16string& units = units_;
        units.clear();
        // The piece is built in three parts: the margin read before it, the piece proper (begin to
        // end in units), and the margin read after it.
        text::appendUtf16(repaired(text.substr(piece.readFrom, piece.begin - piece.readFrom)),
                          units);
        const std::size_t begin = units.size();
        text::appendUtf16(repaired(text.substr(piece.begin, piece.end - piece.begin)), units);
        const std::size_t end = units.size();
        text::appendUtf16(repaired(text.substr(piece.end, piece.readTo - piece.end)), units);

        // A person at a terminal counts characters, so positions count code points: the
        // finder's offsets are UTF-16 units, and each pair of surrogates before an emoticon is
        // one.
        std::size_t unitsCounted = begin;
        // countTo only ever moves forward from the piece's start, so positions are right when
        // occurrences come in rising offset order. With "😂 :)" the smiley is at unit 3: the high
        // surrogate and the space count and the low one does not, giving 2, printed as 3.
        const auto countTo = [&](std::size_t offset) {
            for (; unitsCounted < offset; ++unitsCounted) {
                // Valid UTF-8 made UTF-16: a low surrogate always ends a pair.
                if (!text::utf16::isLowSurrogate(units[unitsCounted])) {
                    ++codePoints;
                }
            }
        };
        bool found = false;
        for (const Occurrence& occurrence : searchable_.explain(units)) {
            // An occurrence that only partly reaches into the margin is reported by the piece it
            // begins in.
            if (occurrence.offset < begin || occurrence.offset >= end) {
                continue;  // the margin: another piece reports it
            }
            countTo(occurrence.offset);
            out_ << codePoints + 1 << '\t'
                 << text::toUtf8(
                        std::u16string_view(units).substr(occurrence.offset, occurrence.length))
                 << '\t';
            printEntry(occurrence.slot);
            found = true;
        }
        // Moves codePoints to the piece's end, so the next piece starts counting from the right
        // position.
        countTo(end);
        return found;
    }

    // The text, or with invalid UTF-8 replaced (in repaired_).
    std::string_view repaired(std::string_view text) {
        if (text::isValidUtf8(text)) {
            return text;
        }
        repaired_.clear();
        text::appendUtf8Repaired(text, repaired_);
        return repaired_;
    }

    void printEntry(std::int32_t slot) {
        out_ << dictionary_.emoticonUtf8(slot) << '\t' << dictionary_.meaningUtf8(slot) << '\n';
    }
    bool printEntries(const std::vector<std::int32_t>& slots) {
        for (const std::int32_t slot : slots) {
            printEntry(slot);
        }
        return !slots.empty();
    }

    // Declared before dictionary_ because dictionary_ refers into searchable_, which must be built
    // first.
    SearchableDictionary searchable_;
    const LoadedDictionary& dictionary_;
    std::ostream& out_;
    // Kept from piece to piece, so that their memory is reused.
    std::u16string units_;
    std::string repaired_;
};

// Includes Own, so -d is refused with --own as well as with the editing modes.
bool changesOwnEntries(Mode mode) {
    return mode == Mode::Add || mode == Mode::Remove || mode == Mode::Import || mode == Mode::Own;
}

// --add, --remove, --own: the own file alone, which need not exist yet.
int editOwnEntries(Mode mode, const Options& options, const std::filesystem::path& ownFile,
                   std::ostream& out, std::ostream& err) {
    // An empty path stands for no home folder.
    if (ownFile.empty()) {
        err << kName << ": nie można ustalić, gdzie są własne grymki (brak folderu domowego)\n";
        return kFailure;
    }
    switch (mode) {
        case Mode::Add: {
            // execute has checked that there is at least one operand. For "--add :-) mały uśmiech"
            // the emoticon is ":-)" and the meaning is "mały uśmiech"; with no further words the
            // meaning is empty.
            const std::vector<std::string> words(options.operands.begin() + 1,
                                                 options.operands.end());
            addOwnEntry(ownFile, validUtf8(options.operands.front()), validUtf8(joined(words)));
            return kFound;
        }
        case Mode::Remove: {
            // All operands make up the emoticon, so an emoticon with a space in it needs no
            // quoting.
            const std::string emoticon = validUtf8(joined(options.operands));
            if (removeOwnEntries(ownFile, emoticon) > 0) {
                return kFound;
            }
            err << "Nie ma własnej grymki „" << text::trimSpaces(emoticon) << "”.\n";
            return kNothingFound;
        }
        default: {
            // No program file is needed to list the own entries: an empty dictionary stands in.
            const auto own = loadDictionaries(Dictionary(), {}, ownFile);
            if (!own->ownFileProblem().empty()) {
                err << kName << ": " << own->ownFileProblem() << '\n';
                return kFailure;
            }
            Commands commands(own, out);
            if (!commands.listOwn()) {
                err << "Nie ma własnych grymek.\n";
                return kNothingFound;
            }
            return kFound;
        }
    }
}

int execute(const Options& options, const std::filesystem::path& programFolder,
            const std::filesystem::path& ownFile, std::istream& in, std::ostream& out,
            std::ostream& err) {
    const Mode mode = options.mode.value_or(Mode::Lookup);
    // Every usage check runs before any file is read or written.
    if (mode == Mode::Lookup && options.operands.empty()) {
        throw UsageError{"podaj grymkę do objaśnienia"};
    }
    if (changesOwnEntries(mode) && options.dictionary) {
        throw UsageError{"opcja -d nie łączy się z --add, --remove, --import ani --own"};
    }
    if ((mode == Mode::Add || mode == Mode::Remove) && options.operands.empty()) {
        throw UsageError{mode == Mode::Add ? "podaj grymkę i jej objaśnienie"
                                           : "podaj grymkę do usunięcia"};
    }
    if ((mode == Mode::Import || mode == Mode::Own) && !options.operands.empty()) {
        throw UsageError{"zbędny argument „" + options.operands.front() + "”"};
    }
    // Import does not go to editOwnEntries: it needs the loaded dictionary to know which entries
    // it already has.
    if (mode == Mode::Add || mode == Mode::Remove || mode == Mode::Own) {
        return editOwnEntries(mode, options, ownFile, out, err);
    }
    // The program folder only matters when -d is not given.
    if (!options.dictionary && programFolder.empty()) {
        err << kName << ": nie można ustalić folderu programu; podaj słownik opcją -d\n";
        return kFailure;
    }
    // -d names the one dictionary to read; otherwise the program's and the user's own.
    const auto dictionary = options.dictionary
                                ? loadDictionaries(*options.dictionary, {})
                                : loadDictionaries(dictionaryPath(programFolder), ownFile);
    // A problem with the own file is only reported here; lookups still go ahead with the
    // dictionary the program ships.
    if (!dictionary->ownFileProblem().empty()) {
        err << kName << ": " << dictionary->ownFileProblem() << '\n';
    }

    if (mode == Mode::Import) {
        if (!dictionary->ownFileWritable()) {
            err << kName << ": nie można zapisać własnych grymek\n";
            return kFailure;
        }
        const ImportCounts counts = importEntries(*dictionary, options.importFile);
        out << "Dodane: " << counts.added << "\nJuż były: " << counts.alreadyThere
            << "\nPominięte (pusta grymka): " << counts.skipped << '\n';
        return kFound;
    }

    Commands commands(dictionary, out);
    bool found = false;
    if (mode == Mode::Explain) {
        // The text on standard input is read a piece at a time; one given as arguments too.
        std::istringstream operands(joined(options.operands));
        found = commands.explain(options.operands.empty() ? in : operands);
    } else {
        const std::string text = validUtf8(joined(options.operands));
        switch (mode) {
            case Mode::Filter:
                found = commands.filter(text);
                break;
            case Mode::Search:
                found = commands.search(text);
                break;
            default:
                found = commands.lookUp(text);
                break;
        }
    }
    // Flushed first so that the results come out before the message on err when both go to one
    // terminal.
    out.flush();
    if (!found) {
        err << "Nic nie znaleziono.\n";
    }
    return found ? kFound : kNothingFound;
}

}  // namespace

// --help wins over --version, and both win over any mode, so neither is checked against the
// operands.
int run(const std::vector<std::string>& arguments, const std::filesystem::path& programFolder,
        const std::filesystem::path& ownFile, std::istream& in, std::ostream& out,
        std::ostream& err) {
    try {
        const Options options = parse(arguments);
        if (options.help) {
            std::string help(kHelp);
            const std::string_view marker = "OWN_FILE";
            help.replace(help.find(marker), marker.size(),
                         ownFile.empty() ? std::string("(nieznany: brak folderu domowego)")
                                         : pathForMessage(ownFile));
            out << help;
            return kFound;
        }
        if (options.version) {
            out << kName << " (Grymka ++) " << GRYMKA_VERSION << '\n';
            return kFound;
        }
        return execute(options, programFolder, ownFile, in, out, err);
    } catch (const UsageError& error) {
        err << kName << ": " << error.message << "\nWięcej informacji: " << kName << " --help\n";
    } catch (const std::exception& error) {
        // LoadError's, SaveError's and EntryError's messages are Polish; the first two name the
        // file.
        err << kName << ": " << error.what() << '\n';
    }
    // Both handlers fall through to here, so every error ends with kFailure.
    return kFailure;
}

}  // namespace grymka::cli
