#pragma once

#include <QDBusAbstractAdaptor>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace grymka::desktop {

class SearchService;

// One answer as KRunner reads it, a(sssida{sv}): id, text, icon name, KRunner's match type,
// relevance from 0 to 1, properties ("subtext": the meaning).
struct RemoteMatch {
    QString id;
    QString text;
    QString iconName;
    int type = 0;
    double relevance = 0;
    QVariantMap properties;
};

// One of the runner's actions, a(sss): id, text, icon name.
struct RemoteAction {
    QString id;
    QString text;
    QString iconName;
};

// KRunner's D-Bus runner. The default action (an empty action id) copies the emoticon, as the
// first of the three actions does; the others copy the meaning and show the entry in the main
// window.
class KRunnerRunner : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
public:
    explicit KRunnerRunner(SearchService* service);

public slots:
    // The last parameter is the question itself, not part of the D-Bus signature: the errors
    // answer it.
    QList<RemoteMatch> Match(const QString& query);
    QList<RemoteAction> Actions();
    void Run(const QString& matchId, const QString& actionId);
    void Teardown();

private:
    SearchService& service_;
};

}  // namespace grymka::desktop

Q_DECLARE_METATYPE(grymka::desktop::RemoteMatch)
Q_DECLARE_METATYPE(grymka::desktop::RemoteAction)
