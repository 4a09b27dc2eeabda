#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/dictionary/loaded_dictionary.h"
#include "core/own/entry_text.h"

class QWidget;

namespace grymka::gui {

class Toolkit;

// The own file after a command: as read again once the command ended, and the slot in it of
// the entry the command saved (0 when it saved none: a removal, an import, a failed save).
struct OwnFileRead {
    std::shared_ptr<const LoadedDictionary> dictionary;
    std::int32_t savedSlot = 0;
};

// The commands that change the user's own file: add, change, remove, import. Each asks the user
// through the Toolkit, saves through the core and then hands `show` the own file read again:
// after a failed save too, which it reports, so the list shows the file as it is. A command
// works on the dictionary it is given, whatever the window shows by the time a dialog closes.
// Cancelling, or input the core refuses and the user then cancels, saves and reads nothing.
class OwnEntryCommands {
public:
    OwnEntryCommands(Toolkit& toolkit, QWidget& window, std::function<void(OwnFileRead)> show);

    // "Dodaj grymkę...": asks for a new entry until it is saved or the dialog is cancelled.
    void add(const std::shared_ptr<const LoadedDictionary>& shown);
    // "Zmień grymkę...": the entry in `slot`, its texts to edit; a program entry gets an own
    // entry with the same emoticon.
    void change(const std::shared_ptr<const LoadedDictionary>& shown, std::int32_t slot);
    // "Usuń grymkę": the own entry in `slot`, after a question.
    void remove(const std::shared_ptr<const LoadedDictionary>& shown, std::int32_t slot);
    // "Importuj grymy.dat...": a file the user picks; says how many entries it added.
    void import(const std::shared_ptr<const LoadedDictionary>& shown);

private:
    // What the dialog's texts are saved as; throws EntryError for texts that make no entry.
    using SaveEntry =
        std::function<EntryText(const std::string& emoticon, const std::string& meaning)>;
    void askAndSave(const QString& title, const QString& emoticon, const QString& meaning,
                    const std::shared_ptr<const LoadedDictionary>& shown, const SaveEntry& save);
    // Runs `save`, reports a SaveError, and shows the own file read again. `save` returns the
    // entry it saved, if any; other errors it throws pass through, and nothing is read.
    void saveAndReadAgain(const std::shared_ptr<const LoadedDictionary>& shown,
                          const std::function<std::optional<EntryText>()>& save);
    void showError(const char* message);

    Toolkit& toolkit_;
    QWidget& window_;
    std::function<void(OwnFileRead)> show_;
};

}  // namespace grymka::gui
