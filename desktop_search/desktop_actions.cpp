#include "desktop_search/desktop_actions.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>

namespace grymka::desktop {

namespace {

const QString kKlipper = QStringLiteral("org.kde.klipper");

QString optionFor(ProgramListing listing) {
    switch (listing) {
        case ProgramListing::Filter:
            return QStringLiteral("--filtr=");
        case ProgramListing::Explanation:
            return QStringLiteral("--wyjasnij=");
        case ProgramListing::Search:
            break;
    }
    return QStringLiteral("--szukaj=");
}

}  // namespace

DesktopActions::DesktopActions(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)) {}

bool DesktopActions::copy(const QString& text, QString& error) const {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.interface() != nullptr && bus.interface()->isServiceRegistered(kKlipper)) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kKlipper, QStringLiteral("/klipper"), QStringLiteral("org.kde.klipper.klipper"),
            QStringLiteral("setClipboardContents"));
        call << text;
        // No wait for the answer: the shell that asked is waiting for ours.
        if (bus.send(call)) {
            return true;
        }
    }
    // "--" ends the options: the text is read as it is, whatever it begins with.
    return start("grymka-copy", {QStringLiteral("--"), text}, error);
}

bool DesktopActions::showInProgram(ProgramListing listing, const QString& text,
                                   QString& error) const {
    // One argument, "--filtr=TEXT": nothing in the text can be read as another option.
    return start("grymka", {optionFor(listing) + text}, error);
}

bool DesktopActions::start(const char* program, const QStringList& arguments,
                           QString& error) const {
    const QString path = QString::fromStdU16String((programFolder_ / program).u16string());
    if (QProcess::startDetached(path, arguments)) {
        return true;
    }
    error = QStringLiteral("Nie można uruchomić programu „%1”.").arg(path);
    return false;
}

}  // namespace grymka::desktop
