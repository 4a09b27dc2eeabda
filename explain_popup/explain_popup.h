#pragma once

// The popup that explains the selected text or the clipboard's (grymka --wyjasnij-zaznaczenie,
// grymka --wyjasnij-schowek): a small window of its own at the mouse pointer, instead of the main
// window. A header line names where the text came from and Tab reads the other source; the rows
// are the emoticons and emoji found (ExplanationRows), the first selected. Enter or a double click
// copies the selected emoticon and closes, Ctrl+C copies and stays, Ctrl+O (or the button) opens
// the main window with the same explanation, Esc or the loss of the focus closes. Everything that
// reaches the desktop goes through PopupDesktop, so tests can stand in for it.

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/dictionary/loaded_dictionary.h"
#include "explain_popup/popup_desktop.h"

class QLabel;
class QListView;
class QPushButton;
class QTimer;

namespace grymka::gui {

class ExplanationRowDelegate;
class ExplanationRows;

class ExplainPopup final : public QWidget {
    Q_OBJECT
public:
    ExplainPopup(std::shared_ptr<const LoadedDictionary> dictionary, PopupDesktop& desktop,
                 TextSource source, QWidget* parent = nullptr);
    ~ExplainPopup() override;

    // Puts the popup with its top left corner at `point` (the mouse pointer), moved as little as
    // needed to lie within the available area of the screen there, and shows it active.
    void showAt(const QPoint& point);

    TextSource source() const { return source_; }
    // The text read from the source, as explained.
    const QString& explainedText() const { return text_; }
    // At most this long, the start of a text that holds no emoticon is quoted.
    static constexpr int kQuotedStart = 40;
    // The rows the list shows without scrolling; more rows scroll.
    static constexpr int kVisibleRows = 8;
    // The popup's widest, in logical pixels (a 1024x768 screen at scale 2 is 512 wide).
    static constexpr int kMaxWidth = 460;
    // How long the popup waits for a text that is offered only once it is active (Wayland).
    static constexpr int kReadWaitMs = 500;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void readSource();
    void readWhenActive();
    void explain(const QString& text);
    void fitToContents();
    void copySelected();
    void copySelectedAndClose();
    void openMainWindow();
    void switchSource();
    QString selectedEmoticon() const;

    PopupDesktop& desktop_;
    TextSource source_;
    QString text_;
    bool wasActive_ = false;
    bool waitingForActivation_ = false;
    int readTries_ = 0;

    QLabel* header_;      // "Zaznaczenie" or "Schowek"
    QLabel* switchHint_;  // "Tab: schowek"
    ExplanationRows* rows_;
    ExplanationRowDelegate* delegate_;
    QListView* list_;          // the emoticons found
    QLabel* message_;          // nothing found, or nothing to read
    QPushButton* openButton_;  // opens the main window
    QTimer* readRetry_;        // the bounded wait for a selection (Wayland)
};

// Reads `arguments` (the program's): the source when one of --wyjasnij-zaznaczenie and
// --wyjasnij-schowek is among them, else nothing (the main window starts).
std::optional<TextSource> popupSourceFromArguments(const QStringList& arguments);

}  // namespace grymka::gui
