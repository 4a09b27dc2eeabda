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
// after a failed save too, which it reports, so the list shows the file as it is.
//
// The event loop runs while a dialog is open, and the window may show a newer dictionary by the
// time it closes (another program saved the file). So each command keeps its own copy of the
// dictionary it asked about, taken by value, and the core finds the picked entry again in the
// file as it is after the answer; an entry changed or removed meanwhile is saved nowhere, and the
// user is told so. Cancelling, or input the core refuses and the user then cancels, saves and
// reads nothing. No exception leaves a command: whatever a save, a lookup or a read throws is
// a Polish message box, and the program goes on.
class OwnEntryCommands {
public:
    OwnEntryCommands(Toolkit& toolkit, QWidget& window, std::function<void(OwnFileRead)> show);

    // "Dodaj grymkę...": asks for a new entry until it is saved or the dialog is cancelled.
    void add(std::shared_ptr<const LoadedDictionary> shown);
    // "Zmień grymkę...": the entry in `slot`, its texts to edit; a program entry gets an own
    // entry with the same emoticon.
    void change(std::shared_ptr<const LoadedDictionary> shown, std::int32_t slot);
    // "Usuń grymkę": the own entry in `slot`, after a question.
    void remove(std::shared_ptr<const LoadedDictionary> shown, std::int32_t slot);
    // "Importuj grymy.dat...": a file the user picks; says how many entries it added.
    void import(std::shared_ptr<const LoadedDictionary> shown);

private:
    // What a save did: the entry it saved, if any, or why it saved nothing (for the user).
    struct Saved {
        std::optional<EntryText> entry;
        QString refusal;
    };
    // What the dialog's texts are saved as; throws EntryError for texts that make no entry.
    using SaveEntry = std::function<Saved(const std::string& emoticon, const std::string& meaning)>;
    void askAndSave(const QString& title, const QString& emoticon, const QString& meaning,
                    const std::shared_ptr<const LoadedDictionary>& shown, const SaveEntry& save);
    // Runs `save` under a busy cursor, reports what it refused or threw, and shows the own file
    // read again. Only EntryError passes through (the dialog asks again), and nothing is read.
    void saveAndReadAgain(const std::shared_ptr<const LoadedDictionary>& shown,
                          const std::function<Saved()>& save);
    void showError(const QString& message);

    Toolkit& toolkit_;
    QWidget& window_;
    std::function<void(OwnFileRead)> show_;
};

}  // namespace grymka::gui
