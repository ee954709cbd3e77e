/*
 * Keeps named settings in the order they were first written, with index_ mapping each case-folded
 * name to its position so that every look-up ignores case. Save writes the bag as a JSON document:
 * a format tag, a version and a properties array in which each value carries a type tag. Load
 * reads such a document back and builds a new list and index aside, replacing the bag only when
 * the whole file has passed its checks. Remove rebuilds the index, because it shifts later
 * positions.
 */
#include "platform/component/FilePropertyBag.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QSaveFile>
#include <cmath>

#include "platform/component/PropertyValue.h"
#include "platform/runtime/Errors.h"

namespace tvl::component {

namespace {

const QString kSource = QStringLiteral("Property bag");
const QLatin1String kFormat("tvl-propertybag");
constexpr int kVersion = 1;
constexpr qint64 kMaxFileSize = qint64(64) * 1024 * 1024;  // a bag is settings, not data

// Each value becomes {name, type, value}. Every integer type is stored as "Long" through
// toLongLong, and float as well as double as "Number".
QJsonObject encode(const QString& name, const QVariant& value)
{
    QJsonObject o;
    o[QLatin1String("name")] = name;
    auto put = [&](const char* type, const QJsonValue& v) {
        o[QLatin1String("type")] = QLatin1String(type);
        o[QLatin1String("value")] = v;
    };
    switch (value.typeId()) {
    case QMetaType::UnknownType: put("Empty", QJsonValue::Null); break;
    case QMetaType::Bool: put("Boolean", value.toBool()); break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::ULong: put("Long", value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: put("Number", value.toDouble()); break;
    case QMetaType::QImage:
    case QMetaType::QPixmap:
    case QMetaType::QIcon: {
        // A value toPicture cannot convert falls back to an empty QVariant, whose QImage is null;
        // it is saved as empty text.
        const QImage image = toPicture(value).value_or(QVariant()).value<QImage>();
        QByteArray png;
        if (!image.isNull()) {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        put("Picture", QString::fromLatin1(png.toBase64()));
        break;
    }
    case QMetaType::QFont: put("Font", value.value<QFont>().toString()); break;
    // Any other type is kept as its text form, so a type with no text conversion is saved as empty
    // text.
    default: put("String", value.toString()); break;
    }
    return o;
}

// The value as the bag hands it out; a Picture or Font that does not decode comes back as its
// raw text, which the reader's conversion then refuses.
QVariant decode(const QJsonObject& o)
{
    const QString type = o.value(QLatin1String("type")).toString();
    const QJsonValue v = o.value(QLatin1String("value"));
    // A null or missing value gives an empty QVariant, whatever the type tag says.
    if (type == QLatin1String("Empty") || v.isNull() || v.isUndefined()) return QVariant();
    if (type == QLatin1String("Boolean") && v.isBool()) return v.toBool();
    if (type == QLatin1String("Long") && v.isDouble()) {
        // Only a whole number within 32 bits is a Long; any other number stays a double, which
        // the settings' conversion then refuses or rounds.
        const double d = v.toDouble();
        // For example, 42.0 comes back as qint32 42, while 42.5 or 3e10 come back as doubles.
        if (d >= -2147483648.0 && d <= 2147483647.0 && d == std::trunc(d)) return qint32(d);
        return d;
    }
    if (type == QLatin1String("Picture") && v.isString()) {
        const QByteArray png = QByteArray::fromBase64(v.toString().toLatin1());
        // Empty text is what encode writes for a null image, so it comes back as a null image
        // rather than as text.
        if (png.isEmpty() && v.toString().isEmpty()) return QImage();
        QImage image;
        if (image.loadFromData(png, "PNG")) return image;
        return v.toString();
    }
    if (type == QLatin1String("Font") && v.isString()) {
        QFont f;
        if (f.fromString(v.toString())) return f;
        return v.toString();
    }
    // Any other number is a Number (a double), whatever its type says, so that it is saved
    // back as the same kind.
    if (v.isDouble()) return v.toDouble();
    return v.toVariant();
}

}  // namespace

// Returns -1 for a name the bag does not hold.
int FilePropertyBag::indexOf(const QString& name) const { return index_.value(name.toCaseFolded(), -1); }

void FilePropertyBag::reindex()
{
    index_.clear();
    index_.reserve(entries_.size());
    for (int i = 0; i < entries_.size(); ++i) index_.insert(entries_[i].name.toCaseFolded(), i);
}

Result<QVariant> FilePropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue)
{
    const int i = indexOf(name);
    // A missing name returns the caller's default and adds nothing to the bag.
    return i < 0 ? defaultValue : entries_[i].value;
}

Status FilePropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& /*defaultValue*/)
{
    // Every value is kept, defaults included, so a saved file shows the whole configuration.
    if (name.isEmpty()) return errors::invalidCall(kSource, QStringLiteral("A property needs a name."));
    const int i = indexOf(name);
    if (i < 0) {
        // A new name goes at the end. Later writes under another case keep the first spelling and
        // position.
        index_.insert(name.toCaseFolded(), int(entries_.size()));
        entries_.append(Entry{name, value});
    } else {
        entries_[i].value = value;
    }
    return {};
}

QStringList FilePropertyBag::keys() const
{
    QStringList names;
    for (const Entry& e : entries_) names << e.name;
    return names;
}

bool FilePropertyBag::contains(const QString& name) const { return indexOf(name) >= 0; }

void FilePropertyBag::remove(const QString& name)
{
    const int i = indexOf(name);
    if (i >= 0) {
        entries_.removeAt(i);
        // removeAt shifts every later entry down by one, so the index is rebuilt. Removing
        // position 1 of three moves the third entry to position 1.
        reindex();
    }
}

Status FilePropertyBag::Save(const QString& path) const
{
    QJsonArray properties;
    for (const Entry& e : entries_) properties.append(encode(e.name, e.value));
    QJsonObject root;
    root[QLatin1String("format")] = kFormat;
    root[QLatin1String("version")] = kVersion;
    root[QLatin1String("properties")] = properties;

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the previous file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return errors::pathFileAccess(kSource, QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return errors::pathFileAccess(kSource, QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
    return {};
}

Status FilePropertyBag::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return errors::fileNotFound(kSource, QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > kMaxFileSize)
        return errors::loadingFromFile(kSource, QStringLiteral("%1: too large for a property bag").arg(path));
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A document that is not an object yields an empty root here; the check below rejects it.
    const QJsonObject root = doc.object();
    if (parseError.error != QJsonParseError::NoError || !doc.isObject() ||
        root.value(QLatin1String("format")).toString() != kFormat)
        return errors::loadingFromFile(kSource, QStringLiteral("%1: not a property bag file").arg(path));
    // A missing or non-numeric version reads as 0 and is refused.
    if (root.value(QLatin1String("version")).toInt() != kVersion)
        return errors::loadingFromFile(kSource, QStringLiteral("%1: unsupported property bag version").arg(path));

    QList<Entry> loaded;
    QHash<QString, int> index;
    const QJsonArray properties = root.value(QLatin1String("properties")).toArray();
    loaded.reserve(properties.size());
    index.reserve(properties.size());
    for (const QJsonValue& item : properties) {
        const QJsonObject o = item.toObject();
        const QString name = o.value(QLatin1String("name")).toString();
        if (name.isEmpty()) continue;  // an entry without a name cannot be asked for
        const QJsonValue value = o.value(QLatin1String("value"));
        // A setting is one value: an object or a list would be saved back as an empty text.
        if (value.isObject() || value.isArray())
            return errors::loadingFromFile(
                kSource, QStringLiteral("%1: the value of property \"%2\" is a list or an object, not a setting")
                             .arg(path, name));
        const QString key = name.toCaseFolded();
        const auto found = index.constFind(key);
        // Names that differ only in case merge: the later value wins, while the first spelling and
        // position stay.
        if (found != index.cend()) {
            loaded[*found].value = decode(o);
        } else {
            index.insert(key, int(loaded.size()));
            loaded.append(Entry{name, decode(o)});
        }
    }
    // The bag changes only here, so any refusal above leaves the earlier contents untouched.
    entries_ = std::move(loaded);
    index_ = std::move(index);
    return {};
}

}  // namespace tvl::component
