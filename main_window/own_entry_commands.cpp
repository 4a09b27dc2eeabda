/*
 * Runs the window's commands on own entries. It asks the user through Toolkit, saves through the
 * core's own-file functions, then reads the own file again and hands the new dictionary to the
 * window's `show_` callback. Each command wraps its save in a function that returns `Saved`: the
 * entry to select, or a refusal to report. saveAndReadAgain runs that function under a busy
 * cursor, turns each failure into a message, reads the file again and calls `show_`. EntryError is
 * the one failure passed back to the caller, so askAndSave can reopen its dialog.
 */
#include "main_window/own_entry_commands.h"

#include <filesystem>
#include <new>
#include <utility>

#include "core/files/load_error.h"
#include "core/own/own_file.h"
#include "gui_common/toolkit.h"
#include "gui_common/utf8_text.h"

namespace grymka::gui {

namespace {

// The busy cursor for as long as a save runs (and waits, for another program's save or for a
// program holding the file): it goes off however the save ends.
class BusyWhileSaving {
public:
    explicit BusyWhileSaving(Toolkit& toolkit) : toolkit_(toolkit) { toolkit_.setBusy(true); }
    ~BusyWhileSaving() { toolkit_.setBusy(false); }
    // Copying is forbidden because each copy's destructor would call setBusy(false) again.
    BusyWhileSaving(const BusyWhileSaving&) = delete;
    BusyWhileSaving& operator=(const BusyWhileSaving&) = delete;

private:
    Toolkit& toolkit_;
};

// The entry the user picked is no longer in the file as it was shown.
QString goneFromFile(const LoadedDictionary& shown, std::int32_t slot) {
    return QStringLiteral(
               "Grymki „%1” o objaśnieniu „%2” nie ma już w pliku „%3”: inny program "
               "ją zmienił lub usunął. Nic nie zostało zapisane.")
        .arg(fromUtf8(shown.emoticonUtf8(slot)), fromUtf8(shown.meaningUtf8(slot)),
             QString::fromUtf8(pathForMessage(shown.ownFile())));
}

}  // namespace

// `show_` receives the own file read again after each save attempt whose re-read succeeds,
// including a refused one.
OwnEntryCommands::OwnEntryCommands(Toolkit& toolkit, QWidget& window,
                                   std::function<void(OwnFileRead)> show)
    : toolkit_(toolkit), window_(window), show_(std::move(show)) {}

void OwnEntryCommands::add(std::shared_ptr<const LoadedDictionary> shown) {
    // The lambda holds `shown` by reference, which is safe only because askAndSave calls it before
    // this function returns.
    askAndSave(QStringLiteral("Dodaj grymkę"), {}, {}, shown,
               [&shown](const std::string& emoticon, const std::string& meaning) {
                   return Saved{addOwnEntry(shown->ownFile(), emoticon, meaning), {}};
               });
}

void OwnEntryCommands::change(std::shared_ptr<const LoadedDictionary> shown, std::int32_t slot) {
    askAndSave(QStringLiteral("Zmień grymkę"), fromUtf8(shown->emoticonUtf8(slot)),
               fromUtf8(shown->meaningUtf8(slot)), shown,
               [&shown, slot](const std::string& emoticon, const std::string& meaning) {
                   // An empty result from changeEntry means the entry was not found as shown, so
                   // nothing is selected and goneFromFile becomes the refusal.
                   if (auto saved = changeEntry(*shown, slot, emoticon, meaning)) {
                       return Saved{std::move(saved), {}};
                   }
                   return Saved{std::nullopt, goneFromFile(*shown, slot)};
               });
}

void OwnEntryCommands::remove(std::shared_ptr<const LoadedDictionary> shown, std::int32_t slot) {
    const QString question =
        QStringLiteral("Usunąć własną grymkę „%1”?").arg(fromUtf8(shown->emoticonUtf8(slot)));
    if (toolkit_.question(&window_, question)) {
        saveAndReadAgain(shown, [&shown, slot] {
            if (removeOwnEntry(*shown, slot)) {
                // An empty `Saved` leaves nothing to select afterwards and nothing to report.
                return Saved{};
            }
            return Saved{std::nullopt, goneFromFile(*shown, slot)};
        });
    }
}

void OwnEntryCommands::import(std::shared_ptr<const LoadedDictionary> shown) {
    const QString source = toolkit_.openFileName(&window_, QStringLiteral("Importuj grymy.dat"));
    // An empty name ends the command with nothing saved and nothing read again.
    if (source.isEmpty()) {
        return;
    }
    std::optional<ImportCounts> counts;
    // `counts` is set only when importEntries returns normally. If it throws, the refusal is
    // shown, the file is still read again, and no report follows.
    saveAndReadAgain(shown, [&] {
        counts = importEntries(*shown, std::filesystem::path(source.toStdU16String()));
        return Saved{};
    });
    if (counts) {
        QString report = QStringLiteral("Dodane grymki: %1.\nJuż były w słowniku: %2.")
                             .arg(counts->added)
                             .arg(counts->alreadyThere);
        if (counts->skipped > 0) {
            report += QStringLiteral("\nPominięte, bo bez grymki: %1.").arg(counts->skipped);
        }
        toolkit_.messageBox(&window_, report, Toolkit::MessageIcon::None);
    }
}

void OwnEntryCommands::askAndSave(const QString& title, const QString& emoticon,
                                  const QString& meaning,
                                  const std::shared_ptr<const LoadedDictionary>& shown,
                                  const SaveEntry& save) {
    OwnEntryTexts texts{emoticon, meaning};
    // An empty answer from the dialog ends the loop. The dialog then reopens with the texts the
    // user last typed, not the originals.
    while (const auto answer = toolkit_.askOwnEntry(&window_, title, texts)) {
        texts = *answer;
        try {
            saveAndReadAgain(shown, [&] {
                return save(texts.emoticon.toStdString(), texts.meaning.toStdString());
            });
            return;
        } catch (const EntryError& error) {
            // Nothing was saved; the dialog asks again with the texts.
            showError(QString::fromUtf8(error.what()));
        }
    }
}

void OwnEntryCommands::saveAndReadAgain(const std::shared_ptr<const LoadedDictionary>& shown,
                                        const std::function<Saved()>& save) {
    Saved saved;
    try {
        // The busy cursor lives inside the try block, so it is switched off before any catch
        // handler or error message runs.
        const BusyWhileSaving busy(toolkit_);
        saved = save();
    } catch (const EntryError&) {
        // This is passed up before the re-read, so askAndSave can ask again while the shown
        // dictionary stays as it is.
        throw;
    } catch (const SaveError& error) {
        saved.refusal = QString::fromUtf8(error.what());
    } catch (const LoadError& error) {
        saved.refusal = QString::fromUtf8(error.what());  // the file to import: nothing changed
    } catch (const std::bad_alloc&) {
        saved.refusal = QStringLiteral("Za mało pamięci, by zapisać zmianę.");
    } catch (...) {
        // Our own errors speak Polish; anything else is a fault of ours, told in general words.
        saved.refusal = QStringLiteral("Nieoczekiwany błąd programu: zmiana nie została zapisana.");
    }
    // The refusal is reported first, then the file is read again anyway, so the window matches
    // whatever the file now holds.
    if (!saved.refusal.isEmpty()) {
        showError(saved.refusal);
    }
    OwnFileRead read;
    try {
        read.dictionary = reloadOwnEntries(shown);
        if (saved.entry) {
            // The saved entry is looked up by its texts, because its slot in the new dictionary
            // can differ from any old one.
            read.savedSlot = read.dictionary->findOwn(saved.entry->emoticon, saved.entry->meaning);
        }
    } catch (...) {
        // The window goes on showing what it shows; the watch reads the file at its next change.
        showError(QStringLiteral("Nie można odczytać pliku „%1” po zapisie.")
                      .arg(QString::fromUtf8(pathForMessage(shown->ownFile()))));
        // `show_` is not called, so the window keeps its old dictionary and selection.
        return;
    }
    show_(std::move(read));
}

void OwnEntryCommands::showError(const QString& message) {
    toolkit_.messageBox(&window_, message, Toolkit::MessageIcon::Error);
}

}  // namespace grymka::gui
