/*
 * Drives the main window's list context menu and its row tooltips with real mouse, key and help
 * events, on top of MainWindowFixture, which opens a window over a dictionary text and gives
 * access to its list, meaning box, fake toolkit and helpers. init puts a known text on the system
 * clipboard before every case, so any check that nothing was copied compares against that text.
 * cleanup closes a popup left open before it closes the window. Data-driven cases supply a command
 * caption, a row and the expected clipboard or listing. Input prompts are answered from the fake
 * toolkit's queued answers, and the calls it records are checked afterwards.
 */
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <memory>

#include "tests/support/main_window_fixture.h"

using grymka::gui::frmMain;

// The list's right-click menu (copy, explain the clipboard, search the meanings) and the rows'
// tooltips, driven by mouse and key events as a user would.
class ListMenuTest : public MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rightClickOpensTheMenuOnTheRow();
    void copyCommands_data();
    void copyCommands();
    void ctrlCCopiesOnlyInTheList();
    void explainClipboardText_data();
    void explainClipboardText();
    void searchMeanings_data();
    void searchMeanings();
    void searchRemembersTheLastWords();
    void tooltipShowsTheMeaningAsWritten_data();
    void tooltipShowsTheMeaningAsWritten();
};

// Every case starts with an emoticon on the clipboard, where a wrong copy would leave it.
const QString kOldClipboard = QStringLiteral("(stary schowek)");

// Five entries in file order: rows 0 and 1 share ":-)" but have different meanings, row 2 has a
// dash and Polish letters in its meaning, and the trailing blank line must not become a row, so
// every case expects exactly five rows.
const QByteArray kSmileys =
    ":-)##uśmiech\n:-)##drugi uśmiech\n;)##mrugnięcie – żart\n:-(##smutek\n"
    "@_@##żółw\n\n";

void ListMenuTest::init() {
    // A command that should copy nothing must leave this text on the clipboard, which tells it
    // apart from one that copied.
    QGuiApplication::clipboard()->setText(kOldClipboard);
}

void ListMenuTest::cleanup() {
    // A failing case can leave the context menu open, and a popup grabs mouse and keys, so it is
    // closed before the window.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    closeWindow();
}

void ListMenuTest::rightClickOpensTheMenuOnTheRow() {
    open(kSmileys);
    // Row 2 is ";)", so the menu and the meaning box must both refer to that entry.
    QMenu* menu = rightClick(2);
    QVERIFY(menu != nullptr);
    QVERIFY(menu->isVisible());
    QStringList commands;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            commands << action->text();
        }
    }
    // Only captions, in menu order; separators were skipped above, so regrouping the menu does not
    // change this list.
    QCOMPARE(commands,
             (QStringList{"Kopiuj grymkę", "Kopiuj objaśnienie", "Wyjaśnij tekst ze schowka",
                          "Szukaj w objaśnieniach...", "Skrót klawiszowy...", "Dodaj grymkę...",
                          "Zmień grymkę...", "Usuń grymkę", "Importuj grymy.dat..."}));
    // Compared with the standard Copy sequence rather than a literal Ctrl+C, so the check follows
    // each platform's key bindings.
    QCOMPARE(menu->actions().first()->shortcut(), QKeySequence(QKeySequence::Copy));
    // The click selected the row, as a left click does.
    QCOMPARE(list()->currentIndex().row(), 2);
    QCOMPARE(meaning()->text(), QStringLiteral("mrugnięcie – żart"));
    // Esc closes the menu and nothing else.
    QTest::keyClick(menu, Qt::Key_Escape);
    // QTRY_ because the menu may close only once the event loop has run.
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(window_->isVisible());
    // The five rows and the untouched clipboard show that Esc started no command.
    QCOMPARE(rows().size(), 5);
    QCOMPARE(QGuiApplication::clipboard()->text(), kOldClipboard);
}

void ListMenuTest::copyCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("copied");
    // Row 3 holds ":-(", so the emoticon itself is copied.
    QTest::newRow("emoticon") << "Kopiuj grymkę" << 3 << ":-(";
    QTest::newRow("meaning") << "Kopiuj objaśnienie" << 2 << "mrugnięcie – żart";
    // Rows 0 and 1 share ":-)"; a lookup by emoticon would give the first meaning, so row 1 must
    // yield its own.
    QTest::newRow("meaning of the second of two equal emoticons")
        << "Kopiuj objaśnienie" << 1 << "drugi uśmiech";
}

void ListMenuTest::copyCommands() {
    QFETCH(QString, command);
    QFETCH(int, row);
    QFETCH(QString, copied);
    open(kSmileys);
    choose(command, row);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // The command must leave selected the row the menu was opened on.
    QCOMPARE(list()->currentIndex().row(), row);
    QCOMPARE(rows().size(), 5);  // the list stays as it was
}

void ListMenuTest::ctrlCCopiesOnlyInTheList() {
    open(kSmileys);
    // No row selected yet: nothing to copy, and the menu says so.
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), kOldClipboard);
    QMenu* menu = rightClick(-1);
    QVERIFY(menu != nullptr);
    // With no row chosen, the first two actions, the copy commands, must be disabled.
    QVERIFY(!menu->actions().at(0)->isEnabled());
    QVERIFY(!menu->actions().at(1)->isEnabled());
    menu->close();

    // Row 4 is "@_@"; a left click makes it current, so Ctrl+C now has something to copy.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(4));
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("@_@"));

    // In the meaning box Ctrl+C copies the selected text, as it always did.
    meaning()->setFocus();
    // Ctrl+A then Ctrl+C inside the box must copy the meaning of row 4, not the emoticon, so the
    // list's copy shortcut must not catch keys pressed there.
    QTest::keyClick(meaning(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(meaning(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("żółw"));
}

void ListMenuTest::explainClipboardText_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("expectedRows");
    QTest::addColumn<QString>("expectedMeaning");
    // ";)" appears twice and ":-(" once; each is listed once, in order of first appearance, and
    // the meaning shown is that of the first listed row.
    QTest::newRow("each found once, in order of first appearance")
        << "No to ;) a potem :-( i znowu ;)" << QStringList{";)", ":-("} << "mrugnięcie – żart";
    // ":)))" is not in the dictionary as written; it is expected to find ":-)" and list only the
    // first of its two entries.
    QTest::newRow("a variant lists the dictionary's form, first entry")
        << "super :)))" << QStringList{":-)"} << "uśmiech";
    // Full-width characters must match their ordinary counterpart "@_@".
    QTest::newRow("full-width") << "ｘ ＠＿＠" << QStringList{"@_@"} << "żółw";
    QTest::newRow("nothing found keeps the meaning")
        << "bez grymek" << QStringList{} << "mrugnięcie – żart";
    // Both empty cases keep the meaning shown before the command, that of row 2.
    QTest::newRow("empty clipboard") << "" << QStringList{} << "mrugnięcie – żart";
}

void ListMenuTest::explainClipboardText() {
    QFETCH(QString, clipboard);
    QFETCH(QStringList, expectedRows);
    QFETCH(QString, expectedMeaning);
    open(kSmileys);
    QGuiApplication::clipboard()->setText(clipboard);
    choose(QStringLiteral("Wyjaśnij tekst ze schowka"), 2);  // shows "mrugnięcie – żart" first
    checkListed(expectedRows, expectedMeaning);
    // checkListed reports through QTest macros inside a helper, which return only from the helper,
    // so this function has to stop on its own when the helper failed.
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);  // only read
    // The command only reads the clipboard and bypasses the filter, so no filter text is
    // remembered.
    QVERIFY(window_->lastFilter().isEmpty());
}

void ListMenuTest::searchMeanings_data() {
    QTest::addColumn<QString>("answer");  // "" cancels
    QTest::addColumn<QStringList>("expectedRows");
    QTest::addColumn<QString>("expectedMeaning");
    // Upper case without Polish letters still finds both "uśmiech" entries, so matching ignores
    // case and diacritics.
    QTest::newRow("without diacritics, every entry")
        << "USMIECH" << QStringList{":-)", ":-)"} << "uśmiech";
    // Every word must occur, in any order and as part of a word: "zart mrug" finds only ";)".
    QTest::newRow("all words") << "zart mrug" << QStringList{";)"} << "mrugnięcie – żart";
    // No match leaves the list empty and keeps the meaning of row 3 shown before.
    QTest::newRow("nothing found") << "kot" << QStringList{} << "smutek";
    // An empty answer cancels and restores the full list, with the first row's meaning shown.
    QTest::newRow("cancel lists every entry")
        << "" << QStringList{":-)", ":-)", ";)", ":-(", "@_@"} << "uśmiech";
}

void ListMenuTest::searchMeanings() {
    QFETCH(QString, answer);
    QFETCH(QStringList, expectedRows);
    QFETCH(QString, expectedMeaning);
    open(kSmileys);
    // The fake toolkit hands this queued answer to the single prompt the command opens.
    toolkit_.inputAnswers = {answer};
    choose(QStringLiteral("Szukaj w objaśnieniach..."), 3);  // shows "smutek" first
    QCOMPARE(toolkit_.inputCalls.size(), 1);
    QCOMPARE(toolkit_.inputCalls[0].prompt,
             QStringLiteral("Podaj słowa, których mam szukać w objaśnieniach"));
    QCOMPARE(toolkit_.inputCalls[0].title, QStringLiteral("Szukaj w objaśnieniach"));
    QCOMPARE(rows(), expectedRows);
    QCOMPARE(meaning()->text(), expectedMeaning);
    // Focus returns to the list after the prompt.
    QCOMPARE(QApplication::focusWidget(), list());
    QVERIFY(window_->lastFilter().isEmpty());
}

void ListMenuTest::searchRemembersTheLastWords() {
    open(kSmileys);
    toolkit_.inputAnswers = {"zolw", "", "smut"};
    for (int run = 0; run < 4; ++run) {
        choose(QStringLiteral("Szukaj w objaśnieniach..."));
    }
    // Traced: prompt 1 offers nothing and gets "zolw"; prompt 2 offers "zolw" and is cancelled,
    // which forgets it, so prompt 3 offers nothing and gets "smut"; prompt 4 offers "smut".
    QCOMPARE(toolkit_.inputCalls[0].defaultText, QString());
    QCOMPARE(toolkit_.inputCalls[1].defaultText, QStringLiteral("zolw"));
    QCOMPARE(toolkit_.inputCalls[2].defaultText, QString());
    QCOMPARE(toolkit_.inputCalls[3].defaultText, QStringLiteral("smut"));
    QCOMPARE(window_->lastSearch(), QString());  // the fourth prompt was cancelled
}

void ListMenuTest::tooltipShowsTheMeaningAsWritten_data() {
    QTest::addColumn<QByteArray>("meaning");
    // Each case is markup-like or whitespace-sensitive text that must come back unchanged once the
    // tooltip's rich text is turned into plain text.
    QTest::newRow("tags") << QByteArray("<b>gruby</b> & <i>");
    QTest::newRow("entity") << QByteArray("&lt; to nie tag");
    QTest::newRow("plain Polish") << QByteArray("zażółć gęślą jaźń");
    QTest::newRow("spaces kept") << QByteArray("a   b");
}

void ListMenuTest::tooltipShowsTheMeaningAsWritten() {
    QFETCH(QByteArray, meaning);
    // The second entry has an empty meaning, for the final check.
    open(":-)##" + meaning + "\n:|##\n");
    const QPoint place = rowCentre(0);
    // A ToolTip help event at the row's centre, in viewport and global coordinates, makes the view
    // ask its model for that row's tooltip as hovering would.
    QHelpEvent help(QEvent::ToolTip, place, list()->viewport()->mapToGlobal(place));
    QApplication::sendEvent(list()->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    // A tooltip label renders rich text when Qt takes the text for rich text.
    const QString shown = QToolTip::text();
    // The tooltip is rich text, so the meaning must have been escaped in it: converting it back
    // has to give the exact original, tags, entities and runs of spaces included.
    QVERIFY(Qt::mightBeRichText(shown));
    QCOMPARE(QTextDocumentFragment::fromHtml(shown).toPlainText(), QString::fromUtf8(meaning));
    // Hidden here so that the next data row starts with no tooltip up.
    QToolTip::hideText();

    // A row with no meaning has no tooltip.
    QCOMPARE(list()->model()->index(1, 0).data(Qt::ToolTipRole), QVariant());
}

QTEST_MAIN(ListMenuTest)
#include "tst_list_menu.moc"
