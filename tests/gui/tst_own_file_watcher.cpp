// The watch on the user's own file, as other programs change it: the folders and the file made
// one after another, a burst of changes, a file renamed over the watched one.
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "main_window/own_file_watcher.h"

using grymka::gui::OwnFileWatcher;

namespace {

std::filesystem::path pathOf(const QString& path) {
    return QDir::toNativeSeparators(path).toStdU16String();
}

void save(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);  // a new file renamed over the old one, as editors and grymka-cli save
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

}  // namespace

class OwnFileWatcherTest : public QObject {
    Q_OBJECT
private slots:
    // Each step happens inside a folder that did not exist when the watch began.
    void seesTheFoldersAndTheFileMadeOneByOne() {
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("dane/grymka/grymy.dat"));
        OwnFileWatcher watcher(pathOf(file));
        QSignalSpy changed(&watcher, &OwnFileWatcher::changed);
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("dane")));
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(QDir(root.filePath(QStringLiteral("dane"))).mkdir(QStringLiteral("grymka")));
        QTRY_COMPARE(changed.size(), 2);
        save(file, "XD##śmiech\n");
        QTRY_COMPARE(changed.size(), 3);
        // The file is renamed over, again and again: the watch outlives each rename.
        save(file, "XD##śmiech\nB)##okulary\n");
        QTRY_COMPARE(changed.size(), 4);
        save(file, "B)##okulary\n");
        QTRY_COMPARE(changed.size(), 5);
    }

    // A save is the lock, the temporary file and the rename: one change for all of them.
    void aBurstOfChangesIsOneChange() {
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("grymy.dat"));
        save(file, "XD##śmiech\n");
        OwnFileWatcher watcher(pathOf(file));
        QSignalSpy changed(&watcher, &OwnFileWatcher::changed);
        // No event is handled between these: the watch learns of them all at once.
        QFile lock(file + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        for (int step = 0; step < 5; ++step) {
            save(file, QByteArray("XD##śmiech ") + QByteArray::number(step) + "\n");
        }
        lock.close();
        QVERIFY(lock.remove());
        QTRY_COMPARE(changed.size(), 1);
        QTest::qWait(300);  // three settling times: no second one follows
        QCOMPARE(changed.size(), 1);
    }
};

QTEST_MAIN(OwnFileWatcherTest)
#include "tst_own_file_watcher.moc"
