#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSaveFile>
#include <QTest>
#include <QTimer>
#include <functional>

#include "gui_common/qt_toolkit.h"
#include "main_window/own_entry_dialog.h"
#include "tests/support/main_window_fixture.h"

using grymka::gui::OwnEntryDialog;

namespace {

using DialogStep = std::function<void(QDialog&)>;

// Answers the modal dialogs the window opens, one step for each opening, once the dialog is the
// active window. A dialog that opens with no step left, or that its step leaves open, is closed
// so that the test cannot hang, and counts as a failure.
class DialogScript final : public QObject {
public:
    explicit DialogScript(QList<DialogStep> steps) : steps_(std::move(steps)) {
        qApp->installEventFilter(this);
    }
    ~DialogScript() override { qApp->removeEventFilter(this); }

    int openings() const { return openings_; }
    // Every step ran, and no dialog opened without one or stayed open after it.
    bool done() const { return steps_.isEmpty() && !unexpected_ && !stuck_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show) {
            const int opening = ++openings_;
            // Once the dialog's own event loop runs.
            QTimer::singleShot(
                0, this, [this, open = QPointer<QDialog>(dialog), opening] { run(open, opening); });
        }
        return false;
    }

private:
    void run(const QPointer<QDialog>& dialog, int opening) {
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        if (steps_.isEmpty()) {
            unexpected_ = true;
            dialog->reject();
            return;
        }
        const DialogStep step = steps_.takeFirst();
        dialog->activateWindow();
        if (QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == dialog; })) {
            step(*dialog);
        }
        QTimer::singleShot(3000, this, [this, dialog, opening] {
            if (dialog && dialog->isVisible() && openings_ == opening) {
                stuck_ = true;
                dialog->reject();
            }
        });
    }

    QList<DialogStep> steps_;
    int openings_ = 0;
    bool unexpected_ = false;
    bool stuck_ = false;
};

QLineEdit* field(QDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

// Types `text` into the focused widget, one key a character; QTest::keyClicks takes Latin-1 only.
void type(const QString& text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype length = text.at(at).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                            text.mid(at, length), Qt::NoModifier);
        at += length - 1;
    }
}

// Replaces a field's text as a user does: its label's Alt key, Ctrl+A, then the keys.
void typeInto(Qt::Key labelKey, const QString& text) {
    QTest::keyClick(QApplication::focusWidget(), labelKey, Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    type(text);
}

// The entry dialog filled in by keys and confirmed with Enter.
DialogStep enter(const QString& emoticon, const QString& meaning) {
    return [emoticon, meaning](QDialog&) {
        typeInto(Qt::Key_G, emoticon);
        typeInto(Qt::Key_O, meaning);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
}

// The window's own file watch is what is tested: the changes come as another program makes them.
void saveAsAnotherProgram(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);  // a new file renamed over the old one, as editors and the CLI save
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

const QByteArray kShipped = ":-)##uśmiech\n:-(##smutek\n;-)##mrugnięcie\n";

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

private:
    QAction* menuCommand(QMenu* menu, const QString& text) const;
    // Presses `key` in the list while `script` answers the dialogs it opens.
    void pressInList(Qt::Key key, DialogScript& script);

    grymka::gui::QtToolkit desktop_;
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

void OwnEntriesTest::pressInList(Qt::Key key, DialogScript& script) {
    // The offscreen platform leaves no window active when a dialog closes; a desktop gives the
    // activation back to the main window.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    list()->setFocus();
    QTest::keyClick(list(), key);
    QVERIFY2(script.done(),
             qPrintable(QStringLiteral("dialogs opened: %1").arg(script.openings())));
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
    DialogScript script({[](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dodaj grymkę"));
        QVERIFY(qobject_cast<OwnEntryDialog*>(&dialog) != nullptr);
        QCOMPARE(field(dialog, "emoticonField")->text(), QString());
        QCOMPARE(field(dialog, "meaningField")->text(), QString());
        QStringList buttons;
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            buttons << button->text();
        }
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Anuluj", "OK"}));
        enter(QStringLiteral("  (╯°□°)╯  "), QStringLiteral(" rzut stołem ## ze złości "))(dialog);
    }});
    pressInList(Qt::Key_Insert, script);
    // Spaces around both parts dropped; the entry comes after the own ones, before the program's.
    QCOMPARE(rows(), (QStringList{"XD", "(╯°□°)╯", ":-)", ":-(", ";-)"}));
    QCOMPARE(list()->currentIndex().row(), 1);
    QVERIFY(list()->selectionModel()->isSelected(list()->currentIndex()));
    QCOMPARE(meaning()->text(), QStringLiteral("rzut stołem ## ze złości"));
    QCOMPARE(window_->focusWidget(), list());  // the window's focus, whenever it is active again
    // Saved, with what the user wrote before kept as it was.
    const QByteArray saved = ownFileBytes();
    QVERIFY2(saved.startsWith("# moje grymki\r\nXD##śmiech\r\n"), saved.constData());
    QVERIFY2(saved.contains("(╯°□°)╯ ## rzut stołem ## ze złości"), saved.constData());
    QVERIFY(toolkit_.messages.isEmpty());

    // Anuluj saves nothing.
    DialogScript cancel({[](QDialog& dialog) {
        typeInto(Qt::Key_G, QStringLiteral("nic"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }});
    pressInList(Qt::Key_Insert, cancel);
    QCOMPARE(ownFileBytes(), saved);
    QCOMPARE(rows().size(), 5);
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
    DialogScript script({[&](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zmień grymkę"));
        QCOMPARE(field(dialog, "emoticonField")->text(), shownEmoticon);
        QCOMPARE(field(dialog, "meaningField")->text(), shownMeaning);
        // The meaning is what one changes: the dialog opens there.
        QCOMPARE(QApplication::focusWidget(), field(dialog, "meaningField"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("śmiech do łez"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }});
    pressInList(Qt::Key_F2, script);
    QCOMPARE(rows(), expectedRows);
    QCOMPARE(list()->currentIndex().row(), expectedRow);
    QCOMPARE(meaning()->text(), QStringLiteral("śmiech do łez"));
    QCOMPARE(ownFileBytes(), expectedFile);
}

void OwnEntriesTest::deleteAsksFirst_data() {
    QTest::addColumn<int>("answerKey");
    QTest::addColumn<QStringList>("expectedRows");
    QTest::addColumn<QString>("expectedMeaning");
    QTest::addColumn<QByteArray>("expectedFile");
    QTest::newRow("Tak removes it, the next row takes its place")
        << int(Qt::Key_T) << QStringList{":)", "B)", ":-)", ":-(", ";-)"} << "okulary"
        << QByteArray("# moje\n:)##radość\nB)##okulary\n");
    QTest::newRow("Nie keeps it") << int(Qt::Key_N)
                                  << QStringList{":)", "XD", "B)", ":-)", ":-(", ";-)"} << "śmiech"
                                  << QByteArray("# moje\n:)##radość\nXD##śmiech\nB)##okulary\n");
}

void OwnEntriesTest::deleteAsksFirst() {
    QFETCH(int, answerKey);
    QFETCH(QStringList, expectedRows);
    QFETCH(QString, expectedMeaning);
    QFETCH(QByteArray, expectedFile);
    openWithOwn(kShipped, "# moje\n:)##radość\nXD##śmiech\nB)##okulary\n");
    toolkit_.realDialogs = &desktop_;
    clickRow(1);
    QString question;
    DialogScript script({[&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        QVERIFY(box != nullptr);
        question = box->text();
        QTest::keyClick(box, Qt::Key(answerKey));
    }});
    pressInList(Qt::Key_Delete, script);
    QCOMPARE(question, QStringLiteral("Usunąć własną grymkę „XD”?"));
    QCOMPARE(rows(), expectedRows);
    QCOMPARE(list()->currentIndex().row(), 1);
    QCOMPARE(meaning()->text(), expectedMeaning);
    QCOMPARE(ownFileBytes(), expectedFile);
    QCOMPARE(window_->focusWidget(), list());  // the window's focus, whenever it is active again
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
    QCOMPARE(commands, (QStringList{"Kopiuj grymkę (wyłączone)", "Kopiuj objaśnienie (wyłączone)",
                                    "Wyjaśnij tekst ze schowka", "Szukaj w objaśnieniach...",
                                    "Dodaj grymkę...", "Zmień grymkę... (wyłączone)",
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
    DialogScript none({});
    pressInList(Qt::Key_Delete, none);  // no question, nothing removed
    QCOMPARE(none.openings(), 0);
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
}

void OwnEntriesTest::badInputIsRefused_data() {
    QTest::addColumn<QString>("emoticon");
    QTest::addColumn<QString>("pastedMeaning");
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

// The message, then the dialog again with what was typed, so the user can mend it; Anuluj
// leaves everything as it was.
void OwnEntriesTest::badInputIsRefused() {
    QFETCH(QString, emoticon);
    QFETCH(QString, pastedMeaning);
    QFETCH(QString, message);
    openWithOwn(kShipped, "XD##śmiech\n");
    clickRow(0);
    QString shownAgain;
    DialogScript script(
        {[&](QDialog&) {
             typeInto(Qt::Key_G, emoticon);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
             QGuiApplication::clipboard()->setText(pastedMeaning);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         [&](QDialog& dialog) {
             shownAgain = field(dialog, "emoticonField")->text();
             QTest::keyClick(&dialog, Qt::Key_Escape);
         }});
    pressInList(Qt::Key_Insert, script);
    QCOMPARE(toolkit_.messages, QStringList{message});
    QCOMPARE(shownAgain, emoticon);
    QCOMPARE(ownFileBytes(), QByteArray("XD##śmiech\n"));
    QCOMPARE(rows(), (QStringList{"XD", ":-)", ":-(", ";-)"}));
    QCOMPARE(meaning()->text(), QStringLiteral("śmiech"));
}

void OwnEntriesTest::failedSaveSaysWhereAndWhy() {
    // The own file's folder cannot be made: a plain file stands where it would be. (A folder
    // without write permission would not do: the tests may run as root.)
    ownFileName_ = QStringLiteral("zajęte/grymka/grymy.dat");
    writeFile(folder().filePath(QStringLiteral("zajęte")), "to nie folder\n");
    open(kShipped);
    clickRow(1);
    DialogScript script({enter(QStringLiteral("XD"), QStringLiteral("śmiech"))});
    pressInList(Qt::Key_Insert, script);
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
    DialogScript none({});
    pressInList(Qt::Key_Insert, none);
    pressInList(Qt::Key_F2, none);
    QCOMPARE(none.openings(), 0);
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

QTEST_MAIN(OwnEntriesTest)
#include "tst_own_entries.moc"
