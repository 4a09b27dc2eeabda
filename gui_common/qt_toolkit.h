/*
 * Declares the Qt implementation of the Toolkit seam. Each override either shows a modal Qt
 * dialog, hands a web address to the desktop, switches the wait cursor or leaves the event loop.
 */
#pragma once

#include "gui_common/toolkit.h"

namespace grymka::gui {

// The desktop as Qt offers it.
class QtToolkit final : public Toolkit {
public:
    bool openUrl(const QUrl& url) override;
    void messageBox(QWidget* parent, const QString& text, MessageIcon icon) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    bool question(QWidget* parent, const QString& text) override;
    std::optional<OwnEntryTexts> askOwnEntry(QWidget* parent, const QString& title,
                                             const OwnEntryTexts& texts) override;
    QString openFileName(QWidget* parent, const QString& title) override;
    void setBusy(bool busy) override;
    // Asks the event loop to exit with code 0, then hides every top-level window so none stays on
    // screen.
    void endProgram() override;
};

}  // namespace grymka::gui
