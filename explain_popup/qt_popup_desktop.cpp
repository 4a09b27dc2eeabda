/*
 * QtPopupDesktop answers the popup through QGuiApplication's clipboard and QProcess, and copy
 * remembers in copied_ what it put on the clipboard, so that keepCopyAfterExit hands on exactly
 * that text.
 */
#include "explain_popup/qt_popup_desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>

namespace grymka::gui {

QtPopupDesktop::QtPopupDesktop(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)) {}

bool QtPopupDesktop::hasSelection() const {
    return QGuiApplication::clipboard()->supportsSelection();
}

bool QtPopupDesktop::readsOnlyWhenActive() const {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QString QtPopupDesktop::text(TextSource source) {
    // Asked for the selection where the platform has none, it reads the clipboard.
    const bool selection = source == TextSource::Selection && hasSelection();
    return QGuiApplication::clipboard()->text(selection ? QClipboard::Selection
                                                        : QClipboard::Clipboard);
}

void QtPopupDesktop::copy(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    copied_ = text;
}

bool QtPopupDesktop::openMainWindow(const QString& text) {
    // One argument, "--wyjasnij=TEXT": nothing in the text can be read as another option.
    const QString program = QString::fromStdU16String((programFolder_ / "grymka").u16string());
    return QProcess::startDetached(program, {QStringLiteral("--wyjasnij=") + text});
}

void QtPopupDesktop::keepCopyAfterExit() {
    // Nothing is kept when nothing was copied or when another program has since taken the
    // clipboard.
    if (!copied_.isEmpty() && QGuiApplication::clipboard()->ownsClipboard()) {
        keepClipboardAfterExit(copied_, programFolder_);
    }
}

}  // namespace grymka::gui
