// The desktop search service's questions. On the shipped dictionary with an own file of 1,000
// entries: one search as the service answers it (ranked, with the ids), and the metas of twenty
// answers (with an emoji's picture). Over D-Bus, on the session bus where the installed service
// can be started (bench/run.sh runs this under dbus-run-session): a question to the running
// service, and the first answer of a service that D-Bus has to start (the service is ended
// before each, out of the timing).
//
//   desktop_search_bench [Google Benchmark flags]

#include <benchmark/benchmark.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QThread>
#include <array>
#include <filesystem>
#include <string>

#include "desktop_search/answers.h"
#include "tests/support/temp_folder.h"

namespace {

const QString kService = QStringLiteral("example.grymka.Grymka.SearchProvider");
const QString kPath = QStringLiteral("/example/grymka/Grymka/SearchProvider");
const QString kGnome = QStringLiteral("org.gnome.Shell.SearchProvider2");

// An exact emoticon, a variant, an emoji with a tone, a Polish word, two words, one letter.
const std::array<QString, 6> kQueries = {QStringLiteral(":-P"),
                                         QStringLiteral(":)))"),
                                         QStringLiteral("👍🏽"),
                                         QStringLiteral("placz"),
                                         QStringLiteral("usmiech szeroki"),
                                         QStringLiteral("x")};

std::string ownFileText() {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += ":-" + std::to_string(i) + " ## własna grymka numer " + std::to_string(i) +
                " – uśmiech\n";
    }
    return text;
}

struct Dictionaries {
    TempFolder folder;
    std::filesystem::path ownFile = folder.write("grymy.dat", ownFileText());
};

void BM_Search(benchmark::State& state) {
    const Dictionaries files;
    grymka::desktop::Answers answers(GRYMKA_SHIPPED_DICTIONARY, files.ownFile);
    const QString& query = kQueries.at(static_cast<std::size_t>(state.range(0)));
    answers.search(query);  // the first question builds the indexes
    for (auto _ : state) {
        benchmark::DoNotOptimize(answers.search(query));
    }
    state.SetLabel(query.toStdString());
}
BENCHMARK(BM_Search)->DenseRange(0, kQueries.size() - 1)->Unit(benchmark::kMicrosecond);

void BM_TwentyMetas(benchmark::State& state) {
    const Dictionaries files;
    grymka::desktop::Answers answers(GRYMKA_SHIPPED_DICTIONARY, files.ownFile);
    QStringList ids;
    for (const auto& answer : answers.search(QStringLiteral("twarz"))) {
        ids << answer.id;
    }
    for (auto _ : state) {
        for (const QString& id : ids) {
            benchmark::DoNotOptimize(answers.find(id));
        }
    }
    state.SetLabel(std::to_string(ids.size()) + " ids");
}
BENCHMARK(BM_TwentyMetas)->Unit(benchmark::kMicrosecond);

QDBusMessage question(const QString& query) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kGnome,
                                                       QStringLiteral("GetInitialResultSet"));
    call << QStringList{query};
    return call;
}

bool ask(benchmark::State& state, const QString& query) {
    const QDBusReply<QStringList> reply = QDBusConnection::sessionBus().call(question(query));
    if (!reply.isValid() || reply.value().isEmpty()) {
        state.SkipWithError(("no answer: " + reply.error().message()).toStdString().c_str());
        return false;
    }
    return true;
}

bool busReady(benchmark::State& state) {
    if (!QDBusConnection::sessionBus().isConnected()) {
        state.SkipWithError("no session bus (bench/run.sh runs this under dbus-run-session)");
        return false;
    }
    return true;
}

// Ends the running service and waits until its name and its process are gone.
void endService() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const QDBusReply<uint> pid = bus->servicePid(kService);
    if (!pid.isValid()) {
        return;
    }
    ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
    while (bus->isServiceRegistered(kService).value() ||
           std::filesystem::exists("/proc/" + std::to_string(pid.value()))) {
        QThread::msleep(1);
    }
}

void BM_QuestionToTheRunningService(benchmark::State& state) {
    if (!busReady(state) || !ask(state, QStringLiteral("placz"))) {
        return;
    }
    for (auto _ : state) {
        if (!ask(state, QStringLiteral("placz"))) {
            break;
        }
    }
}
BENCHMARK(BM_QuestionToTheRunningService)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ActivationToFirstAnswer(benchmark::State& state) {
    if (!busReady(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        endService();
        state.ResumeTiming();
        if (!ask(state, QStringLiteral("placz"))) {
            break;
        }
    }
}
BENCHMARK(BM_ActivationToFirstAnswer)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A service left running would keep the private bus's session open.
    if (QDBusConnection::sessionBus().isConnected()) {
        endService();
    }
    return 0;
}
