#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <memory>

#include "core/dictionary/dictionary.h"
#include "core/files/load_error.h"
#include "gui_common/grymka_application.h"
#include "gui_common/qt_toolkit.h"
#include "main_window/frmMain.h"
#include "tests/support/fake_toolkit.h"
#include "tests/support/main_window_fixture.h"

using grymka::gui::frmMain;

// Texts from the dictionary file, and file names, are shown as written wherever they appear:
// text that looks like markup is never interpreted.
class LiteralTextTest : public MainWindowFixture {
    Q_OBJECT

private slots:
    void cleanup();
    void dictionaryTextIsShownAsWritten_data();
    void dictionaryTextIsShownAsWritten();
    void errorBoxShowsTheFileNameAsWritten();
};

namespace {

// What a label or tooltip puts on the screen for `text` in `format`, the way Qt decides it.
QString shownText(const QString& text, Qt::TextFormat format) {
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

}  // namespace

void LiteralTextTest::cleanup() {
    QToolTip::hideText();
    closeWindow();
}

void LiteralTextTest::dictionaryTextIsShownAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("bold tag") << "<b>gruby</b>";
    QTest::newRow("image tag") << "<img src=\"/nie/ma/obrazka.png\">";
    QTest::newRow("entity") << "&amp;";
    QTest::newRow("escaped tag") << "&lt;b&gt;";
    QTest::newRow("whole document") << "<html><body><h1>Nagłówek</h1></body></html>";
    QTest::newRow("link") << "<a href=\"https://example.org\">kliknij</a>";
}

void LiteralTextTest::dictionaryTextIsShownAsWritten() {
    QFETCH(QString, text);
    // The text stands as both the emoticon and its meaning.
    open((text + QStringLiteral("##") + text + QStringLiteral("\n:-)##uśmiech\n")).toUtf8());

    auto* list = window_->findChild<QListView*>(QStringLiteral("List1"));
    auto* meaning = window_->findChild<QLineEdit*>(QStringLiteral("Text1"));
    const QModelIndex row = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());

    // The list row and the meaning box.
    QCOMPARE(row.data(Qt::DisplayRole).toString(), text);
    QCOMPARE(meaning->text(), text);
    QCOMPARE(meaning->displayText(), text);
    // The row is drawn from the whole text: interpreted markup would be narrower (the tags or
    // the entity gone, a missing picture in place of the image tag).
    QStyleOptionViewItem option;
    option.initFrom(list);
    const int drawnWidth = list->itemDelegate()->sizeHint(option, row).width();
    QVERIFY2(drawnWidth >= list->fontMetrics().horizontalAdvance(text),
             qPrintable(QStringLiteral("row drawn %1 px wide").arg(drawnWidth)));

    // Tooltips, wherever there is one.
    if (!row.data(Qt::ToolTipRole).toString().isEmpty()) {
        const QPoint place = list->visualRect(row).center();
        QHelpEvent help(QEvent::ToolTip, place, list->viewport()->mapToGlobal(place));
        QApplication::sendEvent(list->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(shownText(QToolTip::text(), Qt::AutoText).trimmed(), text);
    }
    for (const QWidget* widget : {static_cast<QWidget*>(list), static_cast<QWidget*>(meaning)}) {
        if (!widget->toolTip().isEmpty()) {
            QCOMPARE(shownText(widget->toolTip(), Qt::AutoText), text);
        }
    }

    // What a screen reader is told: accessible texts are never markup.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(meaning);
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(QAccessible::Value), text);
    QAccessibleInterface* listInterface = QAccessible::queryAccessibleInterface(list);
    QVERIFY(listInterface != nullptr);
    QAccessibleInterface* cell = nullptr;
    for (int child = 0; child < listInterface->childCount() && cell == nullptr; ++child) {
        QAccessibleInterface* candidate = listInterface->child(child);
        if (candidate != nullptr && candidate->role() == QAccessible::ListItem) {
            cell = candidate;
        }
    }
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->text(QAccessible::Name), text);
    const QString description = cell->text(QAccessible::Description);
    QVERIFY2(description.isEmpty() || description == text, qPrintable(description));
}

void LiteralTextTest::errorBoxShowsTheFileNameAsWritten() {
    // A folder whose name looks like markup, with no dictionary in it. Windows forbids "<" and
    // ">" in names, so there it is an entity that rich text would turn into "&".
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("&amp;gruby");
#else
    const QString name = QStringLiteral("<b>gruby");
#endif
    QTemporaryDir scratch;
    const QString programFolder = scratch.filePath(name);
    QVERIFY(QDir().mkpath(programFolder));
    QString message;
    try {
        grymka::Dictionary dictionary;
        dictionary.LoadM_0(
            grymka::dictionaryPath(std::filesystem::path(programFolder.toStdU16String())));
        QFAIL("no error");
    } catch (const grymka::LoadError& error) {
        message = QString::fromUtf8(error.what());
    }
    QVERIFY(message.contains(name));

    QString shown;
    QTimer::singleShot(0, qApp, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label != nullptr);
        shown = shownText(label->text(), label->textFormat());
        QTest::keyClick(box, Qt::Key_Return);
    });
    grymka::gui::QtToolkit toolkit;
    grymka::gui::reportUntrappedError(toolkit, message);
    QCOMPARE(shown, message);
}

QTEST_MAIN(LiteralTextTest)
#include "tst_literal_text.moc"
