// The desktop search service's errors go back on the connection the question came in on: the
// service published on a private bus of its own, with no session bus at all, is asked over that
// bus for a dictionary that cannot be loaded.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "desktop_search/answers.h"
#include "desktop_search/desktop_actions.h"
#include "desktop_search/search_service.h"

using namespace grymka::desktop;

// The bus started once in initTestCase serves every data row. Each row publishes its own service
// on it and then takes it down again.
class SearchServiceErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void anErrorGoesBackOnTheCallersConnection_data();
    void anErrorGoesBackOnTheCallersConnection();

private:
    // The dbus-daemon child process, kept running until cleanupTestCase kills it.
    QProcess bus_;
    QString address_;
};

void SearchServiceErrorsTest::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        QSKIP("no dbus-daemon (scripts/install-deps.sh desktop)");
    }
    // No session bus: a reply sent there instead of on the caller's connection goes nowhere.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // --nofork keeps the daemon a direct child, so killing bus_ ends it. --print-address=1 writes
    // its address to standard output, and that address is read as the first line.
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
    QVERIFY(bus_.waitForStarted());
    // The daemon may take a while to print its address, so this waits up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(bus_.canReadLine(), 10000);
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    QVERIFY(!address_.isEmpty());
}

void SearchServiceErrorsTest::cleanupTestCase() {
    bus_.kill();
    bus_.waitForFinished();
}

// Each interface's search method gets one row with the same query. GNOME Shell's method takes a
// list of terms; KRunner's takes one string.
void SearchServiceErrorsTest::anErrorGoesBackOnTheCallersConnection_data() {
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariant>("argument");
    QTest::newRow("GNOME Shell's GetInitialResultSet")
        << "org.gnome.Shell.SearchProvider2"
        << "GetInitialResultSet" << QVariant(QStringList{QStringLiteral("placz")});
    QTest::newRow("KRunner's Match") << "org.kde.krunner1"
                                     << "Match" << QVariant(QStringLiteral("placz"));
}

void SearchServiceErrorsTest::anErrorGoesBackOnTheCallersConnection() {
    QFETCH(QString, interface);
    QFETCH(QString, method);
    QFETCH(QVariant, argument);
    const QTemporaryDir folder;
    // The data file's path lies in an empty temporary folder, so the file is never there and
    // loading it must fail.
    const std::filesystem::path missing =
        folder.filePath(QStringLiteral("grymy.dat")).toStdU16String();
    Answers answers(missing, {});
    const DesktopActions actions(folder.path().toStdU16String());
    SearchService service(answers, actions, std::chrono::minutes(1));
    // The connection names carry the method name, so that each row gets a fresh connection.
    // connectToBus returns the existing connection when the name is already in use.
    QDBusConnection serviceBus =
        QDBusConnection::connectToBus(address_, QStringLiteral("service-") + method);
    QString error;
    QVERIFY2(service.publish(serviceBus, error), qPrintable(error));

    QDBusConnection caller =
        QDBusConnection::connectToBus(address_, QStringLiteral("caller-") + method);
    // The guard runs even when a check returns early, so the service name and object are free for
    // the next row to publish again.
    const auto disconnect = qScopeGuard([&] {
        serviceBus.unregisterObject(objectPath());
        serviceBus.unregisterService(serviceName());
        QDBusConnection::disconnectFromBus(serviceBus.name());
        QDBusConnection::disconnectFromBus(caller.name());
    });
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName(), objectPath(), interface, method);
    call << argument;
    // The call is sent with a 5 s timeout. QTRY keeps the event loop turning, so the service,
    // running in this same thread, can handle the call and reply.
    const QDBusPendingCall pending = caller.asyncCall(call, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(pending.isFinished(), 10000);
    const QDBusMessage reply = pending.reply();
    // A reply that came back at all proves it went to the caller's connection, since there is no
    // session bus. It must be a Failed error whose message names the missing file.
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.Failed"));
    QVERIFY2(reply.errorMessage().contains(folder.filePath(QStringLiteral("grymy.dat"))),
             qPrintable(reply.errorMessage()));
}

// The service only needs QCoreApplication.
QTEST_GUILESS_MAIN(SearchServiceErrorsTest)
#include "tst_search_service_errors.moc"
