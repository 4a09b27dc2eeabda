#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include "explain_popup/qt_popup_desktop.h"

namespace grymka::gui {

void keepClipboardAfterExit(const QString& text, const std::filesystem::path& programFolder) {
    // Wayland compositors (GNOME's Mutter, KDE's Klipper) keep the clipboard of a program that
    // ended, and a program without a window could not take it there anyway.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    // Under X11 the clipboard is the program that owns it. grymka-copy takes it over and holds it
    // until another program, a clipboard manager too, takes it; this program waits, briefly, for
    // that hand-over, so that the clipboard is never empty between the two.
    const QString copier = QString::fromStdU16String((programFolder / "grymka-copy").u16string());
    if (!QProcess::startDetached(copier, {QStringLiteral("--"), text})) {
        return;  // Qt's own exit still offers the text to a clipboard manager, if one runs
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    QEventLoop wait;
    QObject::connect(clipboard, &QClipboard::changed, &wait, [&wait, clipboard] {
        if (!clipboard->ownsClipboard()) {
            wait.quit();
        }
    });
    QTimer::singleShot(2000, &wait, &QEventLoop::quit);
    if (clipboard->ownsClipboard()) {
        wait.exec();
    }
}

}  // namespace grymka::gui
