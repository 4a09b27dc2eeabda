/*
 * Implements GnomeShortcut by running gsettings as a child process for every read and write;
 * nothing is cached, so each method asks the desktop again. Values go out as GVariant text built
 * by variantString and variantStringList, and come back read by variantStrings. The program's keys
 * live under kKeybinding: add writes them before listing the path, and remove takes the path off
 * the list before resetting them.
 */
#include <QProcess>
#include <QProcessEnvironment>

#include "shortcut_dialog/gnome_shortcut.h"

namespace grymka::gui {

namespace {

const QString kMediaKeys = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString kList = QStringLiteral("custom-keybindings");
// The relocatable schema joined to the program's path by a colon, which is how gsettings addresses
// one custom keybinding.
const QString kKeybinding =
    QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:") +
    GnomeShortcut::kPath;
// Where else GNOME keeps shortcuts, for telling which bindings are taken.
const QStringList kShortcutSchemas = {QStringLiteral("org.gnome.desktop.wm.keybindings"),
                                      QStringLiteral("org.gnome.shell.keybindings"),
                                      QStringLiteral("org.gnome.mutter.keybindings"), kMediaKeys};

// The outcome of one gsettings run; ok only for a normal exit with code 0.
struct Run {
    bool ok = false;
    QString output;
    QString error;
};

// Blocks the caller for up to 5 s while the program starts, then up to 10 s while it runs.
Run gsettings(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    Run run;
    if (!process.waitForStarted(5000)) {
        run.error = QStringLiteral("Nie można uruchomić programu gsettings.");
        return run;
    }
    process.waitForFinished(10000);
    run.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    run.error = QString::fromUtf8(process.readAllStandardError()).trimmed();
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // Every failure leaves a reason in error, since callers show it to the user.
    if (!run.ok && run.error.isEmpty()) {
        run.error = QStringLiteral("gsettings zakończył się błędem.");
    }
    return run;
}

// The strings of a GVariant text: "['a', 'b']", "@as []", "'<Primary>g'", and a string that
// holds a single quote, which GVariant writes in double quotes: "\"'a b' c\"".
QStringList variantStrings(const QString& text) {
    QStringList strings;
    // An opening quote starts a string that ends at the same quote character, so the other kind of
    // quote stays inside it, and a backslash takes the next character as it is. Brackets, commas
    // and "@as" outside quotes are skipped: "['a', 'b']" gives a and b.
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar quote = text.at(at);
        if (quote != QLatin1Char('\'') && quote != QLatin1Char('"')) {
            continue;
        }
        QString value;
        for (++at; at < text.size() && text.at(at) != quote; ++at) {
            if (text.at(at) == QLatin1Char('\\') && at + 1 < text.size()) {
                ++at;
            }
            value.append(text.at(at));
        }
        strings.append(value);
    }
    return strings;
}

// Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
// doubled too: a'b becomes 'a\'b'.
QString variantString(QString text) {
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    text.replace(QLatin1String("'"), QLatin1String("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString variantStringList(const QStringList& strings) {
    QStringList quoted;
    for (const QString& text : strings) {
        quoted.append(variantString(text));
    }
    return QStringLiteral("[") + quoted.join(QStringLiteral(", ")) + QStringLiteral("]");
}

// Empty when the run fails or prints no string.
QString keyOfOurs(const QString& key) {
    const Run run = gsettings({QStringLiteral("get"), kKeybinding, key});
    const QStringList values = variantStrings(run.output);
    return run.ok && !values.isEmpty() ? values.first() : QString();
}

}  // namespace

GnomeShortcut::GnomeShortcut(bool anyDesktop) : anyDesktop_(anyDesktop) {}

// XDG_CURRENT_DESKTOP can list several names, as "ubuntu:GNOME", so any part that is GNOME counts;
// list-keys then checks that the media keys' schema is there.
bool GnomeShortcut::available() {
    const QString desktop =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    if (!anyDesktop_ && !desktop.split(QLatin1Char(':')).contains(QLatin1String("GNOME"))) {
        return false;
    }
    return gsettings({QStringLiteral("list-keys"), kMediaKeys}).ok;
}

QStringList GnomeShortcut::customKeybindings() {
    return variantStrings(gsettings({QStringLiteral("get"), kMediaKeys, kList}).output);
}

std::optional<ShortcutSpec> GnomeShortcut::installed() {
    // Only the listing counts as installed; keys left under the path while it is not listed are
    // not reported.
    if (!customKeybindings().contains(kPath)) {
        return std::nullopt;
    }
    return ShortcutSpec{keyOfOurs(QStringLiteral("name")), keyOfOurs(QStringLiteral("command")),
                        keyOfOurs(QStringLiteral("binding"))};
}

QStringList GnomeShortcut::takenBindings() {
    QStringList taken;
    for (const QString& schema : kShortcutSchemas) {
        // "schema key value" lines; a value is one binding or a list of them.
        const Run run = gsettings({QStringLiteral("list-recursively"), schema});
        for (const QString& line : run.output.split(QLatin1Char('\n'))) {
            // The value is everything after the second space; a list value gives each of its
            // bindings: "org.gnome.shell.keybindings toggle-overview ['<Super>s']" gives <Super>s.
            taken += variantStrings(line.section(QLatin1Char(' '), 2));
        }
    }
    // The user's custom shortcuts; the program's path is skipped, as takenBindings promises.
    for (const QString& path : customKeybindings()) {
        if (path == kPath) {
            continue;
        }
        const Run run = gsettings(
            {QStringLiteral("get"),
             QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:") +
                 path,
             QStringLiteral("binding")});
        taken += variantStrings(run.output);
    }
    // Drops the empty strings that '' values give.
    taken.removeAll(QString());
    return taken;
}

bool GnomeShortcut::add(const ShortcutSpec& shortcut, QString& error) {
    const std::pair<QString, QString> keys[] = {{QStringLiteral("name"), shortcut.name},
                                                {QStringLiteral("command"), shortcut.command},
                                                {QStringLiteral("binding"), shortcut.binding}};
    // The keys are written first, so by the time the path joins the list the shortcut is complete;
    // a failed write stops before it is listed.
    for (const auto& [key, value] : keys) {
        if (const Run run =
                gsettings({QStringLiteral("set"), kKeybinding, key, variantString(value)});
            !run.ok) {
            error = run.error;
            return false;
        }
    }
    QStringList paths = customKeybindings();
    // Already listed: rewriting the keys was all the change needed.
    if (paths.contains(kPath)) {
        return true;
    }
    // Appended at the end, so the user's paths keep their order.
    paths.append(kPath);
    const Run run = gsettings({QStringLiteral("set"), kMediaKeys, kList, variantStringList(paths)});
    error = run.error;
    return run.ok;
}

bool GnomeShortcut::remove(QString& error) {
    QStringList paths = customKeybindings();
    // If the path was not listed, the list is not written at all.
    if (paths.removeAll(kPath) > 0) {
        // An empty list is written as GSettings' default.
        const Run run =
            paths.isEmpty()
                ? gsettings({QStringLiteral("reset"), kMediaKeys, kList})
                : gsettings({QStringLiteral("set"), kMediaKeys, kList, variantStringList(paths)});
        if (!run.ok) {
            error = run.error;
            return false;
        }
    }
    // The keys are reset only after the path is off the list, so no listed path ever has emptied
    // keys.
    for (const char* key : {"name", "command", "binding"}) {
        if (const Run run = gsettings({QStringLiteral("reset"), kKeybinding, QLatin1String(key)});
            !run.ok) {
            error = run.error;
            return false;
        }
    }
    return true;
}

// This platform always gets the GNOME implementation; available() decides whether it can be used.
std::unique_ptr<DesktopShortcut> platformDesktopShortcut() {
    return std::make_unique<GnomeShortcut>();
}

}  // namespace grymka::gui
