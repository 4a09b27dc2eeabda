// GNOME's custom keybindings as the shortcut dialog changes them, through the real gsettings
// against a private settings backend (a key file in a temporary XDG_CONFIG_HOME, set by CTest):
// added once, kept beside the user's own, removed cleanly. Skipped where GNOME's media keys
// schema is not installed.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "shortcut_dialog/gnome_shortcut.h"

using grymka::gui::GnomeShortcut;

namespace {

// The entry that plays the user's own shortcut. It lives under the media-keys custom-keybindings
// folder, and it ends in a slash because GSettings paths for a relocatable schema must end in one.
const QString kUsersPath =
    QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/");

// Runs the gsettings command and waits for it to finish, with Qt's default 30 s limit. Returns its
// trimmed standard output, such as "'<Super>t'" with the GVariant quotes kept. The exit status and
// error output are never checked, so a failed "set" only shows up in a later comparison.
QString gsettings(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Reads one key of the relocatable custom-keybinding schema at a given path, using gsettings'
// SCHEMA:PATH form.
QString customKey(const QString& path, const QString& key) {
    return gsettings({QStringLiteral("get"),
                      QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-"
                                     "keybinding:") +
                          path,
                      key});
}

}  // namespace

// Both test functions share one key-file backend, so whatever a function writes is still there for
// the next one.
class GnomeShortcutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The test writes through gsettings, so any backend other than the key file would change
        // settings outside the temporary folder. That is why this is a hard failure, not a skip.
        if (qgetenv("GSETTINGS_BACKEND") != "keyfile") {
            QFAIL("run with GSETTINGS_BACKEND=keyfile and a temporary XDG_CONFIG_HOME");
        }
        // available() is false when gsettings or the media keys schema cannot be used, and then
        // the whole case is skipped.
        GnomeShortcut shortcut(true);
        if (!shortcut.available()) {
            QSKIP(
                "no gsettings or no GNOME media keys schema (scripts/install-deps.sh "
                "gnome-shell)");
        }
    }

    void addedOnceBesideTheUsersOwnAndRemovedCleanly() {
        // The user's own shortcut, made as GNOME's Settings make one.
        gsettings({QStringLiteral("set"),
                   QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-"
                                  "keybinding:") +
                       kUsersPath,
                   QStringLiteral("binding"), QStringLiteral("'<Super>t'")});
        // The list of custom keybindings is given in GVariant text form, a string array naming
        // only the user's path.
        gsettings({QStringLiteral("set"),
                   QStringLiteral("org.gnome.settings-daemon.plugins.media-keys"),
                   QStringLiteral("custom-keybindings"), QStringLiteral("['%1']").arg(kUsersPath)});

        // The shortcut object is created only once the user's entry exists.
        GnomeShortcut shortcut(true);
        QVERIFY(!shortcut.installed().has_value());
        // The user's binding is reported without the GVariant quotes it is stored with.
        QVERIFY(shortcut.takenBindings().contains(QStringLiteral("<Super>t")));
        const grymka::gui::ShortcutSpec spec{
            QStringLiteral("Grymka ++: wyjaśnij zaznaczony tekst"),
            QStringLiteral("'/opt/a b/grymka' --wyjasnij-zaznaczenie"),
            QStringLiteral("<Primary><Alt>g")};
        // The second add must change nothing, so the list holds exactly two paths, the user's
        // first and kPath after it.
        for (int time = 0; time < 2; ++time) {
            QString error;
            QVERIFY2(shortcut.add(spec, error), qPrintable(error));
        }
        QCOMPARE(shortcut.customKeybindings(), (QStringList{kUsersPath, GnomeShortcut::kPath}));
        const auto installed = shortcut.installed();
        QVERIFY(installed.has_value());
        QCOMPARE(installed->name, spec.name);
        QCOMPARE(installed->command, spec.command);
        QCOMPARE(installed->binding, spec.binding);
        QVERIFY(!shortcut.takenBindings().contains(spec.binding));  // its own is not "taken"

        QString error;
        // Removal takes kPath out of the list and leaves the user's path and its binding
        // untouched. kPath's own command then reads back as an empty GVariant string.
        QVERIFY2(shortcut.remove(error), qPrintable(error));
        QCOMPARE(shortcut.customKeybindings(), QStringList{kUsersPath});
        QCOMPARE(customKey(kUsersPath, QStringLiteral("binding")), QStringLiteral("'<Super>t'"));
        QCOMPARE(customKey(GnomeShortcut::kPath, QStringLiteral("command")), QStringLiteral("''"));
        QVERIFY(!shortcut.installed().has_value());
    }

    void theLastOneRemovedLeavesTheDefault() {
        // Resetting the list puts it back to the schema's value, so this function does not depend
        // on what the previous one left behind.
        gsettings({QStringLiteral("reset"),
                   QStringLiteral("org.gnome.settings-daemon.plugins.media-keys"),
                   QStringLiteral("custom-keybindings")});
        GnomeShortcut shortcut(true);
        QString error;
        QVERIFY(shortcut.add(
            {QStringLiteral("x"), QStringLiteral("grymka"), QStringLiteral("<Primary><Alt>g")},
            error));
        QCOMPARE(shortcut.customKeybindings(), QStringList{GnomeShortcut::kPath});
        QVERIFY(shortcut.remove(error));
        // Once the last entry is removed, the list reads back empty.
        QCOMPARE(shortcut.customKeybindings(), QStringList{});
    }
};

// A QCoreApplication is enough here, because nothing is shown on screen.
QTEST_GUILESS_MAIN(GnomeShortcutTest)
#include "tst_gnome_shortcut.moc"
