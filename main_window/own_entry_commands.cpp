#include "main_window/own_entry_commands.h"

#include <filesystem>
#include <utility>

#include "core/dictionary/load_error.h"
#include "core/own/own_file.h"
#include "gui_common/toolkit.h"
#include "gui_common/utf8_text.h"

namespace grymka::gui {

OwnEntryCommands::OwnEntryCommands(Toolkit& toolkit, QWidget& window,
                                   std::function<void(OwnFileRead)> show)
    : toolkit_(toolkit), window_(window), show_(std::move(show)) {}

void OwnEntryCommands::add(const std::shared_ptr<const LoadedDictionary>& shown) {
    askAndSave(QStringLiteral("Dodaj grymkę"), {}, {}, shown,
               [&shown](const std::string& emoticon, const std::string& meaning) {
                   return addOwnEntry(shown->ownFile(), emoticon, meaning);
               });
}

void OwnEntryCommands::change(const std::shared_ptr<const LoadedDictionary>& shown,
                              std::int32_t slot) {
    askAndSave(QStringLiteral("Zmień grymkę"), fromUtf8(shown->emoticonUtf8(slot)),
               fromUtf8(shown->meaningUtf8(slot)), shown,
               [&shown, slot](const std::string& emoticon, const std::string& meaning) {
                   return changeEntry(*shown, slot, emoticon, meaning);
               });
}

void OwnEntryCommands::remove(const std::shared_ptr<const LoadedDictionary>& shown,
                              std::int32_t slot) {
    const QString question =
        QStringLiteral("Usunąć własną grymkę „%1”?").arg(fromUtf8(shown->emoticonUtf8(slot)));
    if (toolkit_.question(&window_, question)) {
        saveAndReadAgain(shown, [&shown, slot]() -> std::optional<EntryText> {
            removeOwnEntry(*shown, slot);
            return std::nullopt;
        });
    }
}

void OwnEntryCommands::import(const std::shared_ptr<const LoadedDictionary>& shown) {
    const QString source = toolkit_.openFileName(&window_, QStringLiteral("Importuj grymy.dat"));
    if (source.isEmpty()) {
        return;
    }
    std::optional<ImportCounts> counts;
    try {
        saveAndReadAgain(shown, [&]() -> std::optional<EntryText> {
            counts = importEntries(*shown, std::filesystem::path(source.toStdU16String()));
            return std::nullopt;
        });
    } catch (const LoadError& error) {
        showError(error.what());  // the file to import could not be read: nothing changed
        return;
    }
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
    while (const auto answer = toolkit_.askOwnEntry(&window_, title, texts)) {
        texts = *answer;
        try {
            saveAndReadAgain(shown, [&]() -> std::optional<EntryText> {
                return save(texts.emoticon.toStdString(), texts.meaning.toStdString());
            });
            return;
        } catch (const EntryError& error) {
            showError(error.what());  // nothing was saved; the dialog asks again with the texts
        }
    }
}

void OwnEntryCommands::saveAndReadAgain(const std::shared_ptr<const LoadedDictionary>& shown,
                                        const std::function<std::optional<EntryText>()>& save) {
    std::optional<EntryText> saved;
    try {
        saved = save();
    } catch (const SaveError& error) {
        showError(error.what());
    }
    OwnFileRead read{reloadOwnEntries(shown), 0};
    if (saved) {
        read.savedSlot = read.dictionary->findOwn(saved->emoticon, saved->meaning);
    }
    show_(std::move(read));
}

void OwnEntryCommands::showError(const char* message) {
    toolkit_.messageBox(&window_, QString::fromUtf8(message), Toolkit::MessageIcon::Error);
}

}  // namespace grymka::gui
