#pragma once
// The rows of a query's results as dgrDemo shows them. The results the control hands over with
// QueryExecuted are a recordset object read by name (State, FieldCount, FieldName, MoveFirst,
// EOF, Value, MoveNext); the control closes the last one it handed out when its event bridge
// ends, so binding copies every row at once and the grid keeps showing them afterwards.
//
// A recordset that was never opened (nothing ran, as in unbound mode) binds as an empty grid. An
// object that is missing or is not a recordset fails to bind and leaves the model as it was.
#include "platform/runtime/Error.h"

#include <QAbstractTableModel>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tvl::demo {

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    Status bind(const QSharedPointer<QObject>& results);
    void unbind();
    bool isBound() const { return bound_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList fields_;
    std::vector<QVariantList> rows_;
    bool bound_ = false;
};

}  // namespace tvl::demo
