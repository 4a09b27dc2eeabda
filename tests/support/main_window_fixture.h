#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include <optional>

#include "main_window/frmMain.h"
#include "tests/support/fake_toolkit.h"

// The main window over a dictionary written to a fresh folder, with a fake desktop: the common
// ground of the widget tests. A test class derives from it and calls open() in each test. The
// user's own file lies in the same fresh folder, at ownFilePath(); it exists only when open() is
// given its bytes.
class MainWindowFixture : public QObject {
protected:
    using PreloadMaker = std::function<std::unique_ptr<grymka::DictionaryPreload>(
        const std::filesystem::path& programFile, const std::filesystem::path& ownFile)>;

    // `makePreload`, given the two paths, makes the load the window gets before Form_Load; by
    // default the load main() begins.
    grymka::gui::frmMain& open(const QByteArray& dictionary, const PreloadMaker& makePreload = {},
                               const std::optional<QByteArray>& own = std::nullopt) {
        writeFile(folder().filePath(QStringLiteral("grymy.dat")), dictionary);
        if (own) {
            writeOwnFile(*own);
        }
        toolkit_ = FakeToolkit();
        window_ = std::make_unique<grymka::gui::frmMain>(toolkit_);
        const std::filesystem::path path =
            folder_->filePath(QStringLiteral("grymy.dat")).toStdU16String();
        // Written as the system writes the real one (backslashes on Windows).
        const std::filesystem::path ownPath =
            QDir::toNativeSeparators(ownFilePath()).toStdU16String();
        window_->setDictionaryLoad(
            makePreload ? makePreload(path, ownPath)
                        : std::make_unique<grymka::DictionaryPreload>(path, ownPath));
        window_->Form_Load();
        window_->show();
        window_->activateWindow();
        if (!QTest::qWaitForWindowActive(window_.get())) {
            qFatal("the main window never became active");
        }
        return *window_;
    }
    // The program's dictionary and the user's own file.
    grymka::gui::frmMain& openWithOwn(const QByteArray& dictionary, const QByteArray& own) {
        return open(dictionary, {}, own);
    }

    // The fresh folder of this test, made on first use and removed by closeWindow(); a test may
    // put files there before open().
    const QTemporaryDir& folder() {
        if (!folder_) {
            folder_ = std::make_unique<QTemporaryDir>();
        }
        return *folder_;
    }
    // Where the window keeps the user's own entries: as the program does, in a folder of its own
    // that the first save makes. A test may set ownFileName_ (inside folder()) before open().
    QString ownFilePath() const { return folder_->filePath(ownFileName_); }
    QByteArray ownFileBytes() const {
        QFile file(ownFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeOwnFile(const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(ownFilePath()).absolutePath());
        writeFile(ownFilePath(), bytes);
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write the test file %s", qPrintable(path));
        }
    }

    // Closes the window: every test ends with this, so no window steals the next one's focus.
    void closeWindow() {
        window_.reset();
        folder_.reset();
        ownFileName_ = QStringLiteral("data/grymka/grymy.dat");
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
    QString ownFileName_ = QStringLiteral("data/grymka/grymy.dat");
    FakeToolkit toolkit_;
    std::unique_ptr<grymka::gui::frmMain> window_;
};
