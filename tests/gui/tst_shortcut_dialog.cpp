// "Skrót klawiszowy...": what the dialog offers and says on a desktop that takes shortcuts and on
// one that does not, adding only on the user's word and removing again, with a fake desktop.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "shortcut_dialog/shortcut_dialog.h"
#include "tests/support/fake_desktop_shortcut.h"

using grymka::gui::ShortcutDialog;

// Drives the shortcut dialog against a FakeDesktopShortcut whose fields set what is taken, whether
// adding works, and what failure it reports, and which counts adds and removes.
class ShortcutDialogTest : public QObject {
    Q_OBJECT

private:
    // Reads the label named "shortcutText"; the dialog must have it, since the result is used
    // without a null check.
    static QString text(const ShortcutDialog& dialog) {
        return dialog.findChild<QLabel*>(QStringLiteral("shortcutText"))->text();
    }
    static QPushButton* button(const ShortcutDialog& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(QLatin1String(name));
    }

private slots:
    // Taken bindings come in desktop spellings such as <Control>, <Primary> and <Ctrl>, in either
    // letter case; the offer is written as Ctrl+Alt+G. Taking Ctrl+Alt+G moves the offer to
    // Ctrl+Alt+Y, while Super+G or Ctrl+Shift+G leave it alone.
    void offersTheFirstFreeBinding_data() {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("offered");
        QTest::newRow("nothing taken") << QStringList{} << QStringLiteral("Ctrl+Alt+G");
        QTest::newRow("Ctrl+Alt+G taken, written as GNOME may")
            << QStringList{"<Control><Alt>G"} << QStringLiteral("Ctrl+Alt+Y");
        QTest::newRow("unrelated bindings")
            << QStringList{"<Super>g", "<Primary><Shift>g"} << QStringLiteral("Ctrl+Alt+G");
        QTest::newRow("every offer taken")
            << QStringList{"<Primary><Alt>g", "<Ctrl><Alt>y", "<Super><Alt>g"} << QString();
    }
    void offersTheFirstFreeBinding() {
        QFETCH(QStringList, taken);
        QFETCH(QString, offered);
        FakeDesktopShortcut desktop;
        desktop.taken = taken;
        ShortcutDialog dialog(desktop, QStringLiteral("/usr/lib/grymka/grymka"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The add button shows only when there is a binding to offer.
        QCOMPARE(button(dialog, "addShortcut")->isVisible(), !offered.isEmpty());
        // Without an offer, the text must say "zajęte"; with one, it starts with "Skrót " and the
        // offered binding.
        QVERIFY(offered.isEmpty() ? text(dialog).contains(QStringLiteral("zajęte"))
                                  : text(dialog).startsWith(QStringLiteral("Skrót ") + offered));
        // The command, path plus flag, appears in the text either way.
        QVERIFY(
            text(dialog).contains(QLatin1String("/usr/lib/grymka/grymka --wyjasnij-zaznaczenie")));
        QCOMPARE(desktop.adds, 0);  // nothing is added before the user says so
    }

    void addsOnTheUsersWordAndRemoves() {
        FakeDesktopShortcut desktop;
        ShortcutDialog dialog(desktop, QStringLiteral("/opt/Moje programy/grymka"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(button(dialog, "addShortcut"), Qt::LeftButton);
        QCOMPARE(desktop.adds, 1);
        QVERIFY(desktop.ours.has_value());
        // Ctrl+Alt+G is stored in the desktop's own form, <Primary><Alt>g.
        QCOMPARE(desktop.ours->binding, QStringLiteral("<Primary><Alt>g"));
        // A path with a space stays one word of the command.
        QCOMPARE(desktop.ours->command,
                 QStringLiteral("'/opt/Moje programy/grymka' --wyjasnij-zaznaczenie"));
        // After adding, the add button hides and the remove button shows; removing brings the add
        // button back.
        QVERIFY(!button(dialog, "addShortcut")->isVisible());
        QVERIFY(button(dialog, "removeShortcut")->isVisible());
        QVERIFY(text(dialog).startsWith(QStringLiteral("Skrót Ctrl+Alt+G wyjaśnia")));

        QTest::mouseClick(button(dialog, "removeShortcut"), Qt::LeftButton);
        QCOMPARE(desktop.removes, 1);
        QVERIFY(!desktop.ours.has_value());
        QVERIFY(button(dialog, "addShortcut")->isVisible());
    }

    void aFailureIsSaid() {
        FakeDesktopShortcut desktop;
        desktop.failure = QStringLiteral("brak dostępu");
        ShortcutDialog dialog(desktop, QStringLiteral("grymka"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(button(dialog, "addShortcut"), Qt::LeftButton);
        // The fake's failure text follows a fixed Polish prefix, and nothing is kept as ours.
        QCOMPARE(text(dialog), QStringLiteral("Nie można dodać skrótu: brak dostępu"));
        QVERIFY(!desktop.ours.has_value());
    }

    void anotherDesktopIsToldTheCommand() {
        FakeDesktopShortcut desktop;
        // A desktop that cannot add shortcuts gets neither button, only the command to bind by
        // hand.
        desktop.canAdd = false;
        ShortcutDialog dialog(desktop, QStringLiteral("/usr/lib/grymka/grymka"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!button(dialog, "addShortcut")->isVisible());
        QVERIFY(!button(dialog, "removeShortcut")->isVisible());
        QVERIFY(
            text(dialog).contains(QLatin1String("/usr/lib/grymka/grymka --wyjasnij-zaznaczenie")));
        QVERIFY(text(dialog).contains(QLatin1String("KDE Plasma")));
    }
};

// Creates the application object and runs every slot above.
QTEST_MAIN(ShortcutDialogTest)
#include "tst_shortcut_dialog.moc"
