#pragma once

// The main window. It owns the dictionary (core's Dictionary: the Emoticons and Meanings tables
// with LineCount and EntryCount) for the whole run and shows it through List1, a list view over
// EmoticonListModel, whose rows are slot numbers into those tables. Form_Load loads the file in
// its two passes before the window is shown and throws LoadError when it cannot; the program's
// main() reports that and ends. Each handler reads a widget, asks the core, and writes a widget.
// Everything that reaches outside the window (web browser, dialogs, ending the program) goes
// through Toolkit, so tests can stand in for it. The list's right-click menu copies the selected
// entry, explains the clipboard's text (EmoticonFinder) or searches the meanings (MeaningSearch),
// and shows what it found in List1 as the filter does; the clipboard is Qt's own.

#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/dictionary_preload.h"
#include "core/face/face_animation.h"
#include "core/text/emoticon_finder.h"
#include "core/text/meaning_search.h"
#include "main_window/emoticon_list_model.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace grymka::gui {

class ClickableImage;
class EmoticonListView;
class Toolkit;

class frmMain final : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(Toolkit& toolkit, QWidget* parent = nullptr);

    // The dictionary file Form_Load reads, decided by the program's main(), and the load of that
    // file which main() may have begun before the window was built.
    void setDictionaryFile(std::filesystem::path file,
                           std::unique_ptr<DictionaryPreload> preload = nullptr) {
        dictionaryFile_ = std::move(file);
        preload_ = std::move(preload);
    }
    // Loads the dictionary (the early load's result, if there is one) and shows the first face.
    // Throws grymka::LoadError when the file cannot be loaded.
    void Form_Load();

    const Dictionary& dictionary() const { return dictionary_; }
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

    void selectRow(int row);

    void createListMenu();
    void showListMenu(const QPoint& position);
    void copyEmoticon();
    void copyMeaning();
    void explainClipboardText();
    void searchMeanings();
    std::int32_t selectedSlot() const;  // 0 when no row is selected
    void showFound(std::vector<std::int32_t> found);

    Toolkit& toolkit_;
    QString LastFilter;  // the text last entered in the filter prompt
    FaceAnimation face_;
    std::filesystem::path dictionaryFile_;
    std::unique_ptr<DictionaryPreload> preload_;
    Dictionary dictionary_;
    EmoticonListModel model_;
    EmoticonFinder finder_;
    MeaningSearch meaningSearch_;
    QString lastSearch_;  // the words last entered in the search prompt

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
};

}  // namespace grymka::gui
