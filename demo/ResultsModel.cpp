#include "demo/ResultsModel.h"

#include "platform/runtime/Errors.h"

#include <QMetaMethod>
#include <QMetaObject>

namespace tvl::demo {

namespace {

constexpr int kStateOpen = 1;

// The recordset object's members, looked up once per bind: a copy calls them once per cell.
struct RecordsetMembers {
    QMetaMethod fieldName, moveFirst, moveNext, value;
    QMetaProperty eof;

    bool find(const QMetaObject* mo)
    {
        auto method = [mo](const char* signature) {
            const int i = mo->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
            return i < 0 ? QMetaMethod() : mo->method(i);
        };
        fieldName = method("FieldName(int)");
        moveFirst = method("MoveFirst()");
        moveNext = method("MoveNext()");
        value = method("Value(QVariant)");
        const int e = mo->indexOfProperty("EOF");
        if (e >= 0) eof = mo->property(e);
        return fieldName.isValid() && moveFirst.isValid() && moveNext.isValid() && value.isValid() && eof.isValid() &&
               mo->indexOfProperty("State") >= 0 && mo->indexOfProperty("FieldCount") >= 0;
    }
};

}  // namespace

Status ResultsModel::bind(const QSharedPointer<QObject>& results)
{
    static const QString kSource = QStringLiteral("dgrDemo");
    if (!results) return errors::objectRequired(kSource, QStringLiteral("There are no query results to show."));
    RecordsetMembers rs;
    if (!rs.find(results->metaObject()))
        return errors::memberNotSupported(QString::fromLatin1(results->metaObject()->className()),
                                          QStringLiteral("the recordset's members"));
    QObject* o = results.data();

    QStringList fields;
    std::vector<QVariantList> rows;
    if (o->property("State").toInt() == kStateOpen) {
        const int count = o->property("FieldCount").toInt();
        for (int i = 0; i < count; ++i) {
            QString name;
            rs.fieldName.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(QString, name), Q_ARG(int, i));
            fields << name;
        }
        bool moved = false;
        rs.moveFirst.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(bool, moved));
        while (moved && !rs.eof.read(o).toBool()) {
            QVariantList row;
            row.reserve(count);
            for (int i = 0; i < count; ++i) {
                QVariant v;
                rs.value.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(QVariant, v), Q_ARG(QVariant, QVariant(i)));
                row << v;
            }
            rows.push_back(std::move(row));
            rs.moveNext.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(bool, moved));
        }
    }
    beginResetModel();
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    bound_ = true;
    endResetModel();
    return {};
}

void ResultsModel::unbind()
{
    beginResetModel();
    fields_.clear();
    rows_.clear();
    bound_ = false;
    endResetModel();
}

int ResultsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fields_.size()); }

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(rows_.size())) return {};
    const QVariantList& row = rows_[size_t(index.row())];
    return index.column() < row.size() ? row[index.column()] : QVariant();
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < fields_.size() ? fields_[section] : QVariant();
    return section + 1;
}

}  // namespace tvl::demo
