/*
 * Checks the main window's start-up state, geometry, keyboard and mouse handling, the Filtr
 * command, the early dictionary load and the animated face. Most cases open a window over a small
 * dictionary text through MainWindowFixture. Commands that would prompt, open a URL or end the
 * program go to the fixture's fake toolkit, which answers prompts from a queue and records each
 * call, and the cases then compare those records. cleanup closes the window after every case. Two
 * cases build their own load: one expects Form_Load to throw before anything is listed, the other
 * supplies a preload that reads a different file.
 */
#include <QAccessible>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/files/load_error.h"
#include "resources/face_pictures.h"
#include "tests/support/main_window_fixture.h"

using grymka::gui::frmMain;

class MainWindowTest : public MainWindowFixture {
    Q_OBJECT

private slots:
    void cleanup();

    void startUpState();
    void windowSettings();
    void controlsCaptionsAndPlaces_data();
    void controlsCaptionsAndPlaces();
    void clickShowsTheMeaningOfThatRow_data();
    void clickShowsTheMeaningOfThatRow();
    void arrowKeysMoveTheSelection();
    void longListIsLaidOutToItsEnd();
    void enterAndEscInTheListDoNothing();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void meaningBoxIsReadOnlyAndShowsTheStart();
    void tabCycle();
    void wwwOpensTheHomePage_data();
    void wwwOpensTheHomePage();
    void koniecEndsTheProgram();
    void missingDictionaryFailsBeforeAnythingIsListed();
    void formLoadTakesTheEarlyLoad();

    void filter_data();
    void filter();
    void filterRemembersTheLastText();
    void filterWithNoMatchKeepsTheMeaning();
    void filterOnAnEmptyDictionary();
    void inputBoxesKeepLongTextsWhole_data();
    void inputBoxesKeepLongTextsWhole();

    void faceStartsWithTheSmileAndCycles();
    void clickOnTheFaceHidesItForGood();
};

void MainWindowTest::cleanup() {
    closeWindow();
}

void MainWindowTest::startUpState() {
    // The line without "##" is not listed but still counts: the dictionary holds four lines while
    // the list shows three rows.
    open(":-)##uśmiech\nnic\n:-(##smutek\n;-)##mrugnięcie\n");
    QCOMPARE(window_->windowTitle(), QStringLiteral("Grymka ++"));
    QCOMPARE(rows(), (QStringList{":-)", ":-(", ";-)"}));
    // At start nothing is selected, the meaning box is empty and focus is on the list.
    QVERIFY(!list()->selectionModel()->hasSelection());
    QVERIFY(meaning()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), list());
    QCOMPARE(window_->dictionary()->entries().LineCount(), 4);
    // The window's accessible name must match its title.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window_.get());
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Grymka ++"));
}

void MainWindowTest::windowSettings() {
    open(":-)##uśmiech\n");
    // The window opens at this size; controlsCaptionsAndPlaces shows the controls keep their
    // places even after a resize to 400 by 400.
    QCOMPARE(window_->size(), QSize(242, 234));
    // Maximize is not offered; minimize is.
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(meaning()->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
    // The icon is the smiling face, the face's frame 1.
    const QIcon icon = window_->windowIcon();
    QVERIFY(!icon.isNull());
    // Both images are converted to one format so that the QImage comparison looks at pixels, not
    // at how each image was stored.
    const auto argb = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    QCOMPARE(argb(icon.pixmap(QSize(32, 32)).toImage()),
             argb(QPixmap(grymka::resources::facePicture(1)).toImage()));
    window_->showMaximized();
    // Even an explicit request must not leave the window maximized; QTRY_ waits for the window
    // state to settle.
    QTRY_VERIFY(!(window_->windowState() & Qt::WindowMaximized));
}

void MainWindowTest::controlsCaptionsAndPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    // Each row gives the object name, the caption and the rectangle in window coordinates; the
    // list, the face and the meaning box have no caption and compare as empty.
    QTest::newRow("Label1") << "Label1"
                            << "Lista grymek" << QRect(8, 0, 73, 17);
    QTest::newRow("List1") << "List1"
                           << "" << QRect(8, 16, 121, 160);
    QTest::newRow("Command4") << "Command4"
                              << "Filtr" << QRect(144, 16, 81, 25);
    QTest::newRow("Command1") << "Command1"
                              << "WWW" << QRect(144, 48, 81, 25);
    QTest::newRow("Command2") << "Command2"
                              << "O programie" << QRect(144, 80, 81, 25);
    QTest::newRow("Command3") << "Command3"
                              << "Koniec" << QRect(144, 112, 81, 25);
    QTest::newRow("Gryma") << "Gryma"
                           << "" << QRect(168, 152, 32, 32);
    QTest::newRow("Label2") << "Label2" << QStringLiteral("Objaśnienie") << QRect(8, 192, 129, 17);
    QTest::newRow("Text1") << "Text1"
                           << "" << QRect(8, 208, 225, 19);
}

// Each control where the layout puts it, with its caption, also after the window was resized.
void MainWindowTest::controlsCaptionsAndPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    open(":-)##uśmiech\n");
    // Growing the window must neither move nor stretch any control.
    window_->resize(400, 400);
    const auto* control = window_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // Each control sits directly on the window, not nested in another widget.
    QCOMPARE(control->parentWidget(), window_.get());
    QVERIFY(control->isVisible());
    QString shown;
    // The list matches none of these casts, so its shown text stays empty and is compared with "".
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        shown = label->text();
    } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        shown = button->text();
    } else if (const auto* box = qobject_cast<const QLineEdit*>(control)) {
        shown = box->text();
    }
    QCOMPARE(shown, caption);
    // The face label has no caption, so it falls through to the exact geometry check below.
    if (const auto* label = qobject_cast<const QLabel*>(control); label && !caption.isEmpty()) {
        // A caption may widen its label, for a wide desktop font, but is never clipped.
        QCOMPARE(control->pos(), place.topLeft());
        QCOMPARE(control->height(), place.height());
        QVERIFY(control->width() >= place.width());
        QVERIFY(control->width() >= label->sizeHint().width());
        return;
    }
    QCOMPARE(control->geometry(), place);
}

void MainWindowTest::clickShowsTheMeaningOfThatRow_data() {
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    // Rows 0 and 1 share an emoticon, rows 2 and 3 differ only in case, row 4 has no emoticon, and
    // row 5 comes from two spaces before "##" and must show an empty meaning.
    const QByteArray dictionary = ":-)##pierwszy\n:-)##drugi\nxD##małe\nXD##duże\n##pusta\n  ##\n";
    QTest::newRow("first of two equal emoticons") << dictionary << 0 << "pierwszy";
    QTest::newRow("second of two equal emoticons shows its own") << dictionary << 1 << "drugi";
    QTest::newRow("lower case") << dictionary << 2 << "małe";
    QTest::newRow("upper case") << dictionary << 3 << "duże";
    QTest::newRow("empty emoticon") << dictionary << 4 << "pusta";
    QTest::newRow("empty emoticon with empty meaning") << dictionary << 5 << "";
}

void MainWindowTest::clickShowsTheMeaningOfThatRow() {
    QFETCH(QByteArray, dictionary);
    QFETCH(int, row);
    QFETCH(QString, expected);
    open(dictionary);
    // A previous text in the box shows that the click replaces it, even with an empty meaning.
    meaning()->setText(QStringLiteral("poprzednie"));
    clickRow(row);
    QCOMPARE(list()->currentIndex().row(), row);
    QCOMPARE(meaning()->text(), expected);
}

void MainWindowTest::arrowKeysMoveTheSelection() {
    open("a##jeden\nb##dwa\nc##trzy\n");
    // With no current row, the first Down selects row 0, not row 1.
    QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(meaning()->text(), QStringLiteral("jeden"));
    QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(meaning()->text(), QStringLiteral("dwa"));
    // End and Home jump to the last and the first row.
    QTest::keyClick(list(), Qt::Key_End);
    QCOMPARE(meaning()->text(), QStringLiteral("trzy"));
    QTest::keyClick(list(), Qt::Key_Up);
    QCOMPARE(meaning()->text(), QStringLiteral("dwa"));
    QTest::keyClick(list(), Qt::Key_Home);
    QCOMPARE(meaning()->text(), QStringLiteral("jeden"));
}

// The list places its rows in batches between events once there are more than 50,000; every
// row must still be reachable, with the keys and with the scroll bar.
void MainWindowTest::longListIsLaidOutToItsEnd() {
    // Entry i is ":i##mi", so the last one, i = 119999, has the meaning "m119999".
    QByteArray dictionary;
    constexpr int kEntries = 120'000;
    for (int i = 0; i < kEntries; ++i) {
        dictionary += ":" + QByteArray::number(i) + "##m" + QByteArray::number(i) + "\n";
    }
    open(dictionary);
    QCOMPARE(list()->model()->rowCount(), kEntries);
    QTest::keyClick(list(), Qt::Key_End);
    QCOMPARE(list()->currentIndex().row(), kEntries - 1);
    QCOMPARE(meaning()->text(), QStringLiteral("m119999"));
    // Bringing the last row into view can take several event-loop turns before its rectangle is
    // known, hence QTRY_.
    QTRY_VERIFY(list()->viewport()->rect().intersects(list()->visualRect(list()->currentIndex())));
    QTest::keyClick(list(), Qt::Key_Home);
    QCOMPARE(meaning()->text(), QStringLiteral("m0"));
    // At the scroll bar's maximum the last row must lie fully inside the viewport, so the scroll
    // range covers all 120,000 rows.
    list()->verticalScrollBar()->setValue(list()->verticalScrollBar()->maximum());
    const QRect lastRow = list()->visualRect(list()->model()->index(kEntries - 1, 0));
    QVERIFY(list()->viewport()->rect().contains(lastRow));
}

void MainWindowTest::enterAndEscInTheListDoNothing() {
    open("a##jeden\nb##dwa\n");
    clickRow(1);
    // Return, keypad Enter and Escape must each leave the row, the meaning, the window and the
    // focus as they were.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(list(), key);
        QCOMPARE(list()->currentIndex().row(), 1);
        QCOMPARE(meaning()->text(), QStringLiteral("dwa"));
        QVERIFY(window_->isVisible());
        QCOMPARE(QApplication::focusWidget(), list());
    }
    // None of them ended the program or opened a prompt.
    QCOMPARE(toolkit_.endProgramCalls, 0);
    QVERIFY(toolkit_.inputCalls.isEmpty());
}

void MainWindowTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pressed");  // what the key started, "" for nothing
    // Each control with the command its Enter should start; the meaning box starts none.
    const struct {
        const char* name;
        const char* control;
        const char* pressed;
    } controls[] = {{"Filtr", "Command4", "Filtr"},
                    {"WWW", "Command1", "WWW"},
                    {"O programie", "Command2", "O programie"},
                    {"Koniec", "Command3", "Koniec"},
                    {"the meaning box", "Text1", ""}};
    // Two rows per control: the main Return key, and keypad Enter with the KeypadModifier a real
    // keypad sends.
    for (const auto& control : controls) {
        QTest::addRow("Return on %s", control.name)
            << control.control << int(Qt::Key_Return) << int(Qt::NoModifier) << control.pressed;
        QTest::addRow("keypad Enter on %s", control.name)
            << control.control << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << control.pressed;
    }
}

void MainWindowTest::enterPressesTheFocusedButton() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, pressed);
    open("a##jeden\n");
    auto* control = window_->findChild<QWidget*>(focus);
    control->setFocus();
    QCOMPARE(QApplication::focusWidget(), control);
    QString aboutOpened;
    QTimer aboutWatcher;  // closes the About dialog that O programie opens
    aboutWatcher.setSingleShot(true);
    connect(&aboutWatcher, &QTimer::timeout, this, [&] {
        if (auto* about = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            aboutOpened = about->windowTitle();
            about->reject();
        }
    });
    // A zero-interval timer fires only when an event loop runs, which for O programie is inside
    // the modal About dialog's own loop, so it can record the title and close the dialog; for
    // other controls it finds no modal dialog and does nothing.
    aboutWatcher.start(0);

    QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Each kind of effect is checked separately, so the list names every command the key started.
    QStringList started;
    if (!toolkit_.inputCalls.isEmpty()) {
        started << toolkit_.inputCalls.first().title;
    }
    if (!toolkit_.openedUrls.isEmpty()) {
        started << QStringLiteral("WWW");
    }
    if (!aboutOpened.isEmpty()) {
        QCOMPARE(aboutOpened, QStringLiteral("O programie ..."));
        started << QStringLiteral("O programie");
    }
    if (toolkit_.endProgramCalls > 0) {
        started << QStringLiteral("Koniec");
    }
    // Exactly the expected command, or none when pressed is empty.
    QCOMPARE(started, pressed.isEmpty() ? QStringList() : QStringList{pressed});
    // Enter on a focused button is that button's; the window still has no default button.
    for (const auto* button : window_->findChildren<QPushButton*>()) {
        // A default or auto-default button would take Enter while another control has focus.
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->text()));
    }
}

void MainWindowTest::meaningBoxIsReadOnlyAndShowsTheStart() {
    // Longer than a line edit keeps by default (32,767): shown and copied whole all the same.
    const QString longMeaning =
        QStringLiteral("początek ") + QString(47'500 - 16, u'x') + QStringLiteral(" koniec");
    // "początek " and " koniec" are 16 characters together, so the run of x makes exactly 47,500.
    QCOMPARE(longMeaning.size(), 47'500);
    open(":-)##" + longMeaning.toUtf8() + "\n");
    clickRow(0);
    QCOMPARE(meaning()->text(), longMeaning);
    // Cursor position 0 keeps the start of the meaning in view.
    QCOMPARE(meaning()->cursorPosition(), 0);
    meaning()->setFocus();
    // Typing and Backspace must change nothing, since the box is read-only.
    QTest::keyClicks(meaning(), "abc");
    QTest::keyClick(meaning(), Qt::Key_Backspace);
    QCOMPARE(meaning()->text(), longMeaning);
    QTest::keyClick(meaning(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(meaning()->selectedText(), longMeaning);
    // Cleared first, so the comparison sees only what this Ctrl+C copied.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(meaning(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), longMeaning);
}

void MainWindowTest::tabCycle() {
    open("a##jeden\n");
    // From the list, Tab visits the meaning box, WWW, O programie, Koniec and Filtr, then returns
    // to the list.
    const QList<QWidget*> order = {meaning(),          button("Command1"), button("Command2"),
                                   button("Command3"), button("Command4"), list()};
    for (QWidget* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // Starts one element back because focus is already on the list; Shift+Tab must visit the same
    // widgets in reverse, ending on the meaning box.
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), *it);
    }
}

void MainWindowTest::wwwOpensTheHomePage_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("browser opens") << true;
    // A failed open must show no message.
    QTest::newRow("browser fails, silently") << false;
}

void MainWindowTest::wwwOpensTheHomePage() {
    QFETCH(bool, opens);
    open("a##jeden\n");
    toolkit_.openUrlSucceeds = opens;
    button("Command1")->setFocus();
    // Focus is put on the button first, so the last check shows that focus really goes back to the
    // list.
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(toolkit_.openedUrls.size(), 1);
    const QUrl home = toolkit_.openedUrls.first();
    QVERIFY(home.isValid());
    // Only the form of the address is checked: http or https, no path beyond "/", and no query.
    QVERIFY(home.scheme() == "https" || home.scheme() == "http");
    QVERIFY(home.path().isEmpty() || home.path() == "/");
    QVERIFY(!home.hasQuery());
    QVERIFY(toolkit_.messages.isEmpty());
    QCOMPARE(QApplication::focusWidget(), list());
}

void MainWindowTest::koniecEndsTheProgram() {
    open("a##jeden\n");
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    // The toolkit is asked exactly once to end the program, and the face timer is stopped by then.
    QCOMPARE(toolkit_.endProgramCalls, 1);
    const QTimer* timer = window_->findChild<QTimer*>();
    QVERIFY(timer && !timer->isActive());
    QVERIFY(toolkit_.messages.isEmpty());
}

void MainWindowTest::missingDictionaryFailsBeforeAnythingIsListed() {
    QTemporaryDir empty;
    // A fresh fake toolkit and a window built here rather than through open; the preload points at
    // grymy.dat in an empty folder.
    toolkit_ = FakeToolkit();
    frmMain window(toolkit_);
    window.setDictionaryLoad(std::make_unique<grymka::DictionaryPreload>(
        std::filesystem::path(empty.path().toStdU16String()) / "grymy.dat",
        std::filesystem::path()));
    try {
        // Form_Load must throw a LoadError with the Missing problem that names the file.
        window.Form_Load();
        QFAIL("no error");
    } catch (const grymka::LoadError& error) {
        QCOMPARE(error.problem(), grymka::LoadProblem::Missing);
        QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("grymy.dat")));
    }
    // The window was not shown and nothing was listed.
    QVERIFY(!window.isVisible());
    QCOMPARE(window.findChild<QListView*>()->model()->rowCount(), 0);
}

// The load main() begins before the window exists. A preload that reads another file than its
// path says shows that the window listed what the preload read instead of loading again.
void MainWindowTest::formLoadTakesTheEarlyLoad() {
    // The rows of the other file; open is given a different text, so a second real load would list
    // ":-)" and ":-(" instead.
    const QStringList expectedRows{"B)", "B-)"};
    QTemporaryDir elsewhere;
    const std::filesystem::path otherFile =
        std::filesystem::path(elsewhere.path().toStdU16String()) / "grymy.dat";
    QFile other(QString::fromStdU16String(otherFile.u16string()));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("B)##okulary\nB-)##okulary\n");
    other.close();

    open(":-)##uśmiech\n:-(##smutek\n",
         [&](const std::filesystem::path& file, const std::filesystem::path& own) {
             return std::make_unique<grymka::DictionaryPreload>(
                 file, own, [file, otherFile](const std::filesystem::path& opened) {
                     // The opener swaps the dictionary's own path for otherFile and opens any
                     // other path as asked.
                     return grymka::openRegularFile(opened == file ? otherFile : opened);
                 });
         });
    QCOMPARE(rows(), expectedRows);
    clickRow(0);
    QCOMPARE(meaning()->text(), QStringLiteral("okulary"));
    // The filter works on the taken tables as on loaded ones.
    toolkit_.inputAnswers = {expectedRows.first().left(1)};
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    QCOMPARE(rows(), expectedRows);
}

// --- Filtr --------------------------------------------------------------------------------

void MainWindowTest::filter_data() {
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QStringList>("answers");  // what the user types, one per run; "" cancels
    QTest::addColumn<QStringList>("expectedRows");
    QTest::addColumn<QString>("expectedMeaning");

    // The two trailing empty lines must not become rows.
    const QByteArray smileys = ":-)##uśmiech\n;-)##mrugnięcie\n:-(##smutek\n\n\n";
    QTest::newRow("prefix") << smileys << QStringList{":-"} << QStringList{":-)", ":-("}
                            << "uśmiech";
    // The second answer cancels, and the list returns to all three entries in file order.
    QTest::newRow("cancel brings back the start-up list, no empty rows")
        << smileys << QStringList{":-", ""} << QStringList{":-)", ";-)", ":-("} << "uśmiech";
    // The last filter, ":-(", starts from every entry rather than from the result of ";", so ":-("
    // is found.
    QTest::newRow("filters one after another, each from every entry")
        << smileys << QStringList{":-", "", ";", ":-("} << QStringList{":-("} << "smutek";
    QTest::newRow("case counts") << QByteArray("xD##małe\nXD##duże\n") << QStringList{"X"}
                                 << QStringList{"XD"} << "duże";
    // A filter is a prefix of the emoticon as written, so a leading space matches nothing and the
    // meaning stays empty.
    QTest::newRow("leading space matches nothing")
        << smileys << QStringList{" :"} << QStringList{} << "";
    // ":-))" is longer than every listed emoticon, so it cannot be a prefix of any.
    QTest::newRow("longer filter never matches a shorter emoticon")
        << smileys << QStringList{":-))"} << QStringList{} << "";
    QTest::newRow("whole emoticon lists the longer ones too")
        << QByteArray(":-)##a\n:-))##b\n:-(##c\n") << QStringList{":-)"}
        << QStringList{":-)", ":-))"} << "a";
    // Both entries with equal emoticons are kept, and the first one's meaning is shown.
    QTest::newRow("duplicates listed twice")
        << QByteArray(":-)##pierwszy\n:-)##drugi\n") << QStringList{":"}
        << QStringList{":-)", ":-)"} << "pierwszy";
    // The filter's single character is non-ASCII and must still match the start of the kaomoji.
    QTest::newRow("kaomoji with Polish text")
        << QByteArray("¯\\_(ツ)_/¯##wzruszenie ramion\n^_^##radość\n") << QStringList{"¯"}
        << QStringList{"¯\\_(ツ)_/¯"} << "wzruszenie ramion";
}

void MainWindowTest::filter() {
    QFETCH(QByteArray, dictionary);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, expectedRows);
    QFETCH(QString, expectedMeaning);
    open(dictionary);
    toolkit_.inputAnswers = answers;
    for (int run = 0; run < answers.size(); ++run) {
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
    }
    // One prompt per click, each with the fixed prompt and title; lastFilter holds the last
    // answer, even when it is an empty cancel.
    QCOMPARE(toolkit_.inputCalls.size(), answers.size());
    QCOMPARE(toolkit_.inputCalls.last().prompt,
             QStringLiteral("Podaj filtr, według którego mam pokazywać grymki"));
    QCOMPARE(toolkit_.inputCalls.last().title, QStringLiteral("Filtr"));
    QCOMPARE(window_->lastFilter(), answers.last());
    checkListed(expectedRows, expectedMeaning);
    // checkListed fails through QTest macros inside a helper, so this function has to check
    // currentTestFailed itself.
    if (QTest::currentTestFailed()) {
        return;
    }
}

void MainWindowTest::filterRemembersTheLastText() {
    open(":-)##uśmiech\n");
    toolkit_.inputAnswers = {":-", "", ":"};
    for (int run = 0; run < 4; ++run) {
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
    }
    // Traced: prompt 1 offers nothing and gets ":-"; prompt 2 offers ":-" and is cancelled; prompt
    // 3 offers nothing, as a cancel forgets the text, and gets ":"; prompt 4 offers ":".
    QCOMPARE(toolkit_.inputCalls[0].defaultText, QString());
    QCOMPARE(toolkit_.inputCalls[1].defaultText, QStringLiteral(":-"));
    QCOMPARE(toolkit_.inputCalls[2].defaultText, QString());  // cancelled
    QCOMPARE(toolkit_.inputCalls[3].defaultText, QStringLiteral(":"));
}

void MainWindowTest::filterWithNoMatchKeepsTheMeaning() {
    open(":-)##uśmiech\n:-(##smutek\n");
    clickRow(1);
    toolkit_.inputAnswers = {"@"};
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    // A filter that finds nothing empties the list yet keeps the meaning of the row clicked
    // before, shows no message and gives focus back to the list.
    QVERIFY(rows().isEmpty());
    QCOMPARE(meaning()->text(), QStringLiteral("smutek"));
    QVERIFY(toolkit_.messages.isEmpty());
    QCOMPARE(QApplication::focusWidget(), list());
}

void MainWindowTest::filterOnAnEmptyDictionary() {
    open("");
    toolkit_.inputAnswers = {":-"};
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    // The answer queue is empty by now, so this second click is the cancel; neither click may add
    // rows or a meaning.
    QTest::mouseClick(button("Command4"), Qt::LeftButton);  // and a cancel
    QVERIFY(rows().isEmpty());
    QVERIFY(meaning()->text().isEmpty());
}

// A text longer than a line edit keeps by default (32,767) is taken whole, remembered whole and
// offered whole as the next default (the real input box keeps it: tst_qt_toolkit). The emoticon
// and the meaning are one letter shorter, so a text cut anywhere would find them.
void MainWindowTest::inputBoxesKeepLongTextsWhole_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Filtr") << "Filtr";
    QTest::newRow("Szukaj w objaśnieniach") << QStringLiteral("Szukaj w objaśnieniach...");
}

void MainWindowTest::inputBoxesKeepLongTextsWhole() {
    QFETCH(QString, command);
    // 32,767 is a QLineEdit's default maximum length; longer goes one character past it.
    const QString shorter(32'767, u'a');
    const QString longer(32'768, u'a');
    // A single entry whose emoticon and meaning are both the shorter text.
    open((shorter + "##" + shorter + "\n").toUtf8());
    const bool filter = command == QLatin1String("Filtr");
    // Runs one command and returns the text the window remembered from it.
    const auto run = [&] {
        if (filter) {
            QTest::mouseClick(button("Command4"), Qt::LeftButton);
        } else {
            choose(command);
        }
        return filter ? window_->lastFilter() : window_->lastSearch();
    };
    toolkit_.inputAnswers = {longer, shorter};
    QCOMPARE(run(), longer);
    // The longer text is one letter longer than both emoticon and meaning, so neither the filter
    // nor the search finds the entry.
    QVERIFY(rows().isEmpty());
    QCOMPARE(run(), shorter);
    QCOMPARE(toolkit_.inputCalls.size(), 2);
    // The second prompt offers the longer text whole as its default.
    QCOMPARE(toolkit_.inputCalls[1].defaultText, longer);
    // The shorter answer then matches the single entry.
    QCOMPARE(rows(), QStringList{shorter});
}

// --- The face -----------------------------------------------------------------------------

void MainWindowTest::faceStartsWithTheSmileAndCycles() {
    open("a##jeden\n");
    const auto* face = window_->findChild<QLabel*>(QStringLiteral("Gryma"));
    const auto frameImage = [](int frame) {
        return QPixmap(grymka::resources::facePicture(frame)).toImage();
    };
    // Frame 1 is shown first.
    QCOMPARE(window_->frameNo(), std::int16_t{1});
    QCOMPARE(face->pixmap().toImage(), frameImage(1));

    auto* timer = window_->findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    // The real interval is 500 ms; it is cut to 1 ms below so that nine frames arrive quickly.
    QCOMPARE(timer->interval(), 500);
    QList<int> shown;
    // Connected after the window's own handler, so it sees each frame once it is shown.
    connect(timer, &QTimer::timeout, this, [&] {
        shown << window_->frameNo();
        QCOMPARE(face->pixmap().toImage(), frameImage(window_->frameNo()));
    });
    timer->setInterval(1);
    QTRY_VERIFY(shown.size() >= 9);
    timer->stop();
    // From frame 1 the face shows 2, 3, 0, 1 and repeats, so nine ticks cover two full cycles and
    // one more frame.
    const QList<int> cycle = {2, 3, 0, 1, 2, 3, 0, 1, 2};
    QCOMPARE(shown.mid(0, 9), cycle);
}

void MainWindowTest::clickOnTheFaceHidesItForGood() {
    open("a##jeden\n");
    auto* face = window_->findChild<QLabel*>(QStringLiteral("Gryma"));
    auto* timer = window_->findChild<QTimer*>();
    // A click hides the face and stops its timer, so frameNo must not change during the short
    // wait.
    QTest::mouseClick(face, Qt::LeftButton);
    QVERIFY(!face->isVisible());
    QVERIFY(!timer->isActive());
    const auto frame = window_->frameNo();
    QTest::qWait(50);
    QCOMPARE(window_->frameNo(), frame);
    // The list and the commands work as before.
    toolkit_.inputAnswers = {"a"};
    // The filter answer "a" lists the single entry, and its meaning "jeden" is shown while the
    // face stays hidden.
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    QCOMPARE(meaning()->text(), QStringLiteral("jeden"));
    QVERIFY(!face->isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
