#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "main_window/frmMain.h"
#include "tests/support/fake_toolkit.h"

// The main window over a dictionary written to a fresh folder, with a fake desktop: the common
// ground of the widget tests. A test class derives from it and calls open() in each test.
class MainWindowFixture : public QObject {
protected:
    using PreloadMaker =
        std::function<std::unique_ptr<grymka::DictionaryPreload>(const std::filesystem::path&)>;

    // `makePreload`, given the dictionary's path, makes the load the window gets before Form_Load.
    grymka::gui::frmMain& open(const QByteArray& dictionary, const PreloadMaker& makePreload = {}) {
        folder_ = std::make_unique<QTemporaryDir>();
        QFile file(folder_->filePath(QStringLiteral("grymy.dat")));
        if (!file.open(QIODevice::WriteOnly) || file.write(dictionary) != dictionary.size()) {
            qFatal("cannot write the test dictionary");
        }
        file.close();
        toolkit_ = FakeToolkit();
        window_ = std::make_unique<grymka::gui::frmMain>(toolkit_);
        const std::filesystem::path path = file.fileName().toStdU16String();
        window_->setDictionaryFile(path, makePreload ? makePreload(path) : nullptr);
        window_->Form_Load();
        window_->show();
        window_->activateWindow();
        if (!QTest::qWaitForWindowActive(window_.get())) {
            qFatal("the main window never became active");
        }
        return *window_;
    }

    // Closes the window: every test ends with this, so no window steals the next one's focus.
    void closeWindow() {
        window_.reset();
        folder_.reset();
    }

    QListView* list() const { return window_->findChild<QListView*>(QStringLiteral("List1")); }
    QLineEdit* meaning() const { return window_->findChild<QLineEdit*>(QStringLiteral("Text1")); }
    QPushButton* button(const char* name) const {
        return window_->findChild<QPushButton*>(QLatin1String(name));
    }

    QStringList rows() const {
        QStringList texts;
        const QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, 0).data().toString();
        }
        return texts;
    }

    QPoint rowCentre(int row) const {
        return list()->visualRect(list()->model()->index(row, 0)).center();
    }

    // What a command that rebuilds the list leaves behind: these rows, the first one selected
    // with its meaning shown (or no selection when nothing was found), the focus in the list.
    void checkListed(const QStringList& expectedRows, const QString& expectedMeaning) {
        QCOMPARE(rows(), expectedRows);
        QCOMPARE(meaning()->text(), expectedMeaning);
        QCOMPARE(list()->selectionModel()->hasSelection(), !expectedRows.isEmpty());
        if (!expectedRows.isEmpty()) {
            QCOMPARE(list()->currentIndex().row(), 0);
        }
        QCOMPARE(QApplication::focusWidget(), list());
    }

    void clickRow(int row) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(row));
    }

    // A right click on a row (or on the empty list below the rows, for -1): the press selects the
    // row, the context menu event opens the menu.
    QMenu* rightClick(int row) {
        const QPoint place =
            row >= 0 ? rowCentre(row) : QPoint(5, list()->viewport()->height() - 5);
        QTest::mousePress(list()->viewport(), Qt::RightButton, {}, place);
        QTest::mouseRelease(list()->viewport(), Qt::RightButton, {}, place);
        QContextMenuEvent event(QContextMenuEvent::Mouse, place,
                                list()->viewport()->mapToGlobal(place));
        QApplication::sendEvent(list()->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            QTest::qWait(0);
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        }
        return menu;
    }

    // Opens the menu on `row` and clicks `command` in it.
    void choose(const QString& command, int row = -1) {
        QMenu* menu = rightClick(row);
        QVERIFY(menu != nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text() == command) {
                QVERIFY(action->isEnabled());
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                QTRY_VERIFY(!menu->isVisible());
                return;
            }
        }
        QFAIL(qPrintable("no command " + command));
    }

    std::unique_ptr<QTemporaryDir> folder_;
    FakeToolkit toolkit_;
    std::unique_ptr<grymka::gui::frmMain> window_;
};
