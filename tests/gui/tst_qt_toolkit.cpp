#include <QApplication>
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
#include <stdexcept>

#include "gui_common/grymka_application.h"
#include "gui_common/qt_toolkit.h"

using grymka::gui::GrymkaApplication;
using grymka::gui::QtToolkit;
using grymka::gui::Toolkit;

namespace {

// The mode in which this program is the probe of an untrapped error, not the tests.
constexpr char kThrowMode[] = "--throw-in-handler";

// The program's application object and toolkit, with a button whose click handler throws
// (`what`: "exception" a std::exception, else an int). Every box is answered as it opens and
// written to standard output; a handler queued behind the box says so if it ever runs.
int throwFromAHandler(int argc, char** argv, const QByteArray& what) {
    QtToolkit toolkit;
    GrymkaApplication application(argc, argv, toolkit);
    QTimer boxWatcher;
    QObject::connect(&boxWatcher, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        std::printf("box|%s|%s|%s\n", box->windowTitle().toUtf8().constData(),
                    box->text().toUtf8().constData(),
                    box->icon() == QMessageBox::Critical ? "critical" : "other");
        std::fflush(stdout);
        QTimer::singleShot(0, [] {
            std::printf("a handler ran after the error\n");
            std::fflush(stdout);
            QApplication::exit(0);
        });
        QTest::keyClick(box, Qt::Key_Return);
    });
    boxWatcher.start(10);
    QPushButton button(QStringLiteral("Zepsuty"));
    QObject::connect(&button, &QPushButton::clicked, [&what] {
        if (what == "exception") {
            throw std::runtime_error("Nie można wczytać słownika „grymy.dat”: <b>brak</b>");
        }
        throw 42;
    });
    button.show();
    QTimer::singleShot(0, &button, [&button] { QTest::keyClick(&button, Qt::Key_Space); });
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
    void untrappedErrorInAHandler_data();
    void untrappedErrorInAHandler();

private:
    static void whenModalOpens(std::function<void(QWidget*)> act);
};

void QtToolkitTest::initTestCase() {
    grymka::gui::installPolishTranslations(*qobject_cast<QApplication*>(qApp));
}

void QtToolkitTest::whenModalOpens(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, qApp, [act] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        act(dialog);
    });
}

void QtToolkitTest::inputBoxSpeaksPolish_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("expected");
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
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "XD");
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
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

void QtToolkitTest::untrappedErrorInAHandler_data() {
    QTest::addColumn<QByteArray>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("std::exception: its own words")
        << QByteArray("exception")
        << QStringLiteral("Nie można wczytać słownika „grymy.dat”: <b>brak</b>");
    QTest::newRow("anything else")
        << QByteArray("int") << QStringLiteral("Nieoczekiwany błąd programu.");
}

// One error box titled "Grymka", the same line on standard error, exit code 1, and no handler
// after that: run in a process of its own, since the program ends.
void QtToolkitTest::untrappedErrorInAHandler() {
    QFETCH(QByteArray, what);
    QFETCH(QString, message);
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The probe ends with exit() from inside a handler, on purpose: what it leaves on the heap
    // then is no leak.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0");
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kThrowMode), QString::fromLatin1(what)});
    QVERIFY(probe.waitForFinished(60'000));
    // Windows ends the probe's lines with CR LF.
    const QString output = QString::fromUtf8(probe.readAllStandardOutput()).remove(u'\r');
    const QString errors = QString::fromUtf8(probe.readAllStandardError()).remove(u'\r');
    QCOMPARE(output, "box|Grymka|" + message + "|critical\n");
    // Qt may add its own warnings; the program's line is there once.
    const QStringList ours =
        errors.split(u'\n').filter(QRegularExpression(QStringLiteral("^grymka:")));
    QCOMPARE(ours, QStringList{"grymka: " + message});
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 1);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kThrowMode) == 0) {
        return throwFromAHandler(argc, argv, QByteArray(argv[2]));
    }
    QApplication application(argc, argv);
    QtToolkitTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qt_toolkit.moc"
