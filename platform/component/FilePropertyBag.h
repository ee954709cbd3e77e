#pragma once
// A property bag kept in memory and saved to / loaded from a JSON file:
//   {"format":"tvl-propertybag","version":1,
//    "properties":[{"name":"TVLFormLeft","type":"Long","value":2295}, ...]}
// Types: Boolean (JSON bool), Long (integer), Number (double), String, Picture (base64 PNG, ""
// for an empty picture), Font (QFont::toString()), Empty (null). Keys keep the order they were
// first written in; writing a key again replaces its value in place. A value that is a JSON
// object or list is not a setting: such a file is refused.
//
// Save writes a temporary file beside the target and renames it into place, so a failed save
// keeps the previous file. Load replaces the bag's contents only when the whole file reads;
// otherwise the bag keeps what it held and the Status says why.
// Not thread-safe: use one bag from one thread.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/component/PropertyBag.h"

namespace tvl::component {

class FilePropertyBag : public QObject, public PropertyBag {
    Q_OBJECT
    Q_INTERFACES(tvl::component::PropertyBag)

public:
    explicit FilePropertyBag(QObject* parent = nullptr) : QObject(parent) {}

    Result<QVariant> ReadProperty(const QString& name, const QVariant& defaultValue) override;
    Status WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) override;

    Status Load(const QString& path);
    Status Save(const QString& path) const;

    QStringList keys() const;
    bool contains(const QString& name) const;
    // Removes a key (absent keys read as their default).
    void remove(const QString& name);
    void clear()
    {
        entries_.clear();
        index_.clear();
    }

private:
    struct Entry {
        QString name;
        QVariant value;
    };
    int indexOf(const QString& name) const;
    void reindex();
    QList<Entry> entries_;
    QHash<QString, int> index_;  // case-folded name -> position in entries_
};

}  // namespace tvl::component
