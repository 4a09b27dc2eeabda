// The explanation popup (grymka --wyjasnij-zaznaczenie, --wyjasnij-schowek) over a small
// dictionary, with a fake desktop: what it lists and says, its keys and mouse, the two sources,
// the wait for a selection that only an active window may read, closing, and its size.
#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

#include "core/dictionary/loaded_dictionary.h"
#include "explain_popup/explain_popup.h"
#include "tests/support/fake_popup_desktop.h"
#include "tests/support/temp_folder.h"

using grymka::gui::ExplainPopup;
using grymka::gui::TextSource;

// Lets TextSource be a column type for QTest data and be read back with QFETCH in
// waylandReadsOnceActive.
Q_DECLARE_METATYPE(TextSource)

namespace {

// The entries are in dictionary order, but the expected rows below follow the order in which each
// emoticon first appears in the text, not this order.
constexpr char kDictionary[] =
    ":-)##uśmiech\n;-)##mrugnięcie\n:-(##smutek\nxD##śmiech\n:3##kocia buźka\n"
    "😂##płacz ze śmiechu\n👍##w porządku\n❤️##miłość\n";

// What a row says to a screen reader: its name and its description.
QStringList rowsSaid(const QListView& list) {
    QStringList said;
    const QAbstractItemModel* model = list.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // Each row becomes "name = description", the form the expected rows in the data tables
        // use.
        said.append(index.data(Qt::AccessibleTextRole).toString() + QStringLiteral(" = ") +
                    index.data(Qt::AccessibleDescriptionRole).toString());
    }
    return said;
}

}  // namespace

// The dictionary is loaded once for the whole run, the fake desktop is reset before each test, and
// a new popup is built for each open and destroyed in cleanup.
class ExplainPopupTest : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<const grymka::LoadedDictionary> dictionary_;
    // The tests set what the desktop offers through its fields (selection, clipboard, flags) and
    // read back what the popup did through copies, mainWindowTexts and reads.
    FakePopupDesktop desktop_;
    std::unique_ptr<ExplainPopup> popup_;

    // The popup must be active before any check, since keys and focus depend on it. qFatal stops
    // the whole run instead of letting later checks fail for an unrelated reason.
    ExplainPopup& open(TextSource source) {
        popup_ = std::make_unique<ExplainPopup>(dictionary_, desktop_, source);
        popup_->showAt(QPoint(10, 10));
        if (!QTest::qWaitForWindowActive(popup_.get())) {
            qFatal("the popup never became active");
        }
        return *popup_;
    }
    // Widgets are found by object name; the names must match those the popup gives its children.
    QListView& list() const { return *popup_->findChild<QListView*>(QStringLiteral("rows")); }
    QString header() const { return popup_->findChild<QLabel*>(QStringLiteral("header"))->text(); }
    QLabel& messageLabel() const { return *popup_->findChild<QLabel*>(QStringLiteral("message")); }
    QString selectedEmoticon() const {
        const QModelIndexList selection = list().selectionModel()->selectedIndexes();
        // Empty when nothing is selected; otherwise the first selected row's display text.
        return selection.isEmpty() ? QString() : selection.constFirst().data().toString();
    }
    void press(const QKeySequence& key) {
        // Keys go to the focused widget, normally the list, so the popup's key handling is
        // exercised as a user would reach it; the popup itself is used when nothing has focus.
        QWidget* target =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : popup_.get();
        QTest::keySequence(target, key);
    }

private slots:
    void initTestCase() {
        TempFolder folder;
        // The dictionary is read from a file written into a temporary folder, once before the
        // first test.
        dictionary_ = grymka::loadDictionaries(folder.write("grymy.dat", kDictionary), {});
    }
    // A new fake desktop per test, so copies, reads and flags from one test cannot leak into the
    // next.
    void init() { desktop_ = FakePopupDesktop(); }
    void cleanup() { popup_.reset(); }

    void listsWhatTheTextHolds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        // ":)" maps to ":-)". "[21:04]", "8:00" and the ":3" inside the link find nothing. 😂😂 is
        // listed once, and 👍🏽 is listed as 👍 without its tone. The repeated :-) adds no second
        // row.
        QTest::newRow("a chat line: each once, in order; no time, no link")
            << QStringLiteral(
                   "[21:04] <ola> Hej :) widziałaś? https://x.pl/a:3 😂😂 o 8:00 "
                   ";-) :-) 👍🏽")
            << QStringList{":-) = uśmiech", "😂 = płacz ze śmiechu", ";-) = mrugnięcie",
                           "👍 = w porządku"}
            << QString();
        // ":)))" glued to a word still yields ":-)" once, "xDDD" yields "xD", and ❤ without a
        // selector is listed as the ❤️ entry.
        QTest::newRow("glued and repeated")
            << QStringLiteral("dzięki:))) xDDD ❤")
            << QStringList{":-) = uśmiech", "xD = śmiech", "❤️ = miłość"} << QString();
        // The quote keeps the first 40 characters, "Spotkanie o 12:30 w sali 3, link https:/",
        // with the line break turned into a space, then an ellipsis. The ":-)" inside the link is
        // not found.
        QTest::newRow("nothing found: the start of the text, on one line")
            << QStringLiteral(
                   "Spotkanie o 12:30\nw sali 3, link https://x.pl/:-) i tyle, "
                   "do zobaczenia jutro")
            << QStringList{}
            << QStringLiteral(
                   "Nie znaleziono grymek w: „Spotkanie o 12:30 w sali 3, link https:/…”");
        QTest::newRow("empty") << QString() << QStringList{}
                               << QStringLiteral("Nic nie zaznaczono.");
        QTest::newRow("only white space")
            << QStringLiteral(" \n\t ") << QStringList{} << QStringLiteral("Nic nie zaznaczono.");
    }
    void listsWhatTheTextHolds() {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        desktop_.selection = text;
        // The clipboard holds a different text, so the header and explainedText prove that the
        // selection was read and not the clipboard.
        desktop_.clipboard = QStringLiteral(":-(");
        open(TextSource::Selection);
        QCOMPARE(header(), QStringLiteral("Zaznaczenie"));
        QCOMPARE(popup_->explainedText(), text);
        QCOMPARE(rowsSaid(list()), rows);
        QCOMPARE(list().isVisible(), !rows.isEmpty());
        QCOMPARE(messageLabel().isVisible(), rows.isEmpty());
        if (rows.isEmpty()) {
            QCOMPARE(messageLabel().text(), message);
        } else {
            // The first row is selected when the popup opens, and the list has focus so that keys
            // act on it.
            QCOMPARE(selectedEmoticon() + QStringLiteral(" = ") +
                         list().model()->index(0, 0).data(Qt::AccessibleDescriptionRole).toString(),
                     rows.first());
            QCOMPARE(QApplication::focusWidget(), &list());
        }
    }

    void keysAndMouse_data() {
        QTest::addColumn<QList<QKeySequence>>("keys");
        QTest::addColumn<int>("doubleClickRow");  // -1: none
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QStringList>("mainWindowTexts");
        QTest::addColumn<bool>("stillOpen");
        const QKeySequence enter(Qt::Key_Return);
        const QKeySequence down(Qt::Key_Down);
        QTest::newRow("Enter copies the first and closes")
            << QList<QKeySequence>{enter} << -1 << QStringList{":-)"} << QStringList{} << false;
        QTest::newRow("keypad Enter as well")
            << QList<QKeySequence>{QKeySequence(Qt::KeypadModifier | Qt::Key_Enter)} << -1
            << QStringList{":-)"} << QStringList{} << false;
        QTest::newRow("Down, Enter copies the second")
            << QList<QKeySequence>{down, enter} << -1 << QStringList{"😂"} << QStringList{} << false;
        // Ctrl+C copies the current row but leaves the popup open, unlike Enter.
        QTest::newRow("Ctrl+C copies and stays") << QList<QKeySequence>{down, QKeySequence::Copy}
                                                 << -1 << QStringList{"😂"} << QStringList{} << true;
        // Row 2 of the clipboard text is ";-)", after ":-)" and 😂.
        QTest::newRow("a double click copies its row and closes")
            << QList<QKeySequence>{} << 2 << QStringList{";-)"} << QStringList{} << false;
        QTest::newRow("Esc closes, copying nothing")
            << QList<QKeySequence>{QKeySequence(Qt::Key_Escape)} << -1 << QStringList{}
            << QStringList{} << false;
        // Ctrl+O passes the whole explained text to the main window, not a single row.
        QTest::newRow("Ctrl+O opens the window with the same text")
            << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_O)} << -1 << QStringList{}
            << QStringList{"Hej :) 😂 ;-)"} << false;
    }
    void keysAndMouse() {
        QFETCH(QList<QKeySequence>, keys);
        QFETCH(int, doubleClickRow);
        QFETCH(QStringList, copies);
        QFETCH(QStringList, mainWindowTexts);
        QFETCH(bool, stillOpen);
        desktop_.clipboard = QStringLiteral("Hej :) 😂 ;-)");
        open(TextSource::Clipboard);
        QCOMPARE(header(), QStringLiteral("Schowek"));
        for (const QKeySequence& key : keys) {
            press(key);
        }
        if (doubleClickRow >= 0) {
            const QRect row = list().visualRect(list().model()->index(doubleClickRow, 0));
            // As a mouse sends it: press and release, then the second press as a double click.
            QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, row.center());
        }
        QCOMPARE(desktop_.copies, copies);
        QCOMPARE(desktop_.mainWindowTexts, mainWindowTexts);
        QCOMPARE(popup_->isVisible(), stillOpen);
    }

    void theButtonOpensTheWindow() {
        desktop_.clipboard = QStringLiteral("xD");
        open(TextSource::Clipboard);
        auto* button = popup_->findChild<QPushButton*>(QStringLiteral("openButton"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(desktop_.mainWindowTexts, QStringList{"xD"});
        QVERIFY(!popup_->isVisible());
    }

    void aWindowThatCannotStartIsSaid() {
        desktop_.clipboard = QStringLiteral("xD");
        // When the window cannot start, the popup stays open and says so instead of closing.
        desktop_.startSucceeds = false;
        open(TextSource::Clipboard);
        press(QKeySequence(Qt::CTRL | Qt::Key_O));
        QVERIFY(popup_->isVisible());
        QCOMPARE(messageLabel().text(), QStringLiteral("Nie można otworzyć okna Grymki."));
    }

    void nothingToOpenOrCopyInAnEmptyText() {
        // The clipboard is left empty after init, so the message names the clipboard as empty, and
        // both Ctrl+O and Enter must do nothing.
        open(TextSource::Clipboard);
        QCOMPARE(messageLabel().text(), QStringLiteral("Schowek jest pusty."));
        press(QKeySequence(Qt::CTRL | Qt::Key_O));
        press(QKeySequence(Qt::Key_Return));
        QVERIFY(desktop_.mainWindowTexts.isEmpty());
        QVERIFY(desktop_.copies.isEmpty());
        QVERIFY(popup_->isVisible());
    }

    void tabSwitchesTheSource_data() {
        QTest::addColumn<bool>("selectionExists");
        QTest::addColumn<QStringList>("headers");  // at start, after Tab, after a second Tab
        QTest::addColumn<QStringList>("firstRows");
        // With a selection, each Tab swaps the source. The first row is "xD" for "hehe xD" and
        // ":-(" for "no nie :-( :3", the first emoticon found in the text.
        QTest::newRow("X11 and Wayland: the selection, then the clipboard")
            << true << QStringList{"Zaznaczenie", "Schowek", "Zaznaczenie"}
            << QStringList{"xD", ":-(", "xD"};
        // Without a selection, the popup opened for Selection shows the clipboard from the start,
        // and Tab keeps it there.
        QTest::newRow("Windows: the clipboard only")
            << false << QStringList{"Schowek", "Schowek", "Schowek"}
            << QStringList{":-(", ":-(", ":-("};
    }
    void tabSwitchesTheSource() {
        QFETCH(bool, selectionExists);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, firstRows);
        desktop_.selectionExists = selectionExists;
        desktop_.selection = QStringLiteral("hehe xD");
        desktop_.clipboard = QStringLiteral("no nie :-( :3");
        open(TextSource::Selection);
        // The hint about switching with Tab is shown only when a selection exists.
        QCOMPARE(popup_->findChild<QLabel*>(QStringLiteral("switchHint"))->isVisible(),
                 selectionExists);
        for (int step = 0; step < headers.size(); ++step) {
            if (step > 0) {
                press(QKeySequence(Qt::Key_Tab));
            }
            QCOMPARE(header(), headers[step]);
            QCOMPARE(selectedEmoticon(), firstRows[step]);
        }
        QVERIFY(popup_->isVisible());
    }

    void losingTheFocusCloses() {
        desktop_.clipboard = QStringLiteral(":-)");
        open(TextSource::Clipboard);
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        // QTRY_VERIFY polls, since the popup learns of the lost activation only through later
        // events. Closing this way copies nothing.
        QTRY_VERIFY(!popup_->isVisible());
        QVERIFY(desktop_.copies.isEmpty());
    }

    void waylandReadsOnceActive_data() {
        QTest::addColumn<TextSource>("source");
        QTest::addColumn<int>("emptyReads");
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("shown");  // the first row, or the message
        // emptyReads is how many reads return nothing before the text is offered.
        QTest::newRow("the selection, there at once")
            << TextSource::Selection << 0 << QStringLiteral("Czytam zaznaczenie…")
            << QStringLiteral("xD");
        QTest::newRow("the selection, offered a moment later")
            << TextSource::Selection << 3 << QStringLiteral("Czytam zaznaczenie…")
            << QStringLiteral("xD");
        // 1000 empty reads outlast the wait, so the popup ends it with the empty-selection
        // message.
        QTest::newRow("the selection, never offered: the wait ends")
            << TextSource::Selection << 1000 << QStringLiteral("Czytam zaznaczenie…")
            << QStringLiteral("Nic nie zaznaczono.");
        QTest::newRow("the clipboard, offered a moment later")
            << TextSource::Clipboard << 2 << QStringLiteral("Czytam schowek…")
            << QStringLiteral(":-(");
    }
    void waylandReadsOnceActive() {
        QFETCH(TextSource, source);
        QFETCH(int, emptyReads);
        QFETCH(QString, waiting);
        QFETCH(QString, shown);
        desktop_.wayland = true;
        desktop_.selection = QStringLiteral("hehe xD");
        desktop_.clipboard = QStringLiteral("no nie :-(");
        desktop_.emptyReads = emptyReads;
        popup_ = std::make_unique<ExplainPopup>(dictionary_, desktop_, source);
        // Nothing is read before the popup is shown and active; until then the label shows the
        // waiting text.
        QCOMPARE(desktop_.reads, 0);  // not before the popup is active
        QCOMPARE(messageLabel().text(), waiting);
        popup_->showAt(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowActive(popup_.get()));
        // The check compares the message while no text has been read, and the selected row once
        // text has arrived. It allows four times the wait, so a slow machine does not fail.
        QTRY_COMPARE_WITH_TIMEOUT(
            popup_->explainedText().isEmpty() ? messageLabel().text() : selectedEmoticon(), shown,
            ExplainPopup::kReadWaitMs * 4);
        // Reads are capped at one per 50 ms of the wait, plus one, so the wait polls instead of
        // reading in a tight loop.
        QVERIFY(desktop_.reads <= ExplainPopup::kReadWaitMs / 50 + 1);
    }

    void fitsTheScreenAtThePointer_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one emoticon") << QStringLiteral(":-)");
        // 20000 repeats of a chat line, so both the long row list and the huge text must still fit
        // on the screen.
        QTest::newRow("every emoticon, many times: a whole chat")
            << QStringLiteral("hej :-) 😂 ok ;-) xD 👍 :-( ❤️ a :3 tak\n").repeated(20000);
        QTest::newRow("nothing found") << QStringLiteral("zwykły tekst ").repeated(1000);
    }
    void fitsTheScreenAtThePointer() {
        QFETCH(QString, text);
        desktop_.clipboard = text;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Each pointer position, at the top left corner, the bottom right corner and the centre,
        // builds a fresh popup, so the popup must move itself back inside the screen area.
        for (const QPoint& pointer : {area.topLeft(), area.bottomRight(), area.center()}) {
            popup_ = std::make_unique<ExplainPopup>(dictionary_, desktop_, TextSource::Clipboard);
            popup_->showAt(pointer);
            QVERIFY(QTest::qWaitForWindowExposed(popup_.get()));
            QVERIFY2(area.contains(popup_->frameGeometry()),
                     qPrintable(QStringLiteral("%1x%2 at %3,%4 in %5x%6")
                                    .arg(popup_->width())
                                    .arg(popup_->height())
                                    .arg(popup_->x())
                                    .arg(popup_->y())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
        // Only the last popup, shown at the centre, is checked against the width cap.
        QVERIFY(popup_->width() <= ExplainPopup::kMaxWidth);
    }

    void theOptionsChooseTheSource_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("source");  // -1: the main window
        QTest::newRow("plain") << QStringList{"grymka"} << -1;
        // The option name appears only inside another option's value, so no popup source is chosen
        // and the main window opens.
        QTest::newRow("an explanation for the window")
            << QStringList{"grymka", "--wyjasnij=--wyjasnij-schowek"} << -1;
        QTest::newRow("selection") << QStringList{"grymka", "--wyjasnij-zaznaczenie"}
                                   << static_cast<int>(TextSource::Selection);
        QTest::newRow("clipboard") << QStringList{"grymka", "--wyjasnij-schowek"}
                                   << static_cast<int>(TextSource::Clipboard);
    }
    void theOptionsChooseTheSource() {
        QFETCH(QStringList, arguments);
        QFETCH(int, source);
        const auto chosen = grymka::gui::popupSourceFromArguments(arguments);
        // An empty result means the main window and is compared as -1.
        QCOMPARE(chosen ? static_cast<int>(*chosen) : -1, source);
    }
};

QTEST_MAIN(ExplainPopupTest)
#include "tst_explain_popup.moc"
