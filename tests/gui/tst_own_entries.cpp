#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QMenu>
#include <QSaveFile>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "core/own/file_store.h"
#include "core/own/own_file.h"

#include "tests/support/main_window_fixture.h"

using grymka::gui::OwnEntryTexts;

namespace {

// The window's own file watch is what is tested: the changes come as another program makes them.
void saveAsAnotherProgram(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);  // a new file renamed over the old one, as editors and the CLI save
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

const QByteArray kShipped = ":-)##uśmiech\n:-(##smutek\n;-)##mrugnięcie\n";

// The own file of the tests in which another program saves it while a dialog is open.
const QByteArray kThreeOwn = "aa:) ## alfa\nbb:) ## beta\ncc:) ## gamma\n";

// The emoticons of a file's entries, in order, as the list shows them before the program's.
QStringList emoticonsOf(const QByteArray& file) {
    QStringList emoticons;
    for (const QByteArray& line : file.split('\n')) {
        if (!line.isEmpty()) {
            emoticons << QString::fromUtf8(line.left(line.indexOf(" ## ")));
        }
    }
    return emoticons;
}

// What the window says when the entry the user picked is no longer in the file as it was.
QString goneMessage(const QString& emoticon, const QString& meaning, const QString& file) {
    return QStringLiteral(
               "Grymki „%1” o objaśnieniu „%2” nie ma już w pliku „%3”: inny program "
               "ją zmienił lub usunął. Nic nie zostało zapisane.")
        .arg(emoticon, meaning, QDir::toNativeSeparators(file));
}

}  // namespace

// Own entries: listed first and marked, added, changed, removed and imported from the list by
// keys and its menu, saved into the user's own file, and read again when another program
// changes that file.
class OwnEntriesTest : public MainWindowFixture {
    Q_OBJECT

private slots:
    void cleanup();

    void ownEntriesComeFirstAndAreMarked();
    void insertAddsSelectsShowsAndSaves();
    void f2Changes_data();
    void f2Changes();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void commandsFollowTheSelectedRow();
    void commandsActOnARowSelectedWithoutTheCursor_data();
    void commandsActOnARowSelectedWithoutTheCursor();
    void badInputIsRefused_data();
    void badInputIsRefused();
    void failedSaveSaysWhereAndWhy();
    void unreadableOwnFileIsReportedOnceAndNeverWritten();
    void outsideChangesAreShown();
    void ownFileMadeOutsideIsShown();
    void importCountsAddedAndKnown();
    void changeTakesThePickedEntry_data();
    void changeTakesThePickedEntry();
    void removeTakesThePickedEntry_data();
    void removeTakesThePickedEntry();
    void importAddsToTheFileAsItIsNow_data();
    void importAddsToTheFileAsItIsNow();
    void aSaveWaitsUnderABusyCursor();

private:
    QAction* menuCommand(QMenu* menu, const QString& text) const;
    // The file as another program saves it while the dialog is open, before the answer; the
    // window's watch reads it again behind the dialog, as it does under a real one.
    void savedElsewhereWhileAsked(const QByteArray& bytes);
    // Rows: another program's save of kThreeOwn, changed before, at or after "bb:) ## beta".
    static void otherSaves();
};

void OwnEntriesTest::cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    closeWindow();
}

QAction* OwnEntriesTest::menuCommand(QMenu* menu, const QString& text) const {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

void OwnEntriesTest::ownEntriesComeFirstAndAreMarked() {
    openWithOwn(kShipped, "# moje\n:-)##mój uśmiech\nXD##śmiech\n");
    QCOMPARE(rows(), (QStringList{":-)", "XD", ":-)", ":-(", ";-)"}));
    const QAbstractItemModel* model = list()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const bool own = row < 2;
        QCOMPARE(index.data(Qt::FontRole).value<QFont>().bold(), own);
        QCOMPARE(index.data(Qt::AccessibleDescriptionRole).toString().startsWith("własna"), own);
    }
    QCOMPARE(model->index(1, 0).data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("własna, śmiech"));
    QCOMPARE(model->index(2, 0).data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("uśmiech"));
    // Each row shows its own meaning, the own one above the program's.
    clickRow(0);
    QCOMPARE(meaning()->text(), QStringLiteral("mój uśmiech"));
    clickRow(2);
    QCOMPARE(meaning()->text(), QStringLiteral("uśmiech"));
    // "Wyjaśnij tekst ze schowka" takes the own meaning.
    QGuiApplication::clipboard()->setText(QStringLiteral("hej :-)"));
    choose(QStringLiteral("Wyjaśnij tekst ze schowka"));
    checkListed({":-)"}, QStringLiteral("mój uśmiech"));
    QVERIFY(toolkit_.messages.isEmpty());
}

void OwnEntriesTest::insertAddsSelectsShowsAndSaves() {
    openWithOwn(kShipped, "# moje grymki\r\nXD##śmiech\r\n");
    clickRow(3);
    toolkit_.ownEntryAnswers = {
        OwnEntryTexts{QStringLiteral("  (╯°□°)╯  "), QStringLiteral(" rzut stołem ## ze złości ")}};
    QTest::keyClick(list(), Qt::Key_Insert);
    QCOMPARE(toolkit_.ownEntryCalls.size(), 1);
    QCOMPARE(toolkit_.ownEntryCalls[0].title, QStringLiteral("Dodaj grymkę"));
    QCOMPARE(toolkit_.ownEntryCalls[0].shown, OwnEntryTexts{});
    // Spaces around both parts dropped; the entry comes after the own ones, before the program's.
    QCOMPARE(rows(), (QStringList{"XD", "(╯°□°)╯", ":-)", ":-(", ";-)"}));
    QCOMPARE(list()->currentIndex().row(), 1);
    QVERIFY(list()->selectionModel()->isSelected(list()->currentIndex()));
    QCOMPARE(meaning()->text(), QStringLiteral("rzut stołem ## ze złości"));
    QCOMPARE(QApplication::focusWidget(), list());
    // Saved, with what the user wrote before kept as it was.
    const QByteArray saved = ownFileBytes();
    QVERIFY2(saved.startsWith("# moje grymki\r\nXD##śmiech\r\n"), saved.constData());
    QVERIFY2(saved.contains("(╯°□°)╯ ## rzut stołem ## ze złości"), saved.constData());
    QVERIFY(toolkit_.messages.isEmpty());

    // Anuluj saves nothing.
    QTest::keyClick(list(), Qt::Key_Insert);
    QCOMPARE(toolkit_.ownEntryCalls.size(), 2);
    QCOMPARE(ownFileBytes(), saved);
    QCOMPARE(rows().size(), 5);
    QCOMPARE(meaning()->text(), QStringLiteral("rzut stołem ## ze złości"));
}

void OwnEntriesTest::f2Changes_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shownEmoticon");
    QTest::addColumn<QString>("shownMeaning");
    QTest::addColumn<QStringList>("expectedRows");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QByteArray>("expectedFile");
    QTest::newRow("own entry: its line changes in place")
        << 1 << "XD"
        << "śmiech" << QStringList{":)", "XD", ":-)", ":-(", ";-)"} << 1
        << QByteArray("# moje\n:)##radość\nXD ## śmiech do łez\n# koniec\n");
    QTest::newRow("program entry: an own one in its place, the program's stays")
        << 3 << ":-("
        << "smutek" << QStringList{":)", "XD", ":-(", ":-)", ":-(", ";-)"} << 2
        << QByteArray("# moje\n:)##radość\nXD##śmiech\n# koniec\n:-( ## śmiech do łez\n");
}

void OwnEntriesTest::f2Changes() {
    QFETCH(int, row);
    QFETCH(QString, shownEmoticon);
    QFETCH(QString, shownMeaning);
    QFETCH(QStringList, expectedRows);
    QFETCH(int, expectedRow);
    QFETCH(QByteArray, expectedFile);
    openWithOwn(kShipped, "# moje\n:)##radość\nXD##śmiech\n# koniec\n");
    clickRow(row);
    toolkit_.ownEntryAnswers = {OwnEntryTexts{shownEmoticon, QStringLiteral("śmiech do łez")}};
    QTest::keyClick(list(), Qt::Key_F2);
    QCOMPARE(toolkit_.ownEntryCalls.size(), 1);
    QCOMPARE(toolkit_.ownEntryCalls[0].title, QStringLiteral("Zmień grymkę"));
    QCOMPARE(toolkit_.ownEntryCalls[0].shown, (OwnEntryTexts{shownEmoticon, shownMeaning}));
    QCOMPARE(rows(), expectedRows);
    QCOMPARE(list()->currentIndex().row(), expectedRow);
    QCOMPARE(meaning()->text(), QStringLiteral("śmiech do łez"));
    QCOMPARE(ownFileBytes(), expectedFile);
}

void OwnEntriesTest::deleteAsksFirst_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("expectedRows");
    QTest::addColumn<QString>("expectedMeaning");
    QTest::addColumn<QByteArray>("expectedFile");
    QTest::newRow("Tak removes it, the next row takes its place")
        << true << QStringList{":)", "B)", ":-)", ":-(", ";-)"} << "okulary"
        << QByteArray("# moje\n:)##radość\nB)##okulary\n");
    QTest::newRow("Nie keeps it") << false << QStringList{":)", "XD", "B)", ":-)", ":-(", ";-)"}
                                  << "śmiech"
                                  << QByteArray("# moje\n:)##radość\nXD##śmiech\nB)##okulary\n");
}

void OwnEntriesTest::deleteAsksFirst() {
    QFETCH(bool, answer);
    QFETCH(QStringList, expectedRows);
    QFETCH(QString, expectedMeaning);
    QFETCH(QByteArray, expectedFile);
    openWithOwn(kShipped, "# moje\n:)##radość\nXD##śmiech\nB)##okulary\n");
    clickRow(1);
    toolkit_.questionAnswers = {answer};
    QTest::keyClick(list(), Qt::Key_Delete);
    QCOMPARE(toolkit_.questions, QStringList{QStringLiteral("Usunąć własną grymkę „XD”?")});
    QCOMPARE(rows(), expectedRows);
    QCOMPARE(list()->currentIndex().row(), 1);
    QCOMPARE(meaning()->text(), expectedMeaning);
    QCOMPARE(ownFileBytes(), expectedFile);
    QCOMPARE(QApplication::focusWidget(), list());
}

void OwnEntriesTest::commandsFollowTheSelectedRow() {
    openWithOwn(kShipped, "XD##śmiech\n");
    // No row selected: something to add or import, nothing to change or remove.
    QMenu* menu = rightClick(-1);
    QVERIFY(menu != nullptr);
    QStringList commands;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            commands << action->text() + (action->isEnabled() ? "" : " (wyłączone)");
        }
    }
    QCOMPARE(commands,
             (QStringList{"Kopiuj grymkę (wyłączone)", "Kopiuj objaśnienie (wyłączone)",
                          "Wyjaśnij tekst ze schowka", "Szukaj w objaśnieniach...",
                          "Skrót klawiszowy...", "Dodaj grymkę...", "Zmień grymkę... (wyłączone)",
                          "Usuń grymkę (wyłączone)", "Importuj grymy.dat..."}));
    QCOMPARE(menuCommand(menu, "Dodaj grymkę...")->shortcut(), QKeySequence(Qt::Key_Insert));
    QCOMPARE(menuCommand(menu, "Zmień grymkę...")->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(menuCommand(menu, "Usuń grymkę")->shortcut(), QKeySequence(Qt::Key_Delete));
    menu->close();

    // A program row can be changed (into an own entry) but not removed.
    menu = rightClick(2);
    QVERIFY(menu != nullptr);
    QVERIFY(menuCommand(menu, "Zmień grymkę...")->isEnabled());
    QVERIFY(!menuCommand(menu, "Usuń grymkę")->isEnabled());
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
    QTest::keyClick(list(), Qt::Key_Delete);  // no question, nothing removed
    QVERIFY(toolkit_.questions.isEmpty());
    QCOMPARE(rows().size(), 4);

    // An own row can be removed.
    menu = rightClick(0);
    QVERIFY(menu != nullptr);
    QVERIFY(menuCommand(menu, "Usuń grymkę")->isEnabled());
    menu->close();
}

void OwnEntriesTest::commandsActOnARowSelectedWithoutTheCursor_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("emoticon");
    QTest::addColumn<QString>("shownMeaning");
    QTest::newRow("own entry") << 0 << "XD"
                               << "śmiech";
    QTest::newRow("program entry") << 2 << ":-("
                                   << "smutek";
}

// A screen reader selects a row through the selection alone; the list's cursor stays where it
// was. The meaning, the copy and the own-entry commands all take that row.
void OwnEntriesTest::commandsActOnARowSelectedWithoutTheCursor() {
    QFETCH(int, row);
    QFETCH(QString, emoticon);
    QFETCH(QString, shownMeaning);
    openWithOwn(kShipped, "XD##śmiech\n");
    list()->setFocus();
    // The cursor on the last row, which is not selected.
    const QModelIndex cursor = list()->model()->index(3, 0);
    list()->selectionModel()->setCurrentIndex(cursor, QItemSelectionModel::NoUpdate);
    list()->selectionModel()->select(list()->model()->index(row, 0),
                                     QItemSelectionModel::ClearAndSelect);
    QCOMPARE(list()->currentIndex(), cursor);
    QCOMPARE(meaning()->text(), shownMeaning);

    QGuiApplication::clipboard()->setText(QStringLiteral("(stary schowek)"));
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), emoticon);

    toolkit_.questionAnswers = {false};
    QTest::keyClick(list(), Qt::Key_Delete);
    const QStringList expectedQuestions =
        row == 0 ? QStringList{QStringLiteral("Usunąć własną grymkę „XD”?")} : QStringList{};
    QCOMPARE(toolkit_.questions, expectedQuestions);

    toolkit_.ownEntryAnswers = {OwnEntryTexts{emoticon, QStringLiteral("zmienione")}};
    QTest::keyClick(list(), Qt::Key_F2);
    QCOMPARE(toolkit_.ownEntryCalls.size(), 1);
    QCOMPARE(toolkit_.ownEntryCalls[0].shown, (OwnEntryTexts{emoticon, shownMeaning}));
    const QByteArray saved = ownFileBytes();
    QVERIFY2(saved.contains(emoticon.toUtf8() + " ## zmienione\n"), saved.constData());
    QCOMPARE(meaning()->text(), QStringLiteral("zmienione"));
}

void OwnEntriesTest::badInputIsRefused_data() {
    QTest::addColumn<QString>("emoticon");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("message");
    QTest::newRow("no emoticon") << "   "
                                 << "nic"
                                 << "Podaj grymkę: nie może być pusta.";
    QTest::newRow("## in the emoticon")
        << ":-##)"
        << "nos"
        << "Grymka nie może zawierać „##”: tak w pliku zaczyna się objaśnienie.";
    QTest::newRow("a line break in the meaning") << ":-|"
                                                 << "jeden\ndwa"
                                                 << "Objaśnienie nie może zawierać końca wiersza.";
}

// The message, then the dialog again with what was entered, so the user can mend it; Anuluj
// leaves everything as it was.
void OwnEntriesTest::badInputIsRefused() {
    QFETCH(QString, emoticon);
    QFETCH(QString, meaning);
    QFETCH(QString, message);
    openWithOwn(kShipped, "XD##śmiech\n");
    clickRow(0);
    toolkit_.ownEntryAnswers = {OwnEntryTexts{emoticon, meaning}, std::nullopt};
    QTest::keyClick(list(), Qt::Key_Insert);
    QCOMPARE(toolkit_.messages, QStringList{message});
    QCOMPARE(toolkit_.ownEntryCalls.size(), 2);
    QCOMPARE(toolkit_.ownEntryCalls[1].title, QStringLiteral("Dodaj grymkę"));
    QCOMPARE(toolkit_.ownEntryCalls[1].shown, (OwnEntryTexts{emoticon, meaning}));
    QCOMPARE(ownFileBytes(), QByteArray("XD##śmiech\n"));
    QCOMPARE(rows(), (QStringList{"XD", ":-)", ":-(", ";-)"}));
    QCOMPARE(this->meaning()->text(), QStringLiteral("śmiech"));
}

void OwnEntriesTest::failedSaveSaysWhereAndWhy() {
    // The own file's folder cannot be made: a plain file stands where it would be. (A folder
    // without write permission would not do: the tests may run as root.)
    ownFileName_ = QStringLiteral("zajęte/grymka/grymy.dat");
    writeFile(folder().filePath(QStringLiteral("zajęte")), "to nie folder\n");
    open(kShipped);
    clickRow(1);
    toolkit_.ownEntryAnswers = {OwnEntryTexts{QStringLiteral("XD"), QStringLiteral("śmiech")}};
    QTest::keyClick(list(), Qt::Key_Insert);
    QCOMPARE(toolkit_.messages.size(), 1);
    const QString message = toolkit_.messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("Nie można zapisać pliku „")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(ownFilePath())), qPrintable(message));
    // The list shows the file as it is: no entry that was not saved.
    QCOMPARE(rows(), (QStringList{":-)", ":-(", ";-)"}));
    QCOMPARE(meaning()->text(), QStringLiteral("smutek"));
    QVERIFY(QFileInfo(folder().filePath(QStringLiteral("zajęte"))).isFile());
}

void OwnEntriesTest::unreadableOwnFileIsReportedOnceAndNeverWritten() {
    // A folder where the own file should be.
    QVERIFY(QDir().mkpath(folder().filePath(ownFileName_)));
    open(kShipped);
    QTRY_COMPARE(toolkit_.messages.size(), 1);
    const QString message = toolkit_.messages.first();
    QVERIFY2(message.contains(QDir::toNativeSeparators(ownFilePath())), qPrintable(message));
    QCOMPARE(rows(), (QStringList{":-)", ":-(", ";-)"}));  // the program's own dictionary

    clickRow(0);
    QMenu* menu = rightClick(0);
    QVERIFY(menu != nullptr);
    for (const char* command :
         {"Dodaj grymkę...", "Zmień grymkę...", "Usuń grymkę", "Importuj grymy.dat..."}) {
        QVERIFY2(!menuCommand(menu, command)->isEnabled(), command);
    }
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
    QTest::keyClick(list(), Qt::Key_Insert);
    QTest::keyClick(list(), Qt::Key_F2);
    QVERIFY(toolkit_.ownEntryCalls.isEmpty());
    QVERIFY(QFileInfo(ownFilePath()).isDir());
    QTest::qWait(300);  // the file watch may read again; the message stays one
    QCOMPARE(toolkit_.messages.size(), 1);
}

void OwnEntriesTest::outsideChangesAreShown() {
    openWithOwn(kShipped, "XD##śmiech\n");
    clickRow(2);  // ":-(", a program entry
    saveAsAnotherProgram(ownFilePath(), "B)##okulary\nXD##śmiech\n:*##całus\n");
    QTRY_COMPARE(rows(), (QStringList{"B)", "XD", ":*", ":-)", ":-(", ";-)"}));
    // The selected entry stays selected where it went.
    QCOMPARE(list()->currentIndex().row(), 4);
    QVERIFY(list()->selectionModel()->isSelected(list()->currentIndex()));
    QCOMPARE(meaning()->text(), QStringLiteral("smutek"));

    // And again: the watch outlives the rename that replaced the file it watched.
    clickRow(1);
    saveAsAnotherProgram(ownFilePath(), "XD##śmiech\n");
    QTRY_COMPARE(rows(), (QStringList{"XD", ":-)", ":-(", ";-)"}));
    QCOMPARE(list()->currentIndex().row(), 0);
    QCOMPARE(meaning()->text(), QStringLiteral("śmiech"));
    QVERIFY(toolkit_.messages.isEmpty());
}

void OwnEntriesTest::ownFileMadeOutsideIsShown() {
    // Neither the own file nor its folder exist yet: grymka-cli --add makes both.
    open(kShipped);
    QVERIFY(!QFileInfo::exists(QFileInfo(ownFilePath()).absolutePath()));
    QVERIFY(QDir().mkpath(QFileInfo(ownFilePath()).absolutePath()));
    saveAsAnotherProgram(ownFilePath(), "XD##śmiech\n");
    QTRY_COMPARE(rows(), (QStringList{"XD", ":-)", ":-(", ";-)"}));
}

void OwnEntriesTest::importCountsAddedAndKnown() {
    openWithOwn(kShipped, "XD##śmiech\n");
    // A hand-edited old grymy.dat in Windows-1250 with CR LF: one shipped entry, one own, two new.
    const QString old = folder().filePath(QStringLiteral("stary grymy.dat"));
    writeFile(old,
              QByteArray(":-)##u\x9Cmiech\r\nXD##\x9Cmiech\r\nB)##okulary\r\n:*##ca\xB3us\r\n"));
    toolkit_.fileAnswers = {old};
    choose(QStringLiteral("Importuj grymy.dat..."), 1);
    QCOMPARE(toolkit_.fileDialogTitles, QStringList{"Importuj grymy.dat"});
    QCOMPARE(toolkit_.messages, QStringList{"Dodane grymki: 2.\nJuż były w słowniku: 2."});
    QCOMPARE(rows(), (QStringList{"XD", "B)", ":*", ":-)", ":-(", ";-)"}));
    clickRow(2);
    QCOMPARE(meaning()->text(), QStringLiteral("całus"));

    // A file that cannot be read: its name and the problem, nothing imported.
    toolkit_.messages.clear();
    toolkit_.fileAnswers = {folder().filePath(QStringLiteral("nie ma.dat"))};
    const QByteArray before = ownFileBytes();
    choose(QStringLiteral("Importuj grymy.dat..."), 1);
    QCOMPARE(toolkit_.messages.size(), 1);
    QVERIFY2(toolkit_.messages.first().contains(QStringLiteral("nie ma.dat")),
             qPrintable(toolkit_.messages.first()));
    QCOMPARE(ownFileBytes(), before);

    // Cancelled: nothing at all.
    toolkit_.messages.clear();
    choose(QStringLiteral("Importuj grymy.dat..."), 1);
    QVERIFY(toolkit_.messages.isEmpty());
    QCOMPARE(ownFileBytes(), before);
}

void OwnEntriesTest::savedElsewhereWhileAsked(const QByteArray& bytes) {
    toolkit_.whileDialogOpen = [this, bytes] {
        const auto before = window_->dictionary();
        saveAsAnotherProgram(ownFilePath(), bytes);
        QVERIFY(QTest::qWaitFor([&] { return window_->dictionary() != before; }, 5000));
        QCOMPARE(rows().mid(0, emoticonsOf(bytes).size()), emoticonsOf(bytes));
    };
}

void OwnEntriesTest::otherSaves() {
    QTest::addColumn<int>("picked");
    QTest::addColumn<QByteArray>("savedElsewhere");
    QTest::newRow("a line removed before it") << 1 << QByteArray("bb:) ## beta\ncc:) ## gamma\n");
    QTest::newRow("a line added before it")
        << 1 << QByteArray("zz:) ## zeta\naa:) ## alfa\nbb:) ## beta\ncc:) ## gamma\n");
    QTest::newRow("the entry itself changed")
        << 1 << QByteArray("aa:) ## alfa\nbb:) ## BETA\ncc:) ## gamma\n");
    QTest::newRow("the entry itself removed") << 1 << QByteArray("aa:) ## alfa\ncc:) ## gamma\n");
    QTest::newRow("a line removed after it") << 1 << QByteArray("aa:) ## alfa\nbb:) ## beta\n");
    QTest::newRow("a line added after it")
        << 1 << QByteArray("aa:) ## alfa\nbb:) ## beta\nzz:) ## zeta\ncc:) ## gamma\n");
    // The last own row turns into a program row's place in the file as it is now.
    QTest::newRow("the last entry picked, a line removed before it")
        << 2 << QByteArray("bb:) ## beta\ncc:) ## gamma\n");
}

void OwnEntriesTest::changeTakesThePickedEntry_data() {
    otherSaves();
}

// The dialog asked about the picked entry; the answer goes to that entry in the file as it is
// now, or, when another program changed or removed it meanwhile, nowhere, and a message says so.
void OwnEntriesTest::changeTakesThePickedEntry() {
    QFETCH(int, picked);
    QFETCH(QByteArray, savedElsewhere);
    openWithOwn(kShipped, kThreeOwn);
    clickRow(picked);
    const QString emoticon = rows().at(picked);
    const QString oldMeaning = meaning()->text();
    const QByteArray oldLine = (emoticon + " ## " + oldMeaning + "\n").toUtf8();
    savedElsewhereWhileAsked(savedElsewhere);
    toolkit_.ownEntryAnswers = {OwnEntryTexts{emoticon, QStringLiteral("nowe znaczenie")}};
    QTest::keyClick(list(), Qt::Key_F2);
    QCOMPARE(toolkit_.ownEntryCalls.size(), 1);
    QCOMPARE(toolkit_.ownEntryCalls[0].shown, (OwnEntryTexts{emoticon, oldMeaning}));

    const bool stays = savedElsewhere.contains(oldLine);
    QByteArray expected = savedElsewhere;
    expected.replace(oldLine, (emoticon + " ## nowe znaczenie\n").toUtf8());
    QCOMPARE(ownFileBytes(), expected);
    QCOMPARE(toolkit_.messages,
             stays ? QStringList() : QStringList{goneMessage(emoticon, oldMeaning, ownFilePath())});
    QCOMPARE(rows(), emoticonsOf(expected) + QStringList({":-)", ":-(", ";-)"}));
    if (stays) {
        QCOMPARE(meaning()->text(), QStringLiteral("nowe znaczenie"));
    }
}

void OwnEntriesTest::removeTakesThePickedEntry_data() {
    otherSaves();
}

void OwnEntriesTest::removeTakesThePickedEntry() {
    QFETCH(int, picked);
    QFETCH(QByteArray, savedElsewhere);
    openWithOwn(kShipped, kThreeOwn);
    clickRow(picked);
    const QString emoticon = rows().at(picked);
    const QString oldMeaning = meaning()->text();
    const QByteArray oldLine = (emoticon + " ## " + oldMeaning + "\n").toUtf8();
    savedElsewhereWhileAsked(savedElsewhere);
    toolkit_.questionAnswers = {true};
    QTest::keyClick(list(), Qt::Key_Delete);
    QCOMPARE(toolkit_.questions,
             QStringList{QStringLiteral("Usunąć własną grymkę „%1”?").arg(emoticon)});

    const bool stays = savedElsewhere.contains(oldLine);
    QByteArray expected = savedElsewhere;
    expected.replace(oldLine, "");
    QCOMPARE(ownFileBytes(), expected);
    QCOMPARE(toolkit_.messages,
             stays ? QStringList() : QStringList{goneMessage(emoticon, oldMeaning, ownFilePath())});
    QCOMPARE(rows(), emoticonsOf(expected) + QStringList({":-)", ":-(", ";-)"}));
}

void OwnEntriesTest::importAddsToTheFileAsItIsNow_data() {
    otherSaves();
}

// The file dialog is open while another program saves: the import adds to the file as it is
// then, and counts against it.
void OwnEntriesTest::importAddsToTheFileAsItIsNow() {
    QFETCH(int, picked);
    QFETCH(QByteArray, savedElsewhere);
    openWithOwn(kShipped, kThreeOwn);
    clickRow(picked);
    const QString old = folder().filePath(QStringLiteral("stary grymy.dat"));
    writeFile(old, "dd:) ## delta\nbb:) ## beta\n:-)##uśmiech\n");
    toolkit_.fileAnswers = {old};
    savedElsewhereWhileAsked(savedElsewhere);
    choose(QStringLiteral("Importuj grymy.dat..."), picked);

    QByteArray expected = savedElsewhere + "dd:) ## delta\n";
    const bool betaThere = savedElsewhere.contains("bb:) ## beta\n");
    if (!betaThere) {
        expected += "bb:) ## beta\n";
    }
    QCOMPARE(ownFileBytes(), expected);
    QCOMPARE(toolkit_.messages, QStringList{QStringLiteral("Dodane grymki: %1.\nJuż były w "
                                                           "słowniku: %2.")
                                                .arg(betaThere ? 1 : 2)
                                                .arg(betaThere ? 2 : 1)});
    QCOMPARE(rows(), emoticonsOf(expected) + QStringList({":-)", ":-(", ";-)"}));
}

// Another program holds the save lock and does not let go: the window shows a busy cursor while
// the save waits, then says why it gave up; the list shows the file as it is.
void OwnEntriesTest::aSaveWaitsUnderABusyCursor() {
    openWithOwn(kShipped, "XD##śmiech\n");
    const std::filesystem::path own = QDir::toNativeSeparators(ownFilePath()).toStdU16String();
    auto lockFile = own;
    lockFile += ".lock";
    auto held = grymka::file_store::lock(lockFile, own, std::chrono::steady_clock::now());
    grymka::setSaveWaitLimit(std::chrono::milliseconds(200));
    toolkit_.ownEntryAnswers = {OwnEntryTexts{QStringLiteral("B)"), QStringLiteral("okulary")}};
    QTest::keyClick(list(), Qt::Key_Insert);
    grymka::setSaveWaitLimit(grymka::kSaveWaitLimit);
    QCOMPARE(toolkit_.shownInOrder,
             (QStringList{"busy", "idle",
                          QStringLiteral("Nie można zapisać pliku „%1”: inny program właśnie "
                                         "zapisuje ten plik.")
                              .arg(QDir::toNativeSeparators(ownFilePath()))}));
    QCOMPARE(ownFileBytes(), QByteArray("XD##śmiech\n"));
    QCOMPARE(rows(), (QStringList{"XD", ":-)", ":-(", ";-)"}));

    // Let go, the same save goes through, the cursor again busy only while it runs.
    held.reset();
    toolkit_.shownInOrder.clear();
    toolkit_.ownEntryAnswers = {OwnEntryTexts{QStringLiteral("B)"), QStringLiteral("okulary")}};
    QTest::keyClick(list(), Qt::Key_Insert);
    QCOMPARE(toolkit_.shownInOrder, (QStringList{"busy", "idle"}));
    QCOMPARE(ownFileBytes(), QByteArray("XD##śmiech\nB) ## okulary\n"));
}

QTEST_MAIN(OwnEntriesTest)
#include "tst_own_entries.moc"
