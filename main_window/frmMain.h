#pragma once

// The main window. It shows the dictionary (core's LoadedDictionary: the user's own entries
// first, then the program's grymy.dat) through List1, a list view over EmoticonListModel, whose
// rows are slot numbers into it; the model holds the dictionary shown, the one place the window
// keeps it, and the dictionary is where both files' paths are kept. The dictionary never changes
// once built: a change builds a new one and showDictionary() swaps it in, the one place where
// that happens, keeping the list's filter and its selection. Form_Load takes the load main()
// began before the window is shown and throws LoadError when the program's file cannot be
// loaded; main() reports that and ends. An own file that cannot be read is reported once and
// never written. Each handler reads a widget, asks the core, and writes a widget; "the selected
// row" is always the list's selection (selectedSlot()), which a screen reader may set without
// moving the cursor. Everything that reaches outside the window (web browser, dialogs, ending
// the program) goes through Toolkit, so tests can stand in for it. The list's right-click menu
// copies the selected entry, explains the clipboard's text or searches the meanings and shows
// what it found in List1 as the filter does; its commands for own entries are OwnEntryCommands,
// which save through the core and hand back the own file read again. OwnFileWatcher says when
// another program changed that file, and the window reads it again.

#include <QWidget>
#include <array>
#include <memory>

#include "core/dictionary/dictionary_preload.h"
#include "core/dictionary/loaded_dictionary.h"
#include "core/face/face_animation.h"
#include "main_window/emoticon_list_model.h"
#include "main_window/own_entry_commands.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace grymka {
class SearchableDictionary;
}

namespace grymka::gui {

class ClickableImage;
class EmoticonListView;
class Toolkit;

class frmMain final : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(Toolkit& toolkit, QWidget* parent = nullptr);

    // The load of the program's grymy.dat and the user's own file, which main() begins before
    // the window is built; Form_Load takes its result.
    void setDictionaryLoad(std::unique_ptr<DictionaryPreload> load);
    // Shows the loaded dictionary and the first face. Throws grymka::LoadError when the program's
    // file cannot be loaded.
    void Form_Load();

    // What made the list's rows: the Filtr button, "Wyjaśnij tekst ze schowka" or "Szukaj w
    // objaśnieniach...".
    enum class Listing { Filter, Explanation, Search };
    // Lists as `listing` does for `text`, which the filter's or the search's prompt then offers
    // again: how the desktop's search opens the window (grymka --filtr=TEKST and the like).
    void showListingAtStart(Listing listing, const QString& text);

    const std::shared_ptr<const LoadedDictionary>& dictionary() const {
        return model_.dictionary();
    }
    const QString& lastFilter() const { return LastFilter; }
    const QString& lastSearch() const { return lastSearch_; }
    std::int16_t frameNo() const { return face_.frame(); }

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Timer1_Timer();
    void Gryma_Click();

    // The list's selection, which every command acts on: its row, or -1, and the slot that row
    // shows, or 0.
    int selectedRow() const;
    std::int32_t selectedSlot() const;
    void selectRow(int row);

    void createListMenu();
    void showListMenu(const QPoint& position);
    void copyEmoticon();
    void copyMeaning();
    void explainClipboardText();
    void searchMeanings();

    const LoadedDictionary& shown() const { return *model_.dictionary(); }
    // The one place where a new dictionary replaces the shown one.
    void showDictionary(std::shared_ptr<const LoadedDictionary> next);
    void showListing(Listing listing, const QString& text);
    void listRows();  // the rows the last filter, search or explanation asks for
    void selectSlot(std::int32_t slot);
    void readOwnFileAgain();
    // What an own-entry command leaves: the own file read again, the saved entry selected.
    void showOwnFileRead(const OwnFileRead& read);
    void updateOwnEntryActions();
    void addOwnEntry();
    void changeOwnEntry();
    void removeOwnEntry();
    void importEntries();

    Toolkit& toolkit_;
    QString LastFilter;  // the text last entered in the filter prompt
    FaceAnimation face_;
    std::unique_ptr<DictionaryPreload> load_;  // until Form_Load takes it
    EmoticonListModel model_;                  // holds the dictionary shown
    // The same with the indexes that explain a text and search the meanings.
    std::shared_ptr<const SearchableDictionary> searchable_;
    OwnEntryCommands ownEntries_;
    QString lastSearch_;  // the words last entered in the search prompt
    Listing listing_ = Listing::Filter;
    QString listingText_;  // the filter, the explained text or the searched words

    QLabel* Label1;              // "Lista grymek"
    EmoticonListView* List1;     // the emoticons
    QPushButton* Command4;       // the Filtr button
    QPushButton* Command1;       // the WWW button
    QPushButton* Command2;       // the O programie button
    QPushButton* Command3;       // the Koniec button
    ClickableImage* Gryma;       // the animated face
    QLabel* Label2;              // "Objaśnienie"
    QLineEdit* Text1;            // the meaning of the selected emoticon
    std::array<QPixmap, 4> grm;  // the four face pictures
    QTimer* Timer1;              // moves the face on every half second
    QMenu* listMenu_;            // the list's right-click menu
    QAction* copyEmoticonAction_;
    QAction* copyMeaningAction_;
    QAction* addOwnAction_;
    QAction* changeOwnAction_;
    QAction* removeOwnAction_;
    QAction* importAction_;
};

}  // namespace grymka::gui
