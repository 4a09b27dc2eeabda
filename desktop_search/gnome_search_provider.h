#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace grymka::desktop {

class SearchService;

// A serialized GIcon in the form g_icon_deserialize() reads, (sv): ("bytes", <ay>) for a
// picture's bytes.
struct SerializedIcon {
    QString kind;
    QDBusVariant value;
};

// GNOME Shell's search provider. A result's id is the entry's id; its metas are the emoticon
// (name, and clipboardText, which the shell copies when the result is activated: under Wayland a
// program without a window cannot), the meaning (description) and, for an emoji, its picture
// (icon). An id the dictionary no longer holds gets no meta.
class GnomeSearchProvider : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    explicit GnomeSearchProvider(SearchService* service);

public slots:
    // Each method's last parameter is the question itself, not part of the D-Bus signature: the
    // errors answer it.
    QStringList GetInitialResultSet(const QStringList& terms);
    // The whole search again: as cheap as filtering the previous results, and it ranks anew.
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& ids);
    // The shell copies the emoticon itself; there is nothing more to do than to know the id.
    void ActivateResult(const QString& id, const QStringList& terms, uint timestamp);
    // Opens the main window with what the terms find.
    void LaunchSearch(const QStringList& terms, uint timestamp);

private:
    QStringList resultSet(const QStringList& terms);

    SearchService& service_;
};

}  // namespace grymka::desktop

Q_DECLARE_METATYPE(grymka::desktop::SerializedIcon)
