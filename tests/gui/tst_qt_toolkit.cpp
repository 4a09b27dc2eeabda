#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "gui_common/grymka_application.h"
#include "gui_common/qt_toolkit.h"

using grymka::gui::QtToolkit;
using grymka::gui::Toolkit;

// The real dialogs, answered by a timer once they are open.
class QtToolkitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void inputBoxSpeaksPolish_data();
    void inputBoxSpeaksPolish();
    void messageBoxHasTheProgramTitleAndOnlyOk();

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

QTEST_MAIN(QtToolkitTest)
#include "tst_qt_toolkit.moc"
