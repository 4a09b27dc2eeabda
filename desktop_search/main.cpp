#include <QCoreApplication>
#include <QDBusConnection>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/dictionary/program_folder.h"
#include "core/own/own_file_path.h"
#include "desktop_search/answers.h"
#include "desktop_search/desktop_actions.h"
#include "desktop_search/search_service.h"

namespace {

// How long the service waits for the next question before it ends; GRYMKA_SEARCH_IDLE_MS sets
// it (tests wait less).
std::chrono::milliseconds idleTime() {
    using namespace std::chrono_literals;
    if (const char* setting = std::getenv("GRYMKA_SEARCH_IDLE_MS")) {
        char* end = nullptr;
        const long milliseconds = std::strtol(setting, &end, 10);
        if (end != setting && *end == '\0' && milliseconds > 0) {
            return std::chrono::milliseconds(milliseconds);
        }
    }
    return 60s;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace grymka::desktop;
    // The dictionary loads on a thread while Qt and the bus connection start.
    const std::filesystem::path folder = grymka::runningProgramFolder();
    Answers answers(grymka::dictionaryPath(folder), grymka::ownDictionaryPath());
    const DesktopActions actions(folder);

    QCoreApplication application(argc, argv);
    SearchService service(answers, actions, idleTime());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (QString error; !service.publish(bus, error)) {
        std::fprintf(stderr, "grymka-search-provider: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return QCoreApplication::exec();
}
