#pragma once

#include <QApplication>

namespace grymka::gui {

class Toolkit;

// Reports a failure no handler dealt with: one box titled "Grymka" and the same line on
// standard error, with `detail` after it there when given. The caller then ends the program
// with a non-zero code.
void reportUntrappedError(Toolkit& toolkit, const QString& message, const QString& detail = {});

// The application object. An exception that escapes an event handler is reported as above and
// ends the program with exit code 1, instead of unwinding through the event loop: the last
// resort, as every command catches what it can. The box speaks Polish: the program's own
// errors (LoadError, SaveError, EntryError) in their words, anything else as "Nieoczekiwany
// błąd programu.", its own words on standard error only.
class GrymkaApplication final : public QApplication {
public:
    GrymkaApplication(int& argc, char** argv, Toolkit& toolkit);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Toolkit& toolkit_;
};

// Loads Qt's own Polish texts, so standard dialogs say "Anuluj" rather than "Cancel".
void installPolishTranslations(QApplication& application);

}  // namespace grymka::gui
