#include "cli/cli.h"

#include <array>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/load_error.h"
#include "core/text/emoticon_finder.h"
#include "core/text/meaning_search.h"
#include "core/text/text.h"
#include "core/text/utf16.h"

namespace grymka::cli {

namespace {

constexpr std::string_view kName = "grymka-cli";

constexpr std::string_view kHelp =
    "Użycie: grymka-cli [OPCJA]... [TEKST]...\n"
    "Objaśnia grymki (emotikony) według słownika grymy.dat z folderu programu.\n"
    "\n"
    "Bez opcji trybu podaje objaśnienie grymki TEKST.\n"
    "  -f, --filtr         grymki, które zaczynają się od TEKSTU (jak przycisk „Filtr”)\n"
    "  -s, --szukaj        wpisy, których objaśnienie zawiera wszystkie słowa TEKSTU;\n"
    "                        wielkość liter i polskie znaki się nie liczą\n"
    "  -w, --wyjasnij      grymki znalezione w TEKŚCIE, a bez TEKSTU na standardowym wejściu\n"
    "  -d, --slownik=PLIK  słownik z PLIKU zamiast grymy.dat z folderu programu\n"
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
    "Kod wyjścia: 0 – coś znaleziono, 1 – nic nie znaleziono, 2 – błąd\n"
    "(np. zła opcja albo brak słownika).\n";

enum class Mode { Lookup, Filter, Search, Explain };

struct Options {
    std::optional<Mode> mode;
    std::optional<std::filesystem::path> dictionary;
    bool help = false;
    bool version = false;
    std::vector<std::string> operands;
};

struct OptionSpec {
    char shortName;
    std::string_view longName;
    bool takesValue;
};

constexpr std::array<OptionSpec, 6> kOptions = {{
    {'f', "filtr", false},
    {'s', "szukaj", false},
    {'w', "wyjasnij", false},
    {'d', "slownik", true},
    {'h', "help", false},
    {'V', "version", false},
}};

struct UsageError {
    std::string message;
};

// The long option a name stands for: the one spelled so, else the only one it begins.
const OptionSpec& longOption(std::string_view name) {
    const OptionSpec* found = nullptr;
    int matches = 0;
    for (const OptionSpec& option : kOptions) {
        if (option.longName == name) {
            return option;
        }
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
        if (option.shortName == name) {
            return option;
        }
    }
    throw UsageError{"nieznana opcja „-" + std::string(1, name) + "”"};
}

void apply(const OptionSpec& option, std::optional<std::string> value, Options& options) {
    switch (option.shortName) {
        case 'f':
        case 's':
        case 'w': {
            const Mode mode = option.shortName == 'f'   ? Mode::Filter
                              : option.shortName == 's' ? Mode::Search
                                                        : Mode::Explain;
            if (options.mode && *options.mode != mode) {
                throw UsageError{"podaj tylko jeden z trybów: -f, -s, -w"};
            }
            options.mode = mode;
            break;
        }
        case 'd':
            options.dictionary = std::filesystem::path(std::u8string(value->begin(), value->end()));
            break;
        case 'h':
            options.help = true;
            break;
        case 'V':
            options.version = true;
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
        const auto nextValue = [&](std::string_view shown) {
            if (i + 1 >= arguments.size()) {
                throw UsageError{"opcja „" + std::string(shown) + "” wymaga argumentu"};
            }
            return arguments[++i];
        };
        if (argument == "--") {
            options.operands.insert(options.operands.end(), arguments.begin() + i + 1,
                                    arguments.end());
            break;
        }
        if (argument.starts_with("--")) {
            const auto equals = argument.find('=');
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

class Commands {
public:
    Commands(const Dictionary& dictionary, std::ostream& out)
        : dictionary_(dictionary), out_(out) {}

    bool lookUp(const std::string& emoticon) {
        if (emoticon.empty()) {
            return false;
        }
        std::vector<std::int32_t> found;
        for (std::int32_t slot = 1; slot <= dictionary_.EntryCount(); ++slot) {
            if (dictionary_.emoticonUtf8(slot) == emoticon) {
                found.push_back(slot);
            }
        }
        if (found.empty()) {
            // Not listed as written: a variant of one emoticon, as a whole, will do.
            const std::u16string text = text::toUtf16(emoticon);
            EmoticonFinder finder(dictionary_);
            const auto occurrences = finder.explain(text);
            if (occurrences.size() == 1 && occurrences[0].length == text.size()) {
                found.push_back(occurrences[0].slot);
            }
        }
        return printEntries(found);
    }

    bool filter(const std::string& prefix) {
        return printEntries(dictionary_.slotsStartingWith(text::toUtf16(prefix)));
    }

    bool search(const std::string& words) {
        MeaningSearch search(dictionary_);
        return printEntries(search.find(words));
    }

    bool explain(const std::string& utf8) {
        const std::u16string text = text::toUtf16(utf8);
        EmoticonFinder finder(dictionary_);
        const auto occurrences = finder.explain(text);
        // A person at a terminal counts characters, so positions count code points: the finder's
        // offsets are UTF-16 units, and each pair of surrogates before an emoticon is one.
        std::size_t unitsCounted = 0;
        std::size_t codePoints = 0;
        for (const Occurrence& occurrence : occurrences) {
            for (; unitsCounted < occurrence.offset; ++unitsCounted) {
                // Valid UTF-8 made UTF-16: a low surrogate always ends a pair.
                if (!text::utf16::isLowSurrogate(text[unitsCounted])) {
                    ++codePoints;
                }
            }
            out_ << codePoints + 1 << '\t'
                 << text::toUtf8(
                        std::u16string_view(text).substr(occurrence.offset, occurrence.length))
                 << '\t';
            printEntry(occurrence.slot);
        }
        return !occurrences.empty();
    }

private:
    void printEntry(std::int32_t slot) {
        out_ << dictionary_.emoticonUtf8(slot) << '\t' << dictionary_.meaningUtf8(slot) << '\n';
    }
    bool printEntries(const std::vector<std::int32_t>& slots) {
        for (const std::int32_t slot : slots) {
            printEntry(slot);
        }
        return !slots.empty();
    }

    const Dictionary& dictionary_;
    std::ostream& out_;
};

int execute(const Options& options, const std::filesystem::path& programFolder, std::istream& in,
            std::ostream& out, std::ostream& err) {
    const Mode mode = options.mode.value_or(Mode::Lookup);
    if (mode == Mode::Lookup && options.operands.empty()) {
        throw UsageError{"podaj grymkę do objaśnienia"};
    }
    if (!options.dictionary && programFolder.empty()) {
        err << kName << ": nie można ustalić folderu programu; podaj słownik opcją -d\n";
        return kFailure;
    }
    const std::filesystem::path file = options.dictionary.value_or(dictionaryPath(programFolder));

    Dictionary dictionary;
    dictionary.load(file);

    std::string text;
    if (mode == Mode::Explain && options.operands.empty()) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        text = joined(options.operands);
    }
    text = validUtf8(std::move(text));

    Commands commands(dictionary, out);
    bool found = false;
    switch (mode) {
        case Mode::Lookup:
            found = commands.lookUp(text);
            break;
        case Mode::Filter:
            found = commands.filter(text);
            break;
        case Mode::Search:
            found = commands.search(text);
            break;
        case Mode::Explain:
            found = commands.explain(text);
            break;
    }
    out.flush();
    if (!found) {
        err << "Nic nie znaleziono.\n";
    }
    return found ? kFound : kNothingFound;
}

}  // namespace

int run(const std::vector<std::string>& arguments, const std::filesystem::path& programFolder,
        std::istream& in, std::ostream& out, std::ostream& err) {
    try {
        const Options options = parse(arguments);
        if (options.help) {
            out << kHelp;
            return kFound;
        }
        if (options.version) {
            out << kName << " (Grymka ++) " << GRYMKA_VERSION << '\n';
            return kFound;
        }
        return execute(options, programFolder, in, out, err);
    } catch (const UsageError& error) {
        err << kName << ": " << error.message << "\nWięcej informacji: " << kName << " --help\n";
    } catch (const std::exception& error) {
        // LoadError's message is Polish and names the file.
        err << kName << ": " << error.what() << '\n';
    }
    return kFailure;
}

}  // namespace grymka::cli
