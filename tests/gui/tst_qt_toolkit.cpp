/*
 * Tests the toolkit's real modal dialogs by queuing a zero-delay timer before each blocking call,
 * so the queued lambda runs inside the dialog's own event loop. That lambda reads the dialog's
 * title, text, buttons and fields, then answers it with keys or clicks; the checks run only after
 * the call returns. The same executable also serves as a probe: given the throw mode and a kind,
 * main runs throwFromAHandler instead of the tests. untrappedErrorInAHandler starts that probe as
 * a child process on the offscreen platform and compares its standard output, standard error and
 * exit code.
 */
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/files/load_error.h"
#include "gui_common/grymka_application.h"
#include "gui_common/qt_toolkit.h"

using grymka::gui::GrymkaApplication;
using grymka::gui::OwnEntryTexts;
using grymka::gui::QtToolkit;
using grymka::gui::Toolkit;

// These declarations let addColumn and QFETCH carry OwnEntryTexts and its optional through the
// data rows.
Q_DECLARE_METATYPE(OwnEntryTexts)
Q_DECLARE_METATYPE(std::optional<OwnEntryTexts>)

namespace {

// Types `text` into the focused widget, one key a character; QTest::keyClicks takes Latin-1 only.
void type(const QString& text) {
    // A character outside the basic plane is two UTF-16 units; both are sent in one key event so
    // the pair is never split.
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype length = text.at(at).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                            text.mid(at, length), Qt::NoModifier);
        // Together with the loop's own ++at this steps past the low surrogate: for a pair, at
        // moves by 2, otherwise by 1.
        at += length - 1;
    }
}

// Replaces a field's text as a user does: its label's Alt key, Ctrl+A, then the keys.
void typeInto(Qt::Key labelKey, const QString& text) {
    // The Alt key moves focus into the field, so the next two keys reach that field and not the
    // one focused before.
    QTest::keyClick(QApplication::focusWidget(), labelKey, Qt::AltModifier);
    // Select all, then Delete, so the typed text replaces the field's contents instead of being
    // added to them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    type(text);
}

// The mode in which this program is the probe of an untrapped error, not the tests.
constexpr char kThrowMode[] = "--throw-in-handler";

// The program's application object and toolkit, with a button whose click handler throws
// (`what`: "exception" a std::exception, else an int). Every box is answered as it opens and
// written to standard output; a handler queued behind the box says so if it ever runs.
int throwFromAHandler(int argc, char** argv, const QByteArray& what) {
    // Declared before the application object, which is given a reference to it, so it is destroyed
    // after that object.
    QtToolkit toolkit;
    GrymkaApplication application(argc, argv, toolkit);
    QTimer boxWatcher;
    // Polls every 10 ms, because the box opens inside the throwing handler; each tick runs in the
    // box's own nested loop.
    QObject::connect(&boxWatcher, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Between boxes, or once a box is closing, a tick finds nothing to answer and does
        // nothing.
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        std::printf("box|%s|%s|%s\n", box->windowTitle().toUtf8().constData(),
                    box->text().toUtf8().constData(),
                    box->icon() == QMessageBox::Critical ? "critical" : "other");
        std::fflush(stdout);
        // Queued before the box is answered: if the event loop goes on after the error, this
        // prints its line and exits with 0, which the parent test rejects.
        QTimer::singleShot(0, [] {
            std::printf("a handler ran after the error\n");
            std::fflush(stdout);
            QApplication::exit(0);
        });
        QTest::keyClick(box, Qt::Key_Return);
    });
    boxWatcher.start(10);
    QPushButton button(QStringLiteral("Zepsuty"));
    // Three kinds of throw: "ours" throws the program's LoadError, "exception" a
    // std::invalid_argument, and anything else the int 42.
    QObject::connect(&button, &QPushButton::clicked, [&what] {
        if (what == "ours") {
            throw grymka::LoadError(grymka::LoadProblem::IsFolder, "<b>grymy.dat</b>");
        }
        if (what == "exception") {
            throw std::invalid_argument("only own entries can be removed");
        }
        throw 42;
    });
    button.show();
    // Queued so that the click happens after exec has started, making the throw leave a handler
    // that the event loop itself called.
    QTimer::singleShot(0, &button, [&button] { QTest::keyClick(&button, Qt::Key_Space); });
    // The parent test expects 1 here, so the error handling has to end the loop with that code.
    return QApplication::exec();
}

}  // namespace

// The real dialogs, answered by a timer once they are open.
class QtToolkitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void inputBoxSpeaksPolish_data();
    void inputBoxSpeaksPolish();
    void messageBoxHasTheProgramTitleAndOnlyOk();
    void questionIsAnsweredByKeys_data();
    void questionIsAnsweredByKeys();
    void ownEntryDialogIsAnsweredByKeys_data();
    void ownEntryDialogIsAnsweredByKeys();
    void inputBoxKeepsLongTextsWhole();
    void untrappedErrorInAHandler_data();
    void untrappedErrorInAHandler();

private:
    // Must be called before the blocking dialog call, so the queued act finds that dialog already
    // open.
    static void whenModalOpens(std::function<void(QWidget*)> act);
};

void QtToolkitTest::initTestCase() {
    // main creates a QApplication before the tests run, so the cast is not null; the translations
    // give the Polish button texts checked below.
    grymka::gui::installPolishTranslations(*qobject_cast<QApplication*>(qApp));
}

void QtToolkitTest::whenModalOpens(std::function<void(QWidget*)> act) {
    // A zero-delay timer fires on the first pass of an event loop, which is the dialog's modal
    // loop, because the blocking call starts right after.
    QTimer::singleShot(0, qApp, [act] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A QVERIFY failure here returns only from the lambda; it is still recorded against the
        // running test.
        QVERIFY(dialog != nullptr);
        act(dialog);
    });
}

void QtToolkitTest::inputBoxSpeaksPolish_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("expected");
    // OK returns the default with "XD" added at its end, "defaultXD"; Cancel returns an empty
    // string.
    QTest::newRow("OK returns the text") << true << "defaultXD";
    QTest::newRow("Anuluj returns empty text") << false << "";
}

void QtToolkitTest::inputBoxSpeaksPolish() {
    QFETCH(bool, confirm);
    QFETCH(QString, expected);
    QStringList buttonTexts;
    QString title;
    QString prompt;
    whenModalOpens([&](QWidget* dialog) {
        title = dialog->windowTitle();
        prompt = dialog->findChild<QLabel*>()->text();
        auto* field = dialog->findChild<QLineEdit*>();
        QCOMPARE(field->text(), QStringLiteral("default"));
        // End puts the cursor after "default", so the typed "XD" is appended rather than inserted
        // at the front.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "XD");
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // The & mnemonic markers are removed so that "&OK" compares equal to "OK".
            buttonTexts << button->text().remove(u'&');
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QTest::mouseClick(
            buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
            Qt::LeftButton);
    });
    QtToolkit toolkit;
    const QString answer = toolkit.inputBox(nullptr, QStringLiteral("Podaj filtr"),
                                            QStringLiteral("Filtr"), QStringLiteral("default"));
    QCOMPARE(answer, expected);
    QCOMPARE(title, QStringLiteral("Filtr"));
    QCOMPARE(prompt, QStringLiteral("Podaj filtr"));
    // Sorted, so the order in which the platform lays out the buttons does not matter.
    buttonTexts.sort();
    QCOMPARE(buttonTexts, (QStringList{"Anuluj", "OK"}));
}

void QtToolkitTest::messageBoxHasTheProgramTitleAndOnlyOk() {
    QString title;
    QString text;
    int buttons = 0;
    whenModalOpens([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box != nullptr);
        title = box->windowTitle();
        text = box->text();
        // The check below requires exactly one button.
        buttons = static_cast<int>(box->buttons().size());
        QTest::keyClick(box, Qt::Key_Return);
    });
    QtToolkit toolkit;
    toolkit.messageBox(nullptr, QStringLiteral("Coś poszło nie tak"), Toolkit::MessageIcon::None);
    QCOMPARE(title, QStringLiteral("Grymka"));
    QCOMPARE(text, QStringLiteral("Coś poszło nie tak"));
    QCOMPARE(buttons, 1);
}

void QtToolkitTest::questionIsAnsweredByKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("expected");
    // T and N are the keys of Tak and Nie; Enter picks Tak, and Escape picks Nie.
    QTest::newRow("T answers Tak") << int(Qt::Key_T) << true;
    QTest::newRow("N answers Nie") << int(Qt::Key_N) << false;
    QTest::newRow("Enter answers Tak") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc answers Nie") << int(Qt::Key_Escape) << false;
}

void QtToolkitTest::questionIsAnsweredByKeys() {
    QFETCH(int, key);
    QFETCH(bool, expected);
    QString title;
    QString text;
    QStringList buttonTexts;
    whenModalOpens([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box != nullptr);
        title = box->windowTitle();
        text = box->text();
        for (const QAbstractButton* button : box->buttons()) {
            buttonTexts << button->text().remove(u'&');
        }
        // The column stores an int, so it is cast back to a key.
        QTest::keyClick(box, Qt::Key(key));
    });
    QtToolkit toolkit;
    const bool answer = toolkit.question(nullptr, QStringLiteral("Usunąć grymkę „:-)”?"));
    QCOMPARE(answer, expected);
    QCOMPARE(title, QStringLiteral("Grymka"));
    QCOMPARE(text, QStringLiteral("Usunąć grymkę „:-)”?"));
    buttonTexts.sort();
    QCOMPARE(buttonTexts, (QStringList{"Nie", "Tak"}));
}

void QtToolkitTest::ownEntryDialogIsAnsweredByKeys_data() {
    QTest::addColumn<OwnEntryTexts>("shown");
    QTest::addColumn<QString>("focused");                     // the field the dialog opens in
    QTest::addColumn<std::optional<OwnEntryTexts>>("typed");  // into both fields, by their keys
    QTest::addColumn<int>("closingKey");
    QTest::addColumn<std::optional<OwnEntryTexts>>("expected");
    // The spaces at both ends and the "##" must come back unchanged, so the dialog may not trim or
    // split either text.
    const OwnEntryTexts thrown{QStringLiteral("  (╯°□°)╯  "),
                               QStringLiteral(" rzut stołem ## ze złości ")};
    QTest::newRow("a new entry starts with the emoticon; Enter gives the texts as typed")
        << OwnEntryTexts{} << "emoticonField" << std::optional(thrown) << int(Qt::Key_Return)
        << std::optional(thrown);
    QTest::newRow("a change starts with the meaning")
        << OwnEntryTexts{QStringLiteral(":-("), QStringLiteral("smutek")} << "meaningField"
        << std::optional(OwnEntryTexts{QStringLiteral(":-("), QStringLiteral("śmiech do łez")})
        << int(Qt::Key_Return)
        << std::optional(OwnEntryTexts{QStringLiteral(":-("), QStringLiteral("śmiech do łez")});
    // Even after new texts are typed into both fields, Escape gives no answer at all.
    QTest::newRow("Esc cancels") << OwnEntryTexts{QStringLiteral("XD"), QStringLiteral("śmiech")}
                                 << "meaningField"
                                 << std::optional(
                                        OwnEntryTexts{QStringLiteral("nic"), QStringLiteral("nic")})
                                 << int(Qt::Key_Escape) << std::optional<OwnEntryTexts>();
    // Longer than a line edit keeps by default (32,767).
    const OwnEntryTexts long_{QStringLiteral("a"), QString(40'000, u'b')};
    // Nothing is typed in this row; Return must hand back the 40,000-character meaning as it was
    // shown.
    QTest::newRow("a long meaning comes back whole")
        << long_ << "meaningField" << std::optional<OwnEntryTexts>() << int(Qt::Key_Return)
        << std::optional(long_);
}

void QtToolkitTest::ownEntryDialogIsAnsweredByKeys() {
    QFETCH(OwnEntryTexts, shown);
    QFETCH(QString, focused);
    QFETCH(std::optional<OwnEntryTexts>, typed);
    QFETCH(int, closingKey);
    QFETCH(std::optional<OwnEntryTexts>, expected);
    bool active = false;
    QString title;
    OwnEntryTexts opened;
    QString focus;
    QStringList buttonTexts;
    // Checked once the dialog is closed: a check failing in here would leave it open.
    whenModalOpens([&](QWidget* dialog) {
        // The fields' Alt keys are shortcuts, which only the active window gets.
        dialog->activateWindow();
        // Recorded, not checked here: a failing check inside the lambda would leave the dialog
        // open.
        active = QTest::qWaitForWindowActive(dialog);
        title = dialog->windowTitle();
        opened = {dialog->findChild<QLineEdit*>(QStringLiteral("emoticonField"))->text(),
                  dialog->findChild<QLineEdit*>(QStringLiteral("meaningField"))->text()};
        focus = QApplication::focusWidget()->objectName();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // The & is not removed here, so the expected "Anuluj" and "OK" also mean that neither
            // button has a mnemonic.
            buttonTexts << button->text();
        }
        if (typed) {
            // Alt+G reaches the emoticon field and Alt+O the meaning field; the closing key then
            // goes to whichever field has focus.
            typeInto(Qt::Key_G, typed->emoticon);
            typeInto(Qt::Key_O, typed->meaning);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(closingKey));
    });
    QtToolkit toolkit;
    const auto answer = toolkit.askOwnEntry(nullptr, QStringLiteral("Zmień grymkę"), shown);
    QVERIFY(active);
    QCOMPARE(title, QStringLiteral("Zmień grymkę"));
    QCOMPARE(opened, shown);
    QCOMPARE(focus, focused);
    buttonTexts.sort();
    QCOMPARE(buttonTexts, (QStringList{"Anuluj", "OK"}));
    QCOMPARE(answer, expected);
}

// A text longer than a line edit keeps by default (32,767) is offered whole and pasted whole.
void QtToolkitTest::inputBoxKeepsLongTextsWhole() {
    // 32,768 and 32,769 are one and two characters over the line edit's default 32,767 limit.
    const QString offered(32'768, u'a');
    const QString pasted(32'769, u'b');
    // Set before the dialog opens, so the Ctrl+V below pastes exactly this text.
    QGuiApplication::clipboard()->setText(pasted);
    // -1 stays if the lambda never ran, which fails the size comparison below.
    qsizetype shown = -1;
    whenModalOpens([&](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>();
        shown = field->text().size();
        // Select all first, so the paste replaces the offered text instead of joining it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Return);
    });
    QtToolkit toolkit;
    const QString answer =
        toolkit.inputBox(nullptr, QStringLiteral("Podaj filtr"), QStringLiteral("Filtr"), offered);
    QCOMPARE(shown, offered.size());
    QCOMPARE(answer, pasted);
}

void QtToolkitTest::untrappedErrorInAHandler_data() {
    QTest::addColumn<QByteArray>("what");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("errorLine");
    const QString unexpected = QStringLiteral("Nieoczekiwany błąd programu.");
    const QString loadError = QString::fromUtf8(
        grymka::LoadError(grymka::LoadProblem::IsFolder, "<b>grymy.dat</b>").what());
    QTest::newRow("the program's own error: its Polish words")
        << QByteArray("ours") << loadError << loadError;
    QTest::newRow("another std::exception: Polish words, its own on standard error")
        << QByteArray("exception") << unexpected
        << unexpected + " (only own entries can be removed)";
    QTest::newRow("anything else") << QByteArray("int") << unexpected << unexpected;
}

// One error box titled "Grymka", the same line on standard error, exit code 1, and no handler
// after that: run in a process of its own, since the program ends.
void QtToolkitTest::untrappedErrorInAHandler() {
    QFETCH(QByteArray, what);
    QFETCH(QString, message);
    QFETCH(QString, errorLine);
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the probe open windows without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The probe ends with exit() from inside a handler, on purpose: what it leaves on the heap
    // then is no leak.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Keeps any existing options and adds one: "halt_on_error=1" becomes
    // "halt_on_error=1:detect_leaks=0", and an empty value becomes just "detect_leaks=0".
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0");
    probe.setProcessEnvironment(environment);
    // Runs this same executable with the throw mode and the kind, the three arguments main checks
    // for.
    probe.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kThrowMode), QString::fromLatin1(what)});
    // Fails if the probe has not ended within 60 seconds.
    QVERIFY(probe.waitForFinished(60'000));
    // Windows ends the probe's lines with CR LF.
    const QString output = QString::fromUtf8(probe.readAllStandardOutput()).remove(u'\r');
    const QString errors = QString::fromUtf8(probe.readAllStandardError()).remove(u'\r');
    // Exactly one box line: the line that the queued handler prints must not appear.
    QCOMPARE(output, "box|Grymka|" + message + "|critical\n");
    // Qt may add its own warnings; the program's line is there once.
    const QStringList ours =
        errors.split(u'\n').filter(QRegularExpression(QStringLiteral("^grymka:")));
    QCOMPARE(ours, QStringList{"grymka: " + errorLine});
    // A normal exit with code 1, not a crash from the uncaught throw.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 1);
}

int main(int argc, char** argv) {
    // Probe mode needs exactly the flag and one kind; any other arguments run the tests.
    if (argc == 3 && std::strcmp(argv[1], kThrowMode) == 0) {
        return throwFromAHandler(argc, argv, QByteArray(argv[2]));
    }
    // Created here, since main is written by hand, because the dialogs need a widget application.
    QApplication application(argc, argv);
    QtToolkitTest test;
    // Records the source directory, as QTEST_MAIN would, for QFINDTESTDATA lookups.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qt_toolkit.moc"
