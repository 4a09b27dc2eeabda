#pragma once

#include <QDBusContext>
#include <QDBusError>
#include <QString>
#include <exception>
#include <new>

#include "core/files/load_error.h"

namespace grymka::desktop {

// Answers the question being handled with a D-Bus error instead of its answer, on the connection
// it came in on. `context` is the object the adaptors hang from, which Qt D-Bus tells about the
// call; the method's own answer is dropped after this.
inline void refuse(const QDBusContext& context, QDBusError::ErrorType type, const QString& text) {
    context.sendErrorReply(type, text);
}

// Runs one question's work and returns its answer; when the work throws, the caller gets a D-Bus
// error instead (its Polish message names the dictionary's file) and the service goes on.
template <typename Result, typename Work>
Result answerOrError(const QDBusContext& context, Result fallback, Work&& work) {
    try {
        return work();
    } catch (const LoadError& error) {
        refuse(context, QDBusError::Failed, QString::fromUtf8(error.what()));
    } catch (const std::bad_alloc&) {
        refuse(context, QDBusError::NoMemory, QStringLiteral("brak pamięci"));
    } catch (const std::exception& error) {
        refuse(context, QDBusError::Failed, QString::fromUtf8(error.what()));
    }
    return fallback;
}

inline QString unknownIdMessage(const QString& id) {
    // An id may be as long as the caller likes; the message shows its beginning.
    return QStringLiteral("Nie ma wpisu o identyfikatorze „%1”.").arg(id.left(64));
}

}  // namespace grymka::desktop
