// grymka-copy -- TEXT: puts TEXT on the clipboard and keeps it there until another program takes
// the clipboard. The desktop search service starts it to copy where no Klipper is on the bus;
// the service itself has no connection to the display, so that it starts quickly.
#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--") != 0) {
        std::fprintf(stderr, "Użycie: grymka-copy -- TEKST\n");
        return 2;
    }
    const QString text = QString::fromUtf8(argv[2]);
    // Qt reads its own options (-platform, -display ...) from the arguments: the text is none.
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    if (!clipboard->ownsClipboard()) {
        // The platform took a copy, or (Wayland without a window) refused it: nothing to hold.
        return clipboard->text() == text ? 0 : 1;
    }
    QObject::connect(clipboard, &QClipboard::changed, &application, [clipboard] {
        if (!clipboard->ownsClipboard()) {
            QGuiApplication::quit();
        }
    });
    return QGuiApplication::exec();
}
