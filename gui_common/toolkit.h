#pragma once

#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

namespace grymka::gui {

// The two texts of an own entry, as the entry dialog shows and takes them.
struct OwnEntryTexts {
    QString emoticon;
    QString meaning;

    friend bool operator==(const OwnEntryTexts&, const OwnEntryTexts&) = default;
};

// The desktop operations the windows rely on, behind one seam: the program uses QtToolkit
// (qt_toolkit.h), tests a fake that records calls and answers dialogs without blocking.
class Toolkit {
public:
    enum class MessageIcon { None, Error };

    virtual ~Toolkit() = default;

    // Opens a web address with the desktop's standard handler; false when that fails.
    virtual bool openUrl(const QUrl& url) = 0;
    // A modal box titled "Grymka" with one OK button.
    virtual void messageBox(QWidget* parent, const QString& text, MessageIcon icon) = 0;
    // A modal one-line input box; the entered text on OK, empty text on Cancel.
    virtual QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    // A modal box titled "Grymka" asking `text` with the buttons Tak and Nie; true for Tak.
    virtual bool question(QWidget* parent, const QString& text) = 0;
    // A modal dialog titled `title` asking for an own entry: the emoticon ("Grymka") and its
    // meaning ("Objaśnienie"), filled in with `texts`, with OK and Anuluj. The texts as entered
    // on OK, nothing on Anuluj; whether they make an entry is for the caller to judge.
    virtual std::optional<OwnEntryTexts> askOwnEntry(QWidget* parent, const QString& title,
                                                     const OwnEntryTexts& texts) = 0;
    // A modal dialog to choose a file to read; its path, or empty text when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title) = 0;
    // A busy cursor over the program's windows while `busy`, e.g. while a save waits for
    // another program; the normal cursor again after setBusy(false).
    virtual void setBusy(bool busy) = 0;
    // Ends the program at once with exit code 0; no further handler runs.
    virtual void endProgram() = 0;
};

// The program's title, shown by every message box.
inline const QString kProgramTitle = QStringLiteral("Grymka");

}  // namespace grymka::gui
