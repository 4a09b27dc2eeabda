/*
 * Answers KRunner's krunner1 calls from the SearchService's Answers and DesktopActions. Match
 * turns each search answer into a RemoteMatch: the entry id, the emoticon as text, a match type, a
 * falling relevance, and the meaning as subtext. Actions offers three action ids. Run finds the
 * match id again and dispatches on the action id to a copy or to showInProgram. Every slot calls
 * noteQuestion first, and the operators give the structure signatures that the constructor
 * registers.
 */
#include "desktop_search/krunner_runner.h"

#include <QDBusArgument>
#include <QDBusMetaType>

#include "desktop_search/search_service.h"
#include "desktop_search/service_errors.h"

namespace grymka::desktop {

// The field order here fixes the (sssida{sv}) signature, and operator>> must follow it.
QDBusArgument& operator<<(QDBusArgument& argument, const RemoteMatch& match) {
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance
             << match.properties;
    argument.endStructure();
    return argument;
}

// Fields are read in exactly the order operator<< writes them.
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteMatch& match) {
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >>
        match.properties;
    argument.endStructure();
    return argument;
}

// Writes the (sss) structure: id, text, icon name.
QDBusArgument& operator<<(QDBusArgument& argument, const RemoteAction& action) {
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteAction& action) {
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

namespace {

// The same constants are offered by Actions and compared in Run, so the two always agree on the
// ids.
const QString kCopyEmoticon = QStringLiteral("kopiuj-grymke");
const QString kCopyMeaning = QStringLiteral("kopiuj-objasnienie");
const QString kShow = QStringLiteral("pokaz");
const QString kIcon = QStringLiteral("grymka");

// KRunner's QueryMatch::Type.
constexpr int kExactMatch = 100;
constexpr int kPossibleMatch = 30;

// Exact gives 1.0, Variant and InText 0.9, Prefix 0.7, and Meaning falls through the switch to
// 0.5.
double baseRelevance(MatchKind kind) {
    switch (kind) {
        case MatchKind::Exact:
            return 1.0;
        case MatchKind::Variant:
        case MatchKind::InText:
            return 0.9;
        case MatchKind::Prefix:
            return 0.7;
        case MatchKind::Meaning:
            break;
    }
    return 0.5;
}

}  // namespace

KRunnerRunner::KRunnerRunner(SearchService* service)
    : QDBusAbstractAdaptor(service), service_(*service) {
    qDBusRegisterMetaType<RemoteMatch>();
    qDBusRegisterMetaType<QList<RemoteMatch>>();
    qDBusRegisterMetaType<RemoteAction>();
    qDBusRegisterMetaType<QList<RemoteAction>>();
}

QList<RemoteMatch> KRunnerRunner::Match(const QString& query) {
    service_.noteQuestion();
    return answerOrError(service_, QList<RemoteMatch>(), [&] {
        QList<RemoteMatch> matches;
        for (const Answer& answer : service_.answers().search(query)) {
            // Variant and InText count as exact matches together with Exact; Prefix and Meaning
            // get the possible-match type.
            const bool exact = answer.kind == MatchKind::Exact ||
                               answer.kind == MatchKind::Variant ||
                               answer.kind == MatchKind::InText;
            // KRunner sorts by relevance: each answer a little below the one before it.
            const double relevance = baseRelevance(answer.kind) - 0.01 * matches.size();
            // The answer's id goes back to KRunner as the match id, which Run later passes to
            // find.
            matches << RemoteMatch{answer.id, answer.emoticon,
                                   kIcon,     exact ? kExactMatch : kPossibleMatch,
                                   relevance, {{QStringLiteral("subtext"), answer.meaning}}};
        }
        return matches;
    });
}

QList<RemoteAction> KRunnerRunner::Actions() {
    service_.noteQuestion();
    // Action ids and texts in the order KRunner shows them; the default action is not listed,
    // because Run handles an empty id itself.
    return {{kCopyEmoticon, QStringLiteral("Kopiuj grymkę"), QStringLiteral("edit-copy")},
            {kCopyMeaning, QStringLiteral("Kopiuj objaśnienie"), QStringLiteral("edit-copy")},
            {kShow, QStringLiteral("Pokaż w programie Grymka ++"), kIcon}};
}

void KRunnerRunner::Run(const QString& matchId, const QString& actionId) {
    service_.noteQuestion();
    answerOrError(service_, false, [&] {
        // The match id is an entry id from Match; if its entry has gone since, the call is refused
        // with InvalidArgs.
        const std::optional<Answer> answer = service_.answers().find(matchId);
        if (!answer) {
            refuse(service_, QDBusError::InvalidArgs, unknownIdMessage(matchId));
            return false;
        }
        QString error;
        bool done = false;
        // An empty action id is KRunner's default action and copies the emoticon, just as the
        // first listed action does.
        if (actionId.isEmpty() || actionId == kCopyEmoticon) {
            done = service_.actions().copy(answer->emoticon, error);
        } else if (actionId == kCopyMeaning) {
            done = service_.actions().copy(answer->meaning, error);
        } else if (actionId == kShow) {
            // Shows the entry with the Filter listing, so grymka is started with "--filtr="
            // followed by the emoticon.
            done =
                service_.actions().showInProgram(ProgramListing::Filter, answer->emoticon, error);
        } else {
            refuse(service_, QDBusError::InvalidArgs,
                   QStringLiteral("Nie ma akcji „%1”.").arg(actionId.left(64)));
            return false;
        }
        // On failure, `error` holds the reason that copy or showInProgram filled in.
        if (!done) {
            refuse(service_, QDBusError::Failed, error);
        }
        return done;
    });
}

// Teardown does nothing but put off the idle end.
void KRunnerRunner::Teardown() {
    service_.noteQuestion();
}

}  // namespace grymka::desktop
