#include "desktop_search/search_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "desktop_search/gnome_search_provider.h"
#include "desktop_search/krunner_runner.h"

namespace grymka::desktop {

QString serviceName() {
    return QStringLiteral(GRYMKA_APP_ID ".SearchProvider");
}

QString objectPath() {
    QString path = QStringLiteral("/") + serviceName();
    return path.replace(QLatin1Char('.'), QLatin1Char('/'));
}

SearchService::SearchService(Answers& answers, const DesktopActions& actions,
                             std::chrono::milliseconds idleTime, QObject* parent)
    : QObject(parent), answers_(answers), actions_(actions) {
    // The adaptors are children: Qt D-Bus exports them with this object.
    new GnomeSearchProvider(this);
    new KRunnerRunner(this);
    idle_.setSingleShot(true);
    idle_.setInterval(idleTime);
    connect(&idle_, &QTimer::timeout, qApp, &QCoreApplication::quit);
    idle_.start();
}

bool SearchService::publish(QDBusConnection& bus, QString& error) {
    if (!bus.isConnected()) {
        error = QStringLiteral("brak połączenia z magistralą sesji: ") + bus.lastError().message();
        return false;
    }
    // Without a bus, nobody can ask any more: the session is over.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                SLOT(busDisconnected()));
    // The object first: a question queued while D-Bus started the service arrives as soon as
    // the name is taken.
    if (!bus.registerObject(objectPath(), this, QDBusConnection::ExportAdaptors)) {
        error = QStringLiteral("nie można udostępnić obiektu ") + objectPath();
        return false;
    }
    const auto reply =
        bus.interface()->registerService(serviceName(), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        error = QStringLiteral("nazwa %1 jest już zajęta").arg(serviceName());
        return false;
    }
    return true;
}

void SearchService::busDisconnected() {
    QCoreApplication::quit();
}

}  // namespace grymka::desktop
