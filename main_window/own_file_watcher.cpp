/*
 * Turns file-system notices about the own file and its folder into one changed() signal per burst.
 * Each notice restarts a 100 ms single-shot timer, and only the timeout moves the watch to what
 * exists then and emits. The constructor sets up the first watch itself but emits nothing until a
 * notice arrives.
 */
#include "main_window/own_file_watcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

namespace grymka::gui {

OwnFileWatcher::OwnFileWatcher(const std::filesystem::path& file, QObject* parent)
    : QObject(parent),
      file_(file.empty() ? QString() : QString::fromStdU16String(file.u16string())),
      watcher_(new QFileSystemWatcher(this)),
      settle_(new QTimer(this)) {
    settle_->setSingleShot(true);
    settle_->setInterval(100);
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    connect(settle_, &QTimer::timeout, this, [this] {
        // The watch is moved before emitting: a rename over the file can drop the file's watch,
        // and without this a later change would go unseen.
        watchWhatExists();
        emit changed();
    });
    watchWhatExists();
}

void OwnFileWatcher::watchWhatExists() {
    if (file_.isEmpty()) {
        return;
    }
    // The file, and its folder or the nearest folder above it.
    QStringList wanted;
    const QFileInfo file(file_);
    if (file.exists()) {
        wanted << file.absoluteFilePath();
    }
    QString folder = file.absolutePath();
    // Climbs until a folder exists; at the root absolutePath gives the folder back unchanged,
    // which ends the loop even when nothing on the path exists.
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder) {
            break;
        }
        folder = above;
    }
    if (QFileInfo(folder).isDir()) {
        wanted << folder;
    }
    // Only the difference is applied, so a path wanted in both bursts is neither removed nor added
    // again.
    const QStringList watched = watcher_->files() + watcher_->directories();
    for (const QString& path : watched) {
        if (!wanted.contains(path)) {
            watcher_->removePath(path);
        }
    }
    for (const QString& path : wanted) {
        if (!watched.contains(path)) {
            watcher_->addPath(path);
        }
    }
}

}  // namespace grymka::gui
