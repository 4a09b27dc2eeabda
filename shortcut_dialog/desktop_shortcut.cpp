/*
 * Picks which offered GTK binding is still free and turns a binding into the text a user reads.
 * Both work on strings alone and ask the desktop nothing.
 */
#include "shortcut_dialog/desktop_shortcut.h"

#include <QRegularExpression>

namespace grymka::gui {

namespace {

// In the order they are offered; freeBinding returns the first one not taken.
const QStringList kOfferedBindings = {QStringLiteral("<Primary><Alt>g"),
                                      QStringLiteral("<Primary><Alt>y"),
                                      QStringLiteral("<Super><Alt>g")};

// "<Control><Alt>G" and "<Primary><Alt>g" both become "<primary><alt>g", so they compare equal.
QString comparable(QString binding) {
    binding = binding.toLower();
    binding.replace(QLatin1String("<control>"), QLatin1String("<primary>"));
    binding.replace(QLatin1String("<ctrl>"), QLatin1String("<primary>"));
    return binding;
}

}  // namespace

QString freeBinding(const QStringList& taken) {
    QStringList used;
    for (const QString& binding : taken) {
        used.append(comparable(binding));
    }
    for (const QString& binding : kOfferedBindings) {
        if (!used.contains(comparable(binding))) {
            return binding;
        }
    }
    return {};
}

// Each <Name> becomes a capitalised word, with Primary and Control as Ctrl; the text after the
// last modifier is the key, upper-cased: "<Super><Alt>g" gives "Super+Alt+G".
QString readableBinding(const QString& binding) {
    static const QRegularExpression modifier(QStringLiteral("<([A-Za-z]+)>"));
    QStringList parts;
    qsizetype end = 0;
    for (auto match = modifier.globalMatch(binding); match.hasNext();) {
        const auto found = match.next();
        const QString name = found.captured(1).toLower();
        parts.append(name == QLatin1String("primary") || name == QLatin1String("control")
                         ? QStringLiteral("Ctrl")
                         : name.left(1).toUpper() + name.mid(1));
        end = found.capturedEnd();
    }
    parts.append(binding.mid(end).toUpper());
    return parts.join(QLatin1Char('+'));
}

}  // namespace grymka::gui
