#pragma once

// The desktop search service: one object on the session bus that answers GNOME Shell's search
// (org.gnome.Shell.SearchProvider2, GnomeSearchProvider) and KRunner
// (org.kde.krunner1, KRunnerRunner), two thin adaptors over the same Answers and DesktopActions.
// D-Bus starts it when a shell first asks; it ends by itself after a while without questions,
// and when the bus goes away.

#include <QDBusContext>
#include <QObject>
#include <QTimer>
#include <chrono>

#include "desktop_search/answers.h"
#include "desktop_search/desktop_actions.h"

class QDBusConnection;

namespace grymka::desktop {

// The bus name and object path, from the application's id (example.grymka.Grymka).
QString serviceName();
QString objectPath();

// Qt D-Bus tells it about each call its adaptors handle (QDBusContext), so that an error goes
// back on the connection the call came in on.
class SearchService : public QObject, public QDBusContext {
    Q_OBJECT
public:
    SearchService(Answers& answers, const DesktopActions& actions,
                  std::chrono::milliseconds idleTime, QObject* parent = nullptr);

    // Puts the object and both interfaces on `bus` and takes the bus name; false with a reason
    // in `error` when another copy owns the name or the bus refuses.
    bool publish(QDBusConnection& bus, QString& error);

    Answers& answers() { return answers_; }
    const DesktopActions& actions() const { return actions_; }
    // Each question puts the end further off.
    void noteQuestion() { idle_.start(); }

private slots:
    void busDisconnected();

private:
    Answers& answers_;
    const DesktopActions& actions_;
    QTimer idle_;
};

}  // namespace grymka::desktop
