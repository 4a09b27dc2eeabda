#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QString>
#include <exception>
#include <new>

#include "core/dictionary/load_error.h"

namespace grymka::desktop {

// Answers the question `message` with a D-Bus error instead of its answer.
inline void refuse(const QDBusMessage& message, QDBusError::ErrorType type, const QString& text) {
    message.setDelayedReply(true);  // no answer of the method's own after this one
    QDBusConnection::sessionBus().send(message.createErrorReply(type, text));
}

// Runs one question's work and returns its answer; when the work throws, the caller gets a D-Bus
// error instead (its Polish message names the dictionary's file) and the service goes on.
template <typename Result, typename Work>
Result answerOrError(const QDBusMessage& message, Result fallback, Work&& work) {
    try {
        return work();
    } catch (const LoadError& error) {
        refuse(message, QDBusError::Failed, QString::fromUtf8(error.what()));
    } catch (const std::bad_alloc&) {
        refuse(message, QDBusError::NoMemory, QStringLiteral("brak pamięci"));
    } catch (const std::exception& error) {
        refuse(message, QDBusError::Failed, QString::fromUtf8(error.what()));
    }
    return fallback;
}

inline QString unknownIdMessage(const QString& id) {
    // An id may be as long as the caller likes; the message shows its beginning.
    return QStringLiteral("Nie ma wpisu o identyfikatorze „%1”.").arg(id.left(64));
}

}  // namespace grymka::desktop
