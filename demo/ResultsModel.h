#pragma once
// The rows of a query's results as dgrDemo shows them, read from the results object the control
// hands over with QueryExecuted as the view asks for them. The object is read by name, as any
// host reads it: State, RecordCount, FieldCount, FieldName, Value and the Move members.
//
// Binding keeps a reference to the object and reads only its field names and row count, so the
// host's handler returns at once whatever the size of the results. Rows are read in blocks of
// kBlockRows when the view first shows one of them, and the last kKeptBlocks blocks stay, so that
// the grid holds a few hundred rows whatever the size of the results. This model is the only
// reader of the object's cursor: it knows where the cursor stands and moves it the shortest way.
//
// The control closes the rows it handed out when its link to the designer ends (a new designer,
// the control's end). A grid whose results have closed shows nothing: each read checks State
// first, and the model empties itself once it finds them closed; it never reads closed rows.
//
// Each cell shows its value as the designer's grid does (platform/runtime/CellText.h): numbers to
// 15 significant digits (whole numbers in full) and dates year first with their seconds, both at
// the right, Booleans as True/False.
//
// A recordset that was never opened (nothing ran, as in unbound mode) binds as an empty grid. An
// object that is missing or is not a recordset fails to bind and leaves the model as it was.
#include "platform/runtime/Error.h"

#include <QAbstractTableModel>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tvl::demo {

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBlockRows = 64;
    static constexpr int kKeptBlocks = 6;

    using QAbstractTableModel::QAbstractTableModel;

    Status bind(const QSharedPointer<QObject>& results);
    void unbind();
    bool isBound() const { return bound_; }
    // Rows read from the results and kept now (at most kBlockRows * kKeptBlocks).
    int keptRows() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The results object's members, looked up once per bind.
    struct Members {
        QMetaMethod fieldName, moveFirst, moveLast, moveNext, movePrevious, value, shownValue;
        QMetaProperty state, recordCount, fieldCount;
        bool find(const QMetaObject* mo);
    };

private:
    struct Block {
        int first = 0;
        int rows = 0;
        std::vector<QVariant> cells;  // rows x columns, row by row
        std::vector<QVariant> shown;  // what the designer's grid shows of each (ShownValue)
    };

    bool open() const;
    const Block* block(int index) const;
    bool moveTo(int row) const;
    bool move(const QMetaMethod& method) const;
    // Found closed while reading: empties the model once control is back in the event loop.
    void closedFound() const;
    void reset(QSharedPointer<QObject> results, QStringList fields, int rows);

    QSharedPointer<QObject> results_;
    Members members_;
    QStringList fields_;
    std::vector<QVariant> columns_;  // the Value arguments 0, 1, ...
    int rows_ = 0;
    bool bound_ = false;
    quint64 generation_ = 0;             // counts the bindings, so a late emptying spares a newer one
    mutable int position_ = -1;          // the row the cursor stands on, -1 when not known
    mutable std::vector<Block> blocks_;  // the most recently used last
    mutable bool emptying_ = false;
};

}  // namespace tvl::demo
