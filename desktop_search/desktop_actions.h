#pragma once

#include <QString>
#include <filesystem>

#include "desktop_search/answers.h"

namespace grymka::desktop {

// What a result does beyond answering: copying (KRunner's actions; GNOME Shell copies a result's
// clipboardText itself) and opening the main window. Both start programs with argument lists,
// never through a shell, and hand each text over as one argument of its own.
class DesktopActions {
public:
    // `programFolder` holds grymka and grymka-copy.
    explicit DesktopActions(std::filesystem::path programFolder);

    // Through Klipper (org.kde.klipper) where it is on the session bus: a program without a
    // window cannot own the clipboard under Wayland, Klipper can. Elsewhere grymka-copy owns the
    // clipboard for as long as nothing else takes it. Returns false with a reason in `error`.
    bool copy(const QString& text, QString& error) const;

    // Starts the main window showing `text` as `listing` shows it.
    bool showInProgram(ProgramListing listing, const QString& text, QString& error) const;

private:
    bool start(const char* program, const QStringList& arguments, QString& error) const;

    std::filesystem::path programFolder_;
};

}  // namespace grymka::desktop
