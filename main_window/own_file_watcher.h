#pragma once

#include <QObject>
#include <QString>
#include <filesystem>

class QFileSystemWatcher;
class QTimer;

namespace grymka::gui {

// Says changed() when another program (an editor, grymka-cli, a second window) may have changed
// the user's own file, once per burst of changes: a save brings the lock, the temporary file and
// the rename in quick succession. Editors and grymka-cli save by renaming a new file over the
// old one, which a watch on the file alone loses, so the file's folder is watched as well; while
// that folder is not made yet, the nearest folder above it that exists, where the first save
// shows. After each burst the watch moves to what exists then.
class OwnFileWatcher final : public QObject {
    Q_OBJECT
public:
    // An empty path watches nothing.
    explicit OwnFileWatcher(const std::filesystem::path& file, QObject* parent = nullptr);

signals:
    void changed();

private:
    void watchWhatExists();

    QString file_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_;
};

}  // namespace grymka::gui
