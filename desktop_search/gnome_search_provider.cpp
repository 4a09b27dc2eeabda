/*
 * Answers GNOME Shell's SearchProvider2 calls from the SearchService's Answers and DesktopActions.
 * Result sets are lists of entry ids from search. GetResultMetas turns each id back into an answer
 * with find, so an id has to stay meaningful between the two calls. Each slot first calls
 * noteQuestion to put off the service's idle end, then passes a fallback value and its work to
 * answerOrError. The SerializedIcon operators give the (sv) marshalling that the icon meta needs.
 */
#include "desktop_search/gnome_search_provider.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QFile>

#include "core/files/load_error.h"
#include "desktop_search/search_service.h"
#include "desktop_search/service_errors.h"
#include "resources/emoji_picture_index.h"

namespace grymka::desktop {

// The structure is written as kind then value, which gives the (sv) signature the header
// describes.
QDBusArgument& operator<<(QDBusArgument& argument, const SerializedIcon& icon) {
    argument.beginStructure();
    argument << icon.kind << icon.value;
    argument.endStructure();
    return argument;
}

// Fields must be read in the same order operator<< writes them.
const QDBusArgument& operator>>(const QDBusArgument& argument, SerializedIcon& icon) {
    argument.beginStructure();
    argument >> icon.kind >> icon.value;
    argument.endStructure();
    return argument;
}

namespace {

// The emoji's picture as a GIcon of its bytes: the pictures are compiled into the service, so
// nothing is installed for them and nothing is read from disk.
std::optional<SerializedIcon> pictureOf(const QString& emoticon) {
    // An empty path means the emoticon has no compiled-in picture, and its meta then gets no icon
    // key.
    const QString path = resources::emojiPicturePath(emoticon);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    QFile picture(path);
    // If the picture cannot be opened, the result still gets its meta, only without an icon.
    if (!picture.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The variant holds the whole file as a byte array, the "ay" part of ("bytes", <ay>).
    return SerializedIcon{QStringLiteral("bytes"), QDBusVariant(picture.readAll())};
}

}  // namespace

GnomeSearchProvider::GnomeSearchProvider(SearchService* service)
    : QDBusAbstractAdaptor(service), service_(*service) {
    // The types are registered before any call can be answered; QList<QVariantMap> is the aa{sv}
    // that GetResultMetas returns.
    qDBusRegisterMetaType<SerializedIcon>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

// Shared by the initial search and the subsearch: the terms are joined with spaces and searched
// with the default limit.
QStringList GnomeSearchProvider::resultSet(const QStringList& terms) {
    return answerOrError(service_, QStringList(), [&] {
        QStringList ids;
        for (const Answer& answer : service_.answers().search(Answers::queryOf(terms))) {
            ids << answer.id;
        }
        return ids;
    });
}

QStringList GnomeSearchProvider::GetInitialResultSet(const QStringList& terms) {
    service_.noteQuestion();
    return resultSet(terms);
}

QStringList GnomeSearchProvider::GetSubsearchResultSet(const QStringList& previousResults,
                                                       const QStringList& terms) {
    // The previous results are ignored and the search is run in full on the new terms.
    Q_UNUSED(previousResults);
    service_.noteQuestion();
    return resultSet(terms);
}

QList<QVariantMap> GnomeSearchProvider::GetResultMetas(const QStringList& ids) {
    service_.noteQuestion();
    return answerOrError(service_, QList<QVariantMap>(), [&] {
        QList<QVariantMap> metas;
        // Metas keep the order of the ids; an unknown id is skipped, so the list can be shorter
        // than ids.
        for (const QString& id : ids) {
            const std::optional<Answer> answer = service_.answers().find(id);
            if (!answer) {
                continue;
            }
            QVariantMap meta{{QStringLiteral("id"), answer->id},
                             {QStringLiteral("name"), answer->emoticon},
                             {QStringLiteral("description"), answer->meaning},
                             {QStringLiteral("clipboardText"), answer->emoticon}};
            // The icon is set only for an emoticon whose picture was found.
            if (const auto icon = pictureOf(answer->emoticon)) {
                meta.insert(QStringLiteral("icon"), QVariant::fromValue(*icon));
            }
            metas << meta;
        }
        return metas;
    });
}

void GnomeSearchProvider::ActivateResult(const QString& id, const QStringList& terms,
                                         uint timestamp) {
    Q_UNUSED(terms);
    Q_UNUSED(timestamp);
    service_.noteQuestion();
    answerOrError(service_, false, [&] {
        if (!service_.answers().find(id)) {
            // An id that no longer names an entry is refused with InvalidArgs.
            refuse(service_, QDBusError::InvalidArgs, unknownIdMessage(id));
        }
        return true;
    });
}

void GnomeSearchProvider::LaunchSearch(const QStringList& terms, uint timestamp) {
    Q_UNUSED(timestamp);
    service_.noteQuestion();
    answerOrError(service_, false, [&] {
        const QString query = Answers::queryOf(terms);
        QString error;
        // listingFor searches the query once more with a limit of one; for example, a query whose
        // best match is in a meaning starts grymka with "--szukaj=" followed by the query.
        if (!service_.actions().showInProgram(service_.answers().listingFor(query), query, error)) {
            refuse(service_, QDBusError::Failed, error);
        }
        return true;
    });
}

}  // namespace grymka::desktop
