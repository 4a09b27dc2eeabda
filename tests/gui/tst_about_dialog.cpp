/*
 * Checks the About dialog in two ways: on its own, opened without blocking with its registry,
 * files and starter objects passed in, and opened modally by the "O programie" button of the main
 * window. FakeToolkit records the messages shown and the end-program calls, which the tests
 * compare. cleanup destroys both windows before rebuilding the objects they were given, so no
 * state carries over from one test function to the next. Because the modal dialog runs its own
 * event loop inside the button click, withDialogFromMainWindow acts from a zero-delay timer that
 * fires inside that loop and always closes the dialog.
 */
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "about_dialog/frmAbout.h"
#include "main_window/frmMain.h"
#include "tests/support/fake_toolkit.h"
#include "tests/support/sysinfo_fakes.h"

using grymka::gui::frmAbout;
using grymka::gui::frmMain;
namespace fakes = grymka::sysinfo::testing;

namespace {

// The registry key where the dialog looks for the "PATH" value naming its system information
// program.
const char* const kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// The program path stored under that key. The dialog then asks its starter to run it.
const std::string kTool = "/opt/system-tools/hardinfo";
// The message the toolkit must record when no program is registered or the registered one cannot
// be started.
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");
// The description spelt exactly as the dialog must show it, 270 characters long, as texts()
// checks.
const QString kDescription = QStringLiteral(
    "Program ten to mini baza danych zawierająca objaśnienia, co oznacza dana grymka. Internauci "
    "lubią korzystać z różnych grymek np. :-) grymka wyrażająca uśmiech, niestyety, czasami może "
    "się pojawic jakaś grymka, której nie znamy znaczenia a ten program nam ma w tym pomóc.");

// Looks a child up by object name. A missing one ends the whole run through qFatal, since every
// later check on it would be meaningless.
template <typename Widget>
Widget* child(QWidget& parent, const char* name) {
    auto* found = parent.findChild<Widget*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no child named %s", name);
    }
    return found;
}

}  // namespace

class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void windowSettings();
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void texts();
    void separatorIsEngraved();
    void keys_data();
    void keys();
    void sysInfoButton_data();
    void sysInfoButton();

    void everyOpeningIsANewCentredDialog();
    void closingGivesTheFocusToTheList_data();
    void closingGivesTheFocusToTheList();
    void mainWindowTakesNoInputWhileOpen();
    void fromTheMainWindowTheButtonUsesThePlatformRegistry();

private:
    frmAbout& openDialog();
    frmMain& openMainWindow();
    // Presses "O programie" and runs `whileOpen` on the open dialog; returns once it has closed.
    void withDialogFromMainWindow(const std::function<void(frmAbout&)>& whileOpen);

    // The dialog and main window keep references to these objects. The ones held by unique_ptr can
    // therefore be swapped for fresh ones in cleanup.
    FakeToolkit toolkit_;
    std::unique_ptr<fakes::FakeRegistry> registry_ = std::make_unique<fakes::FakeRegistry>();
    std::unique_ptr<fakes::FakeFiles> files_ = std::make_unique<fakes::FakeFiles>();
    std::unique_ptr<fakes::FakeStarter> starter_ = std::make_unique<fakes::FakeStarter>();
    std::unique_ptr<frmAbout> dialog_;
    std::unique_ptr<frmMain> main_;
};

// The windows go first because they still refer to the toolkit, registry, files and starter.
// Replacing those objects while a window lived would leave it pointing at destroyed ones.
void AboutDialogTest::cleanup() {
    dialog_.reset();
    main_.reset();
    toolkit_ = FakeToolkit();
    registry_ = std::make_unique<fakes::FakeRegistry>();
    files_ = std::make_unique<fakes::FakeFiles>();
    starter_ = std::make_unique<fakes::FakeStarter>();
}

// The dialog is shown without blocking, so the test carries on. Waiting until it is active makes
// focus checks, such as OK having the focus, reliable.
frmAbout& AboutDialogTest::openDialog() {
    dialog_ = std::make_unique<frmAbout>(toolkit_, *registry_, *files_, *starter_);
    dialog_->show();
    dialog_->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog_.get())) {
        qFatal("the About dialog never became active");
    }
    return *dialog_;
}

frmMain& AboutDialogTest::openMainWindow() {
    main_ = std::make_unique<frmMain>(toolkit_);
    main_->move(0, 0);  // well away from the middle of the screen
    main_->show();
    main_->activateWindow();
    if (!QTest::qWaitForWindowActive(main_.get())) {
        qFatal("the main window never became active");
    }
    return *main_;
}

// Clicking Command2 does not return until the modal dialog closes. The zero-delay timer therefore
// fires inside the dialog's own event loop, finds it as the active modal widget, and waits for it
// to be the active window before running whileOpen. If no frmAbout is modal when the timer fires,
// sawDialog stays false and the check after the click fails.
void AboutDialogTest::withDialogFromMainWindow(const std::function<void(frmAbout&)>& whileOpen) {
    bool sawDialog = false;
    QTimer::singleShot(0, this, [&] {
        auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        if (about != nullptr) {
            sawDialog = true;
            if (QTest::qWaitFor([about] { return QApplication::activeWindow() == about; })) {
                whileOpen(*about);
            }
        }
        // Whatever the checks found, no dialog may stay open and block the test.
        if (auto* still = qobject_cast<frmAbout*>(QApplication::activeModalWidget())) {
            // Rejecting ends the dialog's event loop, so the mouse click returns.
            still->reject();
        }
    });
    QTest::mouseClick(child<QPushButton>(*main_, "Command2"), Qt::LeftButton);
    QVERIFY2(sawDialog, "O programie opened no modal About dialog");
}

// Equal minimum and maximum sizes fix the dialog at 382 x 237.
void AboutDialogTest::windowSettings() {
    frmAbout& dialog = openDialog();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("O programie ..."));
    QCOMPARE(dialog.size(), QSize(382, 237));
    QCOMPARE(dialog.minimumSize(), QSize(382, 237));
    QCOMPARE(dialog.maximumSize(), QSize(382, 237));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    QVERIFY(!dialog.windowIcon().isNull());
}

// The rectangles are in the dialog's client coordinates.
void AboutDialogTest::controlsStandWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("picIcon") << "picIcon" << QRect(16, 16, 32, 32);
    QTest::newRow("lblTitle") << "lblTitle" << QRect(70, 16, 259, 32);
    QTest::newRow("lblVersion") << "lblVersion" << QRect(70, 52, 259, 15);
    QTest::newRow("lblDescription") << "lblDescription" << QRect(70, 75, 259, 78);
    QTest::newRow("cmdOK") << "cmdOK" << QRect(283, 175, 84, 23);
    QTest::newRow("cmdSysInfo") << "cmdSysInfo" << QRect(284, 205, 83, 23);
}

void AboutDialogTest::controlsStandWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    frmAbout& dialog = openDialog();
    const auto* control = dialog.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // Controls other than buttons must sit exactly at their rectangle.
    if (qobject_cast<const QPushButton*>(control) == nullptr) {
        QCOMPARE(control->geometry(), place);
        return;
    }
    // A button may be wider, for a wide desktop font, but keeps its right edge.
    QCOMPARE(control->geometry().right(), place.right());
    // For example, cmdOK's right edge is 283 + 84 - 1 = 366, so a 90-pixel-wide OK would start at
    // x 277 and still pass.
    QCOMPARE(control->geometry().top(), place.top());
    QCOMPARE(control->height(), place.height());
    QVERIFY(control->width() >= place.width());
}

void AboutDialogTest::texts() {
    frmAbout& dialog = openDialog();
    const auto* title = child<QLabel>(dialog, "lblTitle");
    QCOMPARE(title->text(), QStringLiteral("Grymka ++"));
    QVERIFY(title->font().bold());
    QCOMPARE(title->font().pointSizeF(), 13.5);
    QCOMPARE(title->font().families().value(0), QStringLiteral("MS Sans Serif"));
    QCOMPARE(child<QLabel>(dialog, "lblVersion")->text(), QStringLiteral("Wersja 1.0.0"));
    QCOMPARE(child<QPushButton>(dialog, "cmdOK")->text(), QStringLiteral("OK"));
    QCOMPARE(child<QPushButton>(dialog, "cmdSysInfo")->text(), QStringLiteral("&Info o systemie"));

    const auto* description = child<QLabel>(dialog, "lblDescription");
    QCOMPARE(description->text(), kDescription);
    // The length check catches a text that differs only in characters that look alike.
    QCOMPARE(description->text().size(), 270);

    // The freeware note sits under the separator, left of the buttons.
    const auto* disclaimer = child<QLabel>(dialog, "lblDisclaimer");
    QVERIFY(disclaimer->text().contains(QStringLiteral("freeware")));
    // The note must start below the separator drawn at rows 163 and 164 (see separatorIsEngraved),
    // to the left of OK, and end inside the dialog.
    QVERIFY(disclaimer->geometry().top() > 165);
    QVERIFY(disclaimer->geometry().right() < child<QPushButton>(dialog, "cmdOK")->x());
    QVERIFY(disclaimer->geometry().bottom() < dialog.height());

    for (const QLabel* paragraph : {description, disclaimer}) {
        // heightForWidth gives the height the word-wrapped text needs at the label's present
        // width. If it exceeds the label's height, the last lines are cut off.
        QVERIFY2(paragraph->heightForWidth(paragraph->width()) <= paragraph->height(),
                 qPrintable(paragraph->objectName() + QStringLiteral(" is clipped")));
        const QFontMetrics metrics(paragraph->font());
        // Every Polish letter must have a glyph in the label's own font.
        for (const QChar letter : QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ")) {
            QVERIFY2(metrics.inFont(letter), qPrintable(QStringLiteral("no glyph for ") + letter));
        }
    }
    // Captions are never clipped, whatever the desktop's font.
    for (const auto* button : dialog.findChildren<QPushButton*>()) {
        QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    }
    const QFontMetrics titleMetrics(title->font());
    // The title's font, set apart at 13.5 points, must also carry Polish letters.
    QVERIFY(titleMetrics.inFont(QChar(u'ł')));
}

// Line1: a grey line with a white one right under it, across the dialog between the
// description and the buttons.
void AboutDialogTest::separatorIsEngraved() {
    // The dialog is 382 wide, so x 190 is near its middle.
    frmAbout& dialog = openDialog();
    const QImage picture = dialog.grab().toImage();
    QCOMPARE(picture.pixelColor(190, 163), QColor(0x80, 0x80, 0x80));
    QCOMPARE(picture.pixelColor(190, 164), QColor(0xFF, 0xFF, 0xFF));
}

// "launches" is the number of programs the starter must have run; "closes" says whether the key
// must end the dialog.
void AboutDialogTest::keys_data() {
    QTest::addColumn<bool>("tabFirst");  // a Tab to "&Info o systemie" before the key
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("launches");

    const int none = Qt::NoModifier;
    // Enter and Space act on the button that has the focus. Esc always ends the dialog as OK does,
    // even when the focus is on "&Info o systemie".
    QTest::newRow("Enter at opening presses OK")
        << false << int(Qt::Key_Return) << none << true << 0;
    QTest::newRow("keypad Enter at opening presses OK")
        << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 0;
    QTest::newRow("Space at opening presses OK")
        << false << int(Qt::Key_Space) << none << true << 0;
    QTest::newRow("Esc at opening presses OK") << false << int(Qt::Key_Escape) << none << true << 0;
    QTest::newRow("Esc on Info o systemie presses OK")
        << true << int(Qt::Key_Escape) << none << true << 0;
    QTest::newRow("Enter on Info o systemie presses it")
        << true << int(Qt::Key_Return) << none << false << 1;
    QTest::newRow("keypad Enter on Info o systemie presses it")
        << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << 1;
    QTest::newRow("Space on Info o systemie presses it")
        << true << int(Qt::Key_Space) << none << false << 1;
    QTest::newRow("Alt+I at opening presses Info o systemie")
        << false << int(Qt::Key_I) << int(Qt::AltModifier) << false << 1;
}

void AboutDialogTest::keys() {
    QFETCH(bool, tabFirst);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    QFETCH(int, launches);
    // The registry value is a REG_SZ with its terminating NUL, and the program is marked
    // startable. A launch therefore succeeds and no message is expected.
    registry_->set(kMsinfoKey, "PATH", {grymka::sysinfo::kRegSz, kTool + '\0'});
    starter_->startable.insert(kTool);
    frmAbout& dialog = openDialog();
    auto* ok = child<QPushButton>(dialog, "cmdOK");
    auto* sysInfo = child<QPushButton>(dialog, "cmdSysInfo");
    // OK has the focus when the dialog opens, so with no Tab every key goes to it.
    QCOMPARE(QApplication::focusWidget(), ok);
    if (tabFirst) {
        QTest::keyClick(ok, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sysInfo);
    }

    // The key is sent to whichever button has the focus at that moment.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // Alt+I clicks with a short animation, so allow it a moment.
    QTRY_COMPARE(starter_->started.size(), std::size_t(launches));
    QCOMPARE(dialog.isVisible(), !closes);
    if (closes) {
        // Esc too must end with Accepted, not Rejected, as the row names say it presses OK.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    } else {
        // A launch happened, so the program launched must be the one from the registry.
        QCOMPARE(starter_->started.front(), kTool);
    }
    QVERIFY(toolkit_.messages.isEmpty());
}

// expectedStarts lists the attempted launches, so a program that cannot be started still appears
// once. One kUnavailable message is expected when nothing is registered or the start fails.
void AboutDialogTest::sysInfoButton_data() {
    QTest::addColumn<bool>("pathSet");
    QTest::addColumn<bool>("startSucceeds");
    QTest::addColumn<QStringList>("expectedStarts");
    QTest::addColumn<QStringList>("expectedMessages");

    const QStringList tool{QString::fromStdString(kTool)};
    QTest::newRow("tool found and started") << true << true << tool << QStringList();
    QTest::newRow("tool found but not startable")
        << true << false << tool << QStringList{kUnavailable};
    QTest::newRow("no tool registered")
        << false << true << QStringList() << QStringList{kUnavailable};
}

void AboutDialogTest::sysInfoButton() {
    QFETCH(bool, pathSet);
    QFETCH(bool, startSucceeds);
    QFETCH(QStringList, expectedStarts);
    QFETCH(QStringList, expectedMessages);
    if (pathSet) {
        registry_->set(kMsinfoKey, "PATH", {grymka::sysinfo::kRegSz, kTool + '\0'});
    }
    if (startSucceeds) {
        starter_->startable.insert(kTool);
    }
    frmAbout& dialog = openDialog();

    QTest::mouseClick(child<QPushButton>(dialog, "cmdSysInfo"), Qt::LeftButton);

    QStringList attempts;
    // The attempts list, not started, is compared here, because the "not startable" row still
    // expects one try.
    for (const std::string& path : starter_->attempts) {
        attempts.append(QString::fromStdString(path));
    }
    QCOMPARE(attempts, expectedStarts);
    QCOMPARE(toolkit_.messages, expectedMessages);
    // The button never closes the dialog, whether or not the program ran.
    QVERIFY(dialog.isVisible());
    QCOMPARE(registry_->openCount(), 0u);
}

void AboutDialogTest::everyOpeningIsANewCentredDialog() {
    frmMain& window = openMainWindow();
    const QRect screen = window.screen()->availableGeometry();
    // QPointer becomes null once its dialog is deleted. At the end, this shows each closed dialog
    // was destroyed and the second opening made a new one.
    QList<QPointer<frmAbout>> seen;
    for (int opening = 1; opening <= 2; ++opening) {
        withDialogFromMainWindow([&](frmAbout& about) {
            seen.append(&about);
            QVERIFY(about.isModal());
            QCOMPARE(about.windowModality(), Qt::ApplicationModal);
            // No task bar button of its own: it belongs to the main window.
            QCOMPARE(about.windowHandle()->transientParent(), window.windowHandle());
            QCOMPARE(child<QLabel>(about, "lblVersion")->text(), QStringLiteral("Wersja 1.0.0"));
            // The frame centred, not the client area.
            QVERIFY(about.frameGeometry().size() != about.size());
            QVERIFY((about.frameGeometry().center() - screen.center()).manhattanLength() <= 1);
            QCOMPARE(QApplication::focusWidget(), child<QPushButton>(about, "cmdOK"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // The main window is moved between openings. The next dialog must still be centred on the
        // screen, not placed relative to the main window.
        window.move(300, 200);  // the next opening is centred all the same
    }
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen[0].isNull() && seen[1].isNull(), "a closed dialog was kept");
}

void AboutDialogTest::closingGivesTheFocusToTheList_data() {
    // How the dialog is closed: 0 clicks OK, 1 presses Esc, 2 calls close() as the title bar's
    // close box would.
    QTest::addColumn<int>("how");
    QTest::newRow("OK clicked") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("title bar close box") << 2;
}

void AboutDialogTest::closingGivesTheFocusToTheList() {
    QFETCH(int, how);
    frmMain& window = openMainWindow();
    auto* command2 = child<QPushButton>(window, "Command2");
    // Command2 has the focus before the dialog opens, so focus on List1 afterwards shows the
    // dialog moved it there, not back to the button.
    command2->setFocus();
    withDialogFromMainWindow([&](frmAbout& about) {
        switch (how) {
            case 0:
                QTest::mouseClick(child<QPushButton>(about, "cmdOK"), Qt::LeftButton);
                break;
            case 1:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            default:
                about.close();
                break;
        }
        QVERIFY(!about.isVisible());
    });
    auto* list = child<QListView>(window, "List1");
    // focusWidget() is the main window's own focus widget, which is already set even before the
    // window is active again.
    QCOMPARE(window.focusWidget(), list);
    // The desktop gives the main window back its activation; offscreen, the test does.
    window.activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), list);
}

void AboutDialogTest::mainWindowTakesNoInputWhileOpen() {
    frmMain& window = openMainWindow();
    auto* koniec = child<QPushButton>(window, "Command3");
    // Through the window system, which is where a modal dialog blocks the other windows.
    const auto clickKoniec = [&] {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          koniec->mapTo(&window, koniec->rect().center()));
    };
    withDialogFromMainWindow([&](frmAbout& about) {
        clickKoniec();
        // A key sent to the main window must be blocked as well.
        QTest::keyClick(window.windowHandle(), Qt::Key_Space);
        QCOMPARE(toolkit_.endProgramCalls, 0);
        QCOMPARE(QApplication::activeModalWidget(), &about);
        QVERIFY(about.isVisible());
    });
    // The same click, once the dialog has gone, does reach the main window.
    clickKoniec();
    // After the dialog closes, the same click ends the program once.
    QCOMPARE(toolkit_.endProgramCalls, 1);
}

void AboutDialogTest::fromTheMainWindowTheButtonUsesThePlatformRegistry() {
    // The platform's registry here is the stand-in that offers a system information program
    // found on the PATH.
#ifdef Q_OS_WIN
    QSKIP("the real registry is checked under Wine");
#endif
    // The script creates a file named after itself plus ".ran". The ":" built-in needs no PATH,
    // and the owner-execute permission lets the starter run it.
    QTemporaryDir bin;
    const QString program = bin.filePath(QStringLiteral("hardinfo"));
    const QString ranMarker = program + QStringLiteral(".ran");
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n: >\"$0.ran\"\n");  // no PATH needed
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // PATH holds only the temporary folder, so the system information program is found there.
    qputenv("PATH", bin.path().toLocal8Bit());

    openMainWindow();
    withDialogFromMainWindow([&](frmAbout& about) {
        QTest::mouseClick(child<QPushButton>(about, "cmdSysInfo"), Qt::LeftButton);
        QVERIFY(about.isVisible());
    });
    // PATH is restored once the dialog has closed. The program runs as a separate process, so QTRY
    // waits for its marker file to appear.
    qputenv("PATH", oldPath);
    // The platform's starter ran the tool the stand-in registry named.
    QTRY_VERIFY(QFile::exists(ranMarker));
    QVERIFY(toolkit_.messages.isEmpty());
}

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(AboutDialogTest)
#include "tst_about_dialog.moc"
