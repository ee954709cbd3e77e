/*
 * Binding looks up the results object's members and, only if State reads open, its field names and
 * clamped RecordCount, then reset() swaps everything at once. data() maps a row to its block
 * through block(), which serves blocks from a cache ordered oldest to most recently used, or reads
 * a new one by walking the cursor with moveTo() and calling Value and ShownValue per cell. The
 * const read path shares mutable state (cursor position, cache, emptying flag) with reset(). When
 * it finds the results closed, closedFound() queues an emptying that the generation counter
 * cancels if a newer bind or unbind came first.
 */
#include "demo/ResultsModel.h"

#include "platform/runtime/CellText.h"
#include "platform/runtime/Errors.h"

#include <QMetaObject>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tvl::demo {

namespace {

constexpr int kStateOpen = 1;

bool invokeBool(const QMetaMethod& method, QObject* o)
{
    bool ok = false;
    // False when the call cannot be made or when the member itself returns false.
    return method.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(bool, ok)) && ok;
}

}  // namespace

bool ResultsModel::Members::find(const QMetaObject* mo)
{
    auto method = [mo](const char* signature) {
        // Normalized so the lookup matches signatures as the meta-object stores them.
        const int i = mo->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
        return i < 0 ? QMetaMethod() : mo->method(i);
    };
    auto property = [mo](const char* name) {
        const int i = mo->indexOfProperty(name);
        return i < 0 ? QMetaProperty() : mo->property(i);
    };
    fieldName = method("FieldName(int)");
    moveFirst = method("MoveFirst()");
    moveLast = method("MoveLast()");
    moveNext = method("MoveNext()");
    movePrevious = method("MovePrevious()");
    value = method("Value(QVariant)");
    shownValue = method("ShownValue(QVariant)");
    state = property("State");
    recordCount = property("RecordCount");
    fieldCount = property("FieldCount");
    // All seven methods and the three properties must exist; one missing makes the object
    // unusable.
    for (const QMetaMethod& m : {fieldName, moveFirst, moveLast, moveNext, movePrevious, value, shownValue})
        if (!m.isValid()) return false;
    return state.isValid() && recordCount.isValid() && fieldCount.isValid();
}

Status ResultsModel::bind(const QSharedPointer<QObject>& results)
{
    static const QString kSource = QStringLiteral("dgrDemo");
    if (!results) return errors::objectRequired(kSource, QStringLiteral("There are no query results to show."));
    Members members;
    if (!members.find(results->metaObject()))
        return errors::memberNotSupported(QString::fromLatin1(results->metaObject()->className()),
                                          QStringLiteral("the recordset's members"));
    QObject* o = results.data();
    // Stored only after find() succeeded, so a failed bind leaves the old members in place.
    members_ = members;
    QStringList fields;
    int rows = 0;
    if (members.state.read(o).toInt() == kStateOpen) {
        const int count = members.fieldCount.read(o).toInt();
        for (int i = 0; i < count; ++i) {
            QString name;
            members.fieldName.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(QString, name), Q_ARG(int, i));
            fields << name;
        }
        // A negative count becomes 0 and one above INT_MAX becomes INT_MAX, since row indexes are
        // int.
        rows = int(std::clamp<qint64>(members.recordCount.read(o).toLongLong(), 0, INT_MAX));
    }
    // With no rows the object is not kept, so open() reads false and data() never touches it.
    reset(rows > 0 ? results : QSharedPointer<QObject>(), std::move(fields), rows);
    bound_ = true;
    return {};
}

void ResultsModel::unbind()
{
    reset({}, {}, 0);
    bound_ = false;
}

void ResultsModel::reset(QSharedPointer<QObject> results, QStringList fields, int rows)
{
    beginResetModel();
    // Every reset, unbind and queued emptying included, starts a new generation.
    ++generation_;
    results_ = std::move(results);
    fields_ = std::move(fields);
    rows_ = rows;
    columns_.clear();
    for (int i = 0; i < fields_.size(); ++i) columns_.emplace_back(i);
    blocks_.clear();
    // A fresh object's cursor is unknown, so the first moveTo() jumps to the first or last row.
    position_ = -1;
    emptying_ = false;
    endResetModel();
}

int ResultsModel::keptRows() const
{
    int n = 0;
    for (const Block& b : blocks_) n += b.rows;
    return n;
}

int ResultsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fields_.size()); }

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::TextAlignmentRole) || !index.isValid() || index.row() >= rows_ ||
        index.column() >= int(columns_.size()))
        return {};
    // Rows already read are shown only while the results are still open: closed, the grid empties.
    if (!open()) {
        closedFound();
        return {};
    }
    // Row 130 with kBlockRows 64 falls in block 2, which starts at row 128.
    const Block* b = block(index.row() / kBlockRows);
    if (!b) return {};
    // Row 130 in a block starting at 128, with 3 columns, column 1: (130 - 128) * 3 + 1 = 7.
    const size_t at = size_t(index.row() - b->first) * columns_.size() + size_t(index.column());
    // Shown as the designer's grid shows it: numbers and dates by the display rule (the results'
    // ShownValue, spelled as their engine spells them) and at the right, True/False.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment((CellAlignsRight(b->cells[at]) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    // The raw cells only choose alignment; the text shown is ShownValue's.
    return b->shown[at];
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < fields_.size() ? fields_[section] : QVariant();
    // Rows are numbered from 1.
    return section + 1;
}

bool ResultsModel::open() const { return results_ && members_.state.read(results_.data()).toInt() == kStateOpen; }

const ResultsModel::Block* ResultsModel::block(int index) const
{
    const int first = index * kBlockRows;
    auto found = std::find_if(blocks_.begin(), blocks_.end(), [first](const Block& b) { return b.first == first; });
    if (found != blocks_.end()) {
        // Moving the hit to the back keeps the front as the least recently used block, which
        // eviction removes first.
        std::rotate(found, found + 1, blocks_.end());  // the most recently used goes last
        return &blocks_.back();
    }
    Block b;
    b.first = first;
    // The last block may be short: with 150 rows, block 2 holds 150 - 128 = 22.
    b.rows = std::min(kBlockRows, rows_ - first);
    b.cells.reserve(size_t(b.rows) * columns_.size());
    b.shown.reserve(size_t(b.rows) * columns_.size());
    QObject* o = results_.data();
    for (int r = 0; r < b.rows; ++r) {
        // On failure the partly read block is dropped, not cached.
        if (!moveTo(first + r)) {
            closedFound();  // rows gone from under it: nothing is shown that cannot be read
            return nullptr;
        }
        for (const QVariant& column : columns_) {
            QVariant v, shown;
            members_.value.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(QVariant, v), Q_ARG(QVariant, column));
            members_.shownValue.invoke(o, Qt::DirectConnection, Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, column));
            b.cells.push_back(std::move(v));
            b.shown.push_back(std::move(shown));
        }
    }
    // At most kKeptBlocks stay; the least recently used goes.
    if (int(blocks_.size()) >= kKeptBlocks) blocks_.erase(blocks_.begin());
    blocks_.push_back(std::move(b));
    return &blocks_.back();
}

bool ResultsModel::move(const QMetaMethod& method) const { return invokeBool(method, results_.data()); }

bool ResultsModel::moveTo(int row) const
{
    // The shortest way: on from where the cursor stands, or from the first or the last row.
    const int fromHere = position_ < 0 ? INT_MAX : std::abs(row - position_);
    const int fromLast = rows_ - 1 - row;
    // Example: 1000 rows, cursor at 10, row 990: fromHere 980 exceeds fromLast 9, so MoveLast puts
    // it at 999, then 9 MovePrevious calls. An unknown position counts as INT_MAX and always
    // jumps.
    if (fromHere > row || fromHere > fromLast) {
        const bool first = row <= fromLast;
        if (!move(first ? members_.moveFirst : members_.moveLast)) return false;
        position_ = first ? 0 : rows_ - 1;
    }
    for (; position_ < row; ++position_)
        if (!move(members_.moveNext)) return false;
    for (; position_ > row; --position_)
        if (!move(members_.movePrevious)) return false;
    return true;
}

void ResultsModel::closedFound() const
{
    // After a failed move the cursor's position is no longer known.
    position_ = -1;
    // One emptying queued per binding; reset() clears the flag.
    if (emptying_) return;
    emptying_ = true;
    // A model may not reset itself while the view reads it: the emptying runs once the view has
    // finished, and only for the binding that found its results closed.
    auto* self = const_cast<ResultsModel*>(this);
    QMetaObject::invokeMethod(
        self,
        [self, generation = generation_] {
            // Captured generation: a bind or unbind that ran since then changed it, and that newer
            // state is kept.
            if (self->generation_ == generation) self->reset({}, {}, 0);
        },
        Qt::QueuedConnection);
}

}  // namespace tvl::demo
