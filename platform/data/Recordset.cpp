/*
 * Implements an in-memory recordset: a shared RecordsetStore holds the fields and rows, and each
 * recordset keeps its own View over them with a filter, a sort, a cursor and an edit not yet
 * committed. Most public methods first check the state (closed or executing), then call sync so
 * the view takes in rows appended to or deleted from the store since it last looked, and only then
 * act. Edits stay in the View until Update writes them to the store, and every move commits a
 * pending edit first. Clones share the store but each builds its own view. RowWriter bulk-loads
 * rows straight into the store: setters prepare a row, values that do not fit go to misfit, and
 * endRow commits the row or rejects it; it can also publish a read-only copy of the first rows
 * under a mutex.
 */
#include "Recordset.h"

#include "FilterExpression.h"
#include "RecordsetSort.h"
#include "DataErrors.h"
#include "RecordsetStore.h"
#include "RowWriterPlaces.h"

#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace tvl {

using namespace detail;
using namespace errors;

// A recordset's own window on the shared rows: which rows it shows in which order, where its
// cursor is, and the edit it has not committed yet.
struct Recordset::View {
    // Row ids shown, in order; may hold rows deleted since. Without a filter or a sort and with no
    // row deleted when it was built, the view shows row ids 0..count-1 and keeps no array of them
    // (a million rows would take four megabytes); it makes the array when it has to change it.
    bool identity = false;
    // Zero once the view is materialized, since size() then reads `ids`.
    qint64 count = 0;  // the identity view's rows
    std::vector<quint32> ids;
    // Kept up by sync, Delete, Update and compact; RecordCount and the 1-based positions count
    // against it.
    qint64 live = 0;      // rows shown not deleted
    // sync pushes the store rows from here up to rowCount() that are not deleted, so each appended
    // row is taken in once.
    qint64 seenRows = 0;  // store rows already taken into `rows`
    // When the store's delete generation differs from this, sync recounts `live` over the whole
    // view.
    quint64 seenDeleteGeneration = 0;
    // at(pos) is only valid for 0 <= pos < size(); currentRow checks that range before using it.
    qint64 pos = -1;  // index into the rows shown; -1 BOF, size() EOF

    QString filterText;
    FilterExpression filter;
    QString sortText;
    std::vector<SortKey> sortKeys;

    // adEditNone, adEditInProgress (begun by SetValue on the current row) or adEditAdd (begun by
    // AddNew).
    int editMode = adEditNone;
    // The edit's new values, in the order set; touched[field] is 1 + the value's place, 0 for a
    // field not set. A row of a hundred thousand fields holds four bytes a field while edited,
    // not a value a field.
    std::vector<QVariant> edits;
    std::vector<qint32> touched;
    // Every field starts unset: `touched` gets one zero per field, and the values set earlier are
    // dropped.
    void beginEdit(int mode, int fields)
    {
        editMode = mode;
        edits.clear();
        touched.assign(size_t(fields), 0);
    }
    // The pointer is into `edits`, so a later setEdited that appends may move it; callers use it
    // right away.
    const QVariant* edited(int field) const
    {
        const qint32 at = touched[size_t(field)];
        return at > 0 ? &edits[size_t(at - 1)] : nullptr;
    }
    // Setting field 5, then field 2, then field 5 again gives edits [a, b] and touched[5] = 1,
    // touched[2] = 2; the second set of field 5 overwrites edits[0] in place.
    void setEdited(int field, QVariant value)
    {
        qint32& at = touched[size_t(field)];
        if (at > 0) {
            edits[size_t(at - 1)] = std::move(value);
            return;
        }
        edits.push_back(std::move(value));
        at = qint32(edits.size());
    }

    qint64 size() const { return identity ? count : qint64(ids.size()); }
    // An identity view shows row i at place i.
    qint64 at(qint64 i) const { return identity ? i : qint64(ids[size_t(i)]); }
    // Shows one more row, after the others.
    void push(qint64 r)
    {
        // For an identity view of 3 rows, push(3) only makes the count 4; push(7) first builds the
        // array 0,1,2 and then appends 7.
        if (identity && r == count) {
            ++count;
            return;
        }
        materialize();
        ids.push_back(quint32(r));
    }
    // Makes the array of an identity view, for a change that is not one more row in order.
    void materialize()
    {
        if (!identity) return;
        ids.resize(size_t(count));
        for (qint64 i = 0; i < count; ++i) ids[size_t(i)] = quint32(i);
        identity = false;
        count = 0;
    }

    // While a record is being added, the cursor is never at BOF or EOF, wherever pos stands; an
    // empty view is at both.
    bool atBOF() const { return live == 0 || (editMode != adEditAdd && pos < 0); }
    bool atEOF() const { return live == 0 || (editMode != adEditAdd && pos >= size()); }
};

RecordsetPtr Recordset::create() { return RecordsetPtr(new Recordset()); }

// Each recordset starts with its own empty store and a fresh view; Clone later swaps in a shared
// store.
Recordset::Recordset() : store_(std::make_shared<RecordsetStore>()), view_(std::make_unique<View>()) {}

Recordset::~Recordset() = default;

// ---------------------------------------------------------------- fields

static const FieldInfo kNoField;
// A Field reads through its recordset each time, so it reflects the fields as they are now, and
// gives empty values when it has no recordset.
QString Field::Name() const { return rs_ ? rs_->FieldAt(index_).name : QString(); }
int Field::Type() const { return (rs_ ? rs_->FieldAt(index_) : kNoField).type; }
long Field::DefinedSize() const { return (rs_ ? rs_->FieldAt(index_) : kNoField).definedSize; }
int Field::Attributes() const { return (rs_ ? rs_->FieldAt(index_) : kNoField).attributes; }
QVariant Field::Value() const { return rs_ ? rs_->Value(index_) : QVariant(); }

// Fields can only be appended while closed. The store's status is passed on, so a field the store
// refuses fails here.
Status Recordset::AppendField(const QString& name, int type, long definedSize, int attributes)
{
    if (Status s = checkClosed("Fields.Append"); s.failed()) return s;
    if (definedSize < 0) return badArguments("Fields.Append");
    return store_->appendField(FieldInfo{name, type, definedSize, attributes});
}

// Once the closed and size checks pass, this reports success whatever the store does with the
// names.
Status Recordset::AppendFields(const QStringList& names, int type, long definedSize, int attributes)
{
    if (Status s = checkClosed("Fields.Append"); s.failed()) return s;
    if (definedSize < 0) return badArguments("Fields.Append");
    (void)store_->appendFields(names, type, definedSize, attributes);
    return {};
}

Status Recordset::AppendDistinctFields(const QStringList& names, int type, long definedSize, int attributes)
{
    if (Status s = checkClosed("Fields.Append"); s.failed()) return s;
    if (definedSize < 0) return badArguments("Fields.Append");
    store_->appendDistinctFields(names, type, definedSize, attributes);
    return {};
}

// A negative count copies all of the other recordset's fields; a larger count is cut to what it
// has (count 8 of 5 fields copies 5).
Status Recordset::AppendFieldsOf(const Recordset& other, int count)
{
    if (Status s = checkClosed("Fields.Append"); s.failed()) return s;
    if (other.state_.load() & adStateExecuting) return stillExecuting("Fields.Item");
    const int n = other.store_->fieldCount();
    store_->appendFieldsOf(*other.store_, count < 0 ? n : std::min(count, n));
    return {};
}

// Does nothing unless the recordset is closed.
void Recordset::ReserveFields(int count)
{
    if (state_.load() == adStateClosed) store_->reserveFields(count);
}

// While executing, this gives 0 and leaves the error in lastError_ through answers.
int Recordset::FieldCount() const { return answers("Fields.Count") ? store_->fieldCount() : 0; }

quint64 Recordset::RowsVersion() const { return store_->version(); }

// The reference points into the store, so it holds only while this recordset keeps that store
// (Close and SetResultFields replace it).
const FieldInfo& Recordset::FieldAt(int index) const
{
    if (!answers("Fields.Item") || index < 0 || index >= store_->fieldCount()) return kNoField;
    return store_->field(index);
}

std::span<const FieldInfo> Recordset::FieldInfos() const
{
    if (!answers("Fields.Item")) return {};
    return store_->fields();
}

int Recordset::FieldIndex(const QString& name) const { return answers("Fields.Item") ? store_->fieldIndex(name) : -1; }

// When executing, returns the stillExecuting status that answers has just stored.
Result<Field> Recordset::Fields(const QString& name) const
{
    if (!answers("Fields.Item")) return lastError_;
    const int index = store_->fieldIndex(name);
    if (index < 0) return itemNotFound("Fields", name);
    return Field(this, index);
}

// ---------------------------------------------------------------- open and close

Status Recordset::Open()
{
    if (Status s = checkClosed("Open"); s.failed()) return s;
    if (store_->fieldCount() == 0)
        return argumentsWrongType(QStringLiteral("Recordset.Open"),
                                  QStringLiteral("The recordset has no fields; append fields before opening it without "
                                                 "a source."));
    cursorType_ = adOpenStatic;
    lockType_ = adLockBatchOptimistic;
    cursorLocation_ = adUseClient;
    updatable_ = true;
    source_.clear();
    rebuildView();
    state_.store(adStateOpen);
    return {};
}

Status Recordset::Close()
{
    const int state = state_.load();
    // Closing twice is an error, and so is closing during execution.
    if (state == adStateClosed) return notAllowedClosed("Close");
    if (state & adStateExecuting) return stillExecuting("Close");
    // Clones keep the old store; this recordset starts again with no fields and no rows.
    store_ = std::make_shared<RecordsetStore>();
    resetView();
    updatable_ = false;
    spelling_ = ValueSpelling::Standard;
    cancelHook_ = nullptr;
    {
        // firstRows_ is also written by the writer's noteFirstRows and read by FirstRows, both
        // under this mutex.
        std::lock_guard lock(firstRowsMutex_);
        firstRows_.reset();
    }
    state_.store(adStateClosed);
    return {};
}

// Replaces the fields and drops all rows, with no state check. If any field is refused, the fresh
// store is discarded and the old one stays.
Status Recordset::SetResultFields(const std::vector<FieldInfo>& fields)
{
    auto fresh = std::make_shared<RecordsetStore>();
    fresh->reserveFields(int(fields.size()));
    for (const FieldInfo& f : fields)
        if (Status st = fresh->appendField(f); st.failed()) return st;
    store_ = std::move(fresh);
    resetView();
    updatable_ = false;
    return {};
}

// Calls the hook only while executing and always reports success.
Status Recordset::Cancel()
{
    if ((state_.load() & adStateExecuting) && cancelHook_) cancelHook_();
    return {};
}

void Recordset::SetCancelHook(std::function<void()> hook) { cancelHook_ = std::move(hook); }

// Unlike Open, needs no fields and gives a read-only recordset with the caller's cursor and lock
// types.
Status Recordset::OpenEmpty(int cursorType, int lockType)
{
    if (Status s = checkClosed("Open"); s.failed()) return s;
    cursorType_ = cursorType;
    lockType_ = lockType;
    cursorLocation_ = adUseClient;
    updatable_ = false;
    rebuildView();
    state_.store(adStateOpen);
    return {};
}

void Recordset::SetState(int state)
{
    // A new execution drops the first-rows copy from the run before.
    if (state == adStateExecuting) {
        std::lock_guard lock(firstRowsMutex_);
        firstRows_.reset();
    }
    // The rows dropped are freed before the state is written: once the owner reads the closed
    // state it may let the recordset go, and the fetch thread lets go of it right after, not
    // only once millions of rows are freed (its connection and provider would go on that thread).
    if (state == adStateClosed && state_.load() != adStateClosed) {
        // Only the field definitions survive the close; the rows go with the old store.
        auto fresh = std::make_shared<RecordsetStore>();
        fresh->appendFieldsOf(*store_, store_->fieldCount());
        store_ = std::move(fresh);
        resetView();
        updatable_ = false;
    }
    state_.store(state);
}

// Rebuilds the view so the cursor stands on the first row loaded, or at BOF/EOF when none were.
void Recordset::MarkOpen(bool updatable)
{
    updatable_ = updatable;
    rebuildView();
    state_.store(adStateOpen);
}

// ---------------------------------------------------------------- internals

Status Recordset::checkUsable(const char* operation) const
{
    const int state = state_.load();
    if (state == adStateClosed) return notAllowedClosed(operation);
    if (state & adStateExecuting) return stillExecuting(operation);
    return {};
}

// Executing is tested first, so an executing recordset reports stillExecuting rather than
// notAllowedOpen.
Status Recordset::checkClosed(const char* operation) const
{
    const int state = state_.load();
    if (state & adStateExecuting) return stillExecuting(operation);
    if (state != adStateClosed) return notAllowedOpen(operation);
    return {};
}

// Used by getters that return plain values: a failure is recorded in lastError_ instead of
// returned, and a previous failure is cleared on success.
bool Recordset::answers(const char* operation) const
{
    if (state_.load() & adStateExecuting) {
        lastError_ = stillExecuting(operation);
        return false;
    }
    if (lastError_.failed()) lastError_ = Status();
    return true;
}

Status Recordset::checkUpdatable(const char* operation) const
{
    if (Status s = checkUsable(operation); s.failed()) return s;
    if (!updatable_) return notUpdatable(operation);
    return {};
}

// Const because it only catches the view up with the store. Rows appended since the last call go
// at the end of the view, whatever its filter or sort; deletions made through another recordset
// sharing the store show up as a changed delete generation and a full recount of `live`.
void Recordset::sync() const
{
    View& v = *view_;
    const qint64 n = store_->rowCount();
    for (qint64 r = v.seenRows; r < n; ++r) {
        if (store_->isDeleted(r)) continue;
        v.push(r);
        ++v.live;
    }
    v.seenRows = n;
    if (v.seenDeleteGeneration != store_->deleteGeneration()) {
        qint64 live = 0;
        for (qint64 i = 0; i < v.size(); ++i) live += !store_->isDeleted(v.at(i));
        v.live = live;
        v.seenDeleteGeneration = store_->deleteGeneration();
    }
}

void Recordset::resetView() { view_ = std::make_unique<View>(); }

// Keeps the view's filter and sort keys and rebuilds the rows from the store. With 10 rows of
// which 2 are deleted, the view is not an identity one and holds 8 ids. Without a filter the exact
// count is known, so the array is reserved up front.
void Recordset::rebuildView()
{
    View& v = *view_;
    v.ids.clear();
    const qint64 n = store_->rowCount();
    v.identity = v.filter.isEmpty() && v.sortKeys.empty() && store_->deletedCount() == 0;
    v.count = v.identity ? n : 0;
    if (!v.identity) {
        if (v.filter.isEmpty()) v.ids.reserve(size_t(n - store_->deletedCount()));
        for (qint64 r = 0; r < n; ++r) {
            if (store_->isDeleted(r)) continue;
            if (!v.filter.isEmpty() && !v.filter.matches(*store_, r)) continue;
            v.ids.push_back(quint32(r));
        }
        if (!v.sortKeys.empty()) sortRows(v.ids, *store_, v.sortKeys);
    }
    v.seenRows = n;
    v.seenDeleteGeneration = store_->deleteGeneration();
    v.live = v.size();
    // The cursor goes to the first row shown, or to BOF when there is none.
    v.pos = v.live == 0 ? -1 : 0;
}

// Gives -1 at BOF or EOF; the row it gives may have been deleted since.
qint64 Recordset::currentRow() const
{
    const View& v = *view_;
    if (v.pos < 0 || v.pos >= v.size()) return -1;
    return v.at(v.pos);
}

// Moves one place and keeps going past deleted rows, then clamps to -1 or size(). With 5 rows
// shown, pos 3, row 4 deleted and direction +1, pos becomes 4, then 5, which is EOF.
void Recordset::step(int direction)
{
    View& v = *view_;
    const qint64 size = v.size();
    v.pos += direction;
    while (v.pos >= 0 && v.pos < size && store_->isDeleted(v.at(v.pos))) v.pos += direction;
    if (v.pos < 0) v.pos = -1;
    if (v.pos > size) v.pos = size;
}

// Afterwards the view holds the live rows and at most one deleted row: the current one, which
// stays until the cursor leaves it.
void Recordset::compact() const
{
    View& v = *view_;
    const qint64 current = currentRow();
    const bool keepCurrent = current >= 0 && store_->isDeleted(current);
    // Nothing to drop: every row shown is live, apart from a deleted current row.
    if (v.live + (keepCurrent ? 1 : 0) == v.size()) return;
    v.materialize();
    // -2 marks a cursor past the end (EOF), which after the loop becomes the new size. With ids
    // [a, b (deleted), c] and pos 2, the result is [a, c] with pos 1.
    qint64 kept = 0, newPos = v.pos < 0 ? -1 : -2;
    for (qint64 i = 0; i < v.size(); ++i) {
        if (i == v.pos) newPos = kept;
        if (!store_->isDeleted(v.at(i)) || i == v.pos) v.ids[size_t(kept++)] = v.ids[size_t(i)];
    }
    v.ids.resize(size_t(kept));
    v.pos = newPos == -2 ? kept : newPos;
    v.live = kept - (keepCurrent ? 1 : 0);
}

// Moving away from an edited record commits the edit first.
Status Recordset::commitPending()
{
    if (view_->editMode == adEditNone) return {};
    return Update();
}

void Recordset::discardEdit()
{
    View& v = *view_;
    v.editMode = adEditNone;
    // A recordset of many fields does not keep a buffer as wide as itself between edits.
    constexpr size_t kKeptWidth = 256;
    // A 1000-field recordset's 1000-slot `touched` buffer is freed here rather than kept; buffers
    // up to 256 are only cleared.
    if (v.touched.capacity() > kKeptWidth) std::vector<qint32>().swap(v.touched);
    if (v.edits.capacity() > kKeptWidth) std::vector<QVariant>().swap(v.edits);
    v.edits.clear();
    v.touched.clear();
}

// ---------------------------------------------------------------- data

Result<QVariant> Recordset::TryValue(int index) const
{
    if (Status s = checkUsable("Value"); s.failed()) return s;
    if (index < 0 || index >= store_->fieldCount()) return itemNotFound("Fields", QString::number(index));
    sync();
    const View& v = *view_;
    if (v.editMode != adEditNone)
        if (const QVariant* edited = v.edited(index)) return *edited;
    if (v.editMode == adEditAdd) return QVariant();
    const qint64 r = currentRow();
    if (r < 0 || store_->isDeleted(r)) return noCurrentRecord("Value");
    return store_->value(index, r);
}

// Maps a 1-based position among live rows to a store row. After compact, the only deleted row left
// is the current one. With ids [a, b (deleted, current), c], pos 1 and live 2, position 2 gives i
// = 1, which is shifted to 2 and yields c.
Result<qint64> Recordset::rowAt(long position, const char* operation) const
{
    if (Status s = checkUsable(operation); s.failed()) return s;
    sync();
    compact();
    const View& v = *view_;
    if (position < 1 || position > v.live) return badArguments(operation);
    qint64 i = position - 1;
    if (v.live != v.size() && i >= v.pos) ++i;  // past the deleted current row
    return qint64(v.at(i));
}

Result<QVariant> Recordset::ValueAt(long position, int index) const
{
    const Result<qint64> r = rowAt(position, "Value");
    if (!r) return r.status();
    if (index < 0 || index >= store_->fieldCount()) return itemNotFound("Fields", QString::number(index));
    return store_->value(index, r.value());
}

// Reports each non-null value with its 0-based place among live rows; nulls are counted but not
// reported. A negative maxRecords reads every live row. Returns the number of rows read.
Result<long> Recordset::ColumnValues(int index, const std::function<void(long, const QVariant&)>& value,
                                     long maxRecords) const
{
    if (Status s = checkUsable("Value"); s.failed()) return s;
    if (index < 0 || index >= store_->fieldCount()) return itemNotFound("Fields", QString::number(index));
    sync();
    const View& v = *view_;
    const long wanted = maxRecords < 0 ? long(v.live) : std::min(long(v.live), maxRecords);
    long read = 0;
    for (qint64 i = 0; i < v.size() && read < wanted; ++i) {
        const qint64 r = v.at(i);
        if (store_->isDeleted(r)) continue;  // as rowAt skips them
        if (!store_->isNull(index, r)) value(read, store_->value(index, r));
        ++read;
    }
    return read;
}

// Like ColumnValues, but passes every non-null field of each live row.
Result<long> Recordset::RowValues(const std::function<void(long, int, const QVariant&)>& value, long maxRecords) const
{
    if (Status s = checkUsable("Value"); s.failed()) return s;
    sync();
    const View& v = *view_;
    const long wanted = maxRecords < 0 ? long(v.live) : std::min(long(v.live), maxRecords);
    const int fields = store_->fieldCount();
    long read = 0;
    for (qint64 i = 0; i < v.size() && read < wanted; ++i) {
        const qint64 r = v.at(i);
        if (store_->isDeleted(r)) continue;  // as rowAt skips them
        for (int c = 0; c < fields; ++c)
            if (!store_->isNull(c, r)) value(read, c, store_->value(c, r));
        ++read;
    }
    return read;
}

Result<Bookmark> Recordset::BookmarkAt(long position) const
{
    const Result<qint64> r = rowAt(position, "Bookmark");
    if (!r) return r.status();
    // A bookmark is the store row id plus one, so bookmark 0 is never handed out.
    return Bookmark(r.value() + 1);
}

Result<QVariant> Recordset::TryValue(const QString& name) const
{
    // The name is looked up before the state check, so a known name reports a closed or executing
    // state through TryValue(int).
    const int index = store_->fieldIndex(name);
    if (index < 0) {
        if (Status s = checkUsable("Value"); s.failed()) return s;
        return itemNotFound("Fields", name);
    }
    return TryValue(index);
}

QVariant Recordset::Value(int index) const
{
    // Plain-value form: the status goes to lastError_, and a failure reads as an empty QVariant.
    Result<QVariant> r = TryValue(index);
    lastError_ = r.status();
    return r.isOk() ? r.value() : QVariant();
}

QVariant Recordset::Value(const QString& name) const
{
    Result<QVariant> r = TryValue(name);
    lastError_ = r.status();
    return r.isOk() ? r.value() : QVariant();
}

Status Recordset::SetValue(int index, const QVariant& value)
{
    if (Status s = checkUpdatable("Value"); s.failed()) return s;
    if (index < 0 || index >= store_->fieldCount()) return itemNotFound("Fields", QString::number(index));
    sync();
    // The value is converted to the field's type before any edit starts, so a rejected value
    // leaves the edit state untouched.
    Result<QVariant> converted = toFieldValue(store_->field(index), store_->kind(index), value);
    if (!converted) return converted.status();
    View& v = *view_;
    // The first value set on a row starts an in-progress edit of the current row.
    if (v.editMode == adEditNone) {
        const qint64 r = currentRow();
        if (r < 0 || store_->isDeleted(r)) return noCurrentRecord("Value");
        v.beginEdit(adEditInProgress, store_->fieldCount());
    }
    v.setEdited(index, std::move(converted.value()));
    return {};
}

Status Recordset::SetValue(const QString& name, const QVariant& value)
{
    const int index = store_->fieldIndex(name);
    if (index < 0) {
        if (Status s = checkUsable("Value"); s.failed()) return s;
        return itemNotFound("Fields", name);
    }
    return SetValue(index, value);
}

// Any pending edit is committed first; if that fails, no new record is begun.
Status Recordset::AddNew()
{
    if (Status s = checkUpdatable("AddNew"); s.failed()) return s;
    sync();
    if (Status s = commitPending(); s.failed()) return s;
    View& v = *view_;
    v.beginEdit(adEditAdd, store_->fieldCount());
    return {};
}

Status Recordset::Update()
{
    if (Status s = checkUsable("Update"); s.failed()) return s;
    View& v = *view_;
    // Succeeds with nothing to write even on a read-only recordset; the updatable check comes
    // after.
    if (v.editMode == adEditNone) return {};
    if (!updatable_) return notUpdatable("Update");
    sync();
    // Check every value before writing any, so a rejected update changes nothing.
    for (int c = 0; c < store_->fieldCount(); ++c) {
        const FieldInfo& f = store_->field(c);
        const QVariant* value = v.edited(c);
        if (!value || f.definedSize <= 0 || !isTextType(f.type)) continue;
        // With definedSize 10, a value of 12 characters rejects the update and drops the whole
        // edit.
        if (value->isValid() && value->toString().size() > f.definedSize) {
            discardEdit();
            return dataTooLong(f.name, f.definedSize);
        }
    }
    qint64 r;
    if (v.editMode == adEditAdd) {
        // The new row is written at index rowCount(), and commitRow then takes it in.
        store_->prepareRow();
        r = store_->rowCount();
    } else {
        r = currentRow();
        if (r < 0 || store_->isDeleted(r)) {
            discardEdit();
            return noCurrentRecord("Update");
        }
    }
    for (int c = 0; c < store_->fieldCount(); ++c)
        if (const QVariant* value = v.edited(c)) store_->setValue(c, r, *value);
    store_->touch();
    if (v.editMode == adEditAdd) {
        store_->commitRow();
        v.push(r);
        // Set after the push so a later sync does not take in the new row a second time.
        v.seenRows = store_->rowCount();
        ++v.live;
        v.pos = v.size() - 1;
    }
    discardEdit();
    return {};
}

Status Recordset::CancelUpdate()
{
    if (Status s = checkUsable("CancelUpdate"); s.failed()) return s;
    discardEdit();
    return {};
}

// The row is only marked deleted in the store. The view keeps it as the current row until the
// cursor leaves it, and compact then drops it.
Status Recordset::Delete()
{
    if (Status s = checkUpdatable("Delete"); s.failed()) return s;
    sync();
    View& v = *view_;
    if (v.editMode == adEditAdd) {  // deleting a record not yet added cancels it
        discardEdit();
        return {};
    }
    const qint64 r = currentRow();
    if (r < 0 || store_->isDeleted(r)) return noCurrentRecord("Delete");
    discardEdit();
    store_->markDeleted(r);
    --v.live;
    // `live` was already decremented here, so sync must not see the generation change and recount.
    v.seenDeleteGeneration = store_->deleteGeneration();
    return {};
}

qint64 Recordset::StorageBytes() const { return answers("StorageBytes") ? store_->memoryBytes() : 0; }

int Recordset::EditMode() const { return answers("EditMode") ? view_->editMode : int(adEditNone); }

// ---------------------------------------------------------------- navigation

Status Recordset::MoveFirst()
{
    if (Status s = checkUsable("MoveFirst"); s.failed()) return s;
    sync();
    if (Status s = commitPending(); s.failed()) return s;
    view_->pos = -1;
    step(1);
    return {};
}

Status Recordset::MoveLast()
{
    if (Status s = checkUsable("MoveLast"); s.failed()) return s;
    sync();
    if (Status s = commitPending(); s.failed()) return s;
    // Starting from EOF, one step back lands on the last live row, or at BOF.
    view_->pos = view_->size();
    step(-1);
    return {};
}

Status Recordset::MoveNext() { return Move(1); }
Status Recordset::MovePrevious() { return Move(-1); }

Status Recordset::Move(long rows)
{
    if (Status s = checkUsable("Move"); s.failed()) return s;
    sync();
    if (Status s = commitPending(); s.failed()) return s;
    View& v = *view_;
    if (rows == 0) {
        const qint64 r = currentRow();
        // Move(0) only checks that there is a current live record.
        if (r < 0 || store_->isDeleted(r) || v.live == 0) return noCurrentRecord("Move");
        return {};
    }
    if ((rows > 0 && v.atEOF()) || (rows < 0 && v.atBOF())) return noCurrentRecord("Move");
    const qint64 size = v.size();
    if (v.live == size) {  // nothing deleted in view: plain arithmetic
        // With 5 rows shown and pos 3, Move(10) stops at 5 (EOF) and Move(-10) at -1 (BOF).
        v.pos = std::clamp<qint64>(v.pos + rows, -1, size);
        return {};
    }
    const int direction = rows > 0 ? 1 : -1;
    // With deleted rows shown, it steps one row at a time so deleted rows are not counted,
    // stopping early at BOF or EOF.
    for (long n = rows > 0 ? rows : -rows; n > 0 && v.pos >= 0 && v.pos < size; --n) step(direction);
    return {};
}

bool Recordset::BOF() const
{
    // A closed or executing recordset reads as BOF, and the reason goes to lastError_.
    if (Status s = checkUsable("BOF"); s.failed()) {
        lastError_ = s;
        return true;
    }
    if (lastError_.failed()) lastError_ = Status();
    sync();
    return view_->atBOF();
}

bool Recordset::EOF() const
{
    if (Status s = checkUsable("EOF"); s.failed()) {
        lastError_ = s;
        return true;
    }
    if (lastError_.failed()) lastError_ = Status();
    sync();
    return view_->atEOF();
}

// Gives -1 when closed or executing; otherwise the count of live rows shown.
long Recordset::RecordCount() const
{
    if (Status s = checkUsable("RecordCount"); s.failed()) {
        lastError_ = s;
        return -1;
    }
    lastError_ = Status();
    sync();
    return long(view_->live);
}

// The 1-based place among live rows. It is unknown while adding, on an empty view, or on a deleted
// current row.
long Recordset::AbsolutePosition() const
{
    if (Status s = checkUsable("AbsolutePosition"); s.failed()) {
        lastError_ = s;
        return adPosUnknown;
    }
    lastError_ = Status();
    sync();
    compact();
    const View& v = *view_;
    if (v.editMode == adEditAdd || v.live == 0) return adPosUnknown;
    if (v.pos < 0) return adPosBOF;
    if (v.pos >= v.size()) return adPosEOF;
    if (store_->isDeleted(v.at(v.pos))) return adPosUnknown;
    if (v.live == v.size()) return long(v.pos + 1);
    long position = 1;
    for (qint64 i = 0; i < v.pos; ++i) position += !store_->isDeleted(v.at(i));
    return position;
}

Status Recordset::SetAbsolutePosition(long position)
{
    if (Status s = checkUsable("AbsolutePosition"); s.failed()) return s;
    sync();
    if (Status s = commitPending(); s.failed()) return s;
    compact();
    View& v = *view_;
    if (position < 1 || position > v.live) return badArguments("AbsolutePosition");
    // With no deleted rows shown, a position maps straight to a place.
    if (v.live == v.size()) {
        v.pos = position - 1;
        return {};
    }
    long seen = 0;
    for (qint64 i = 0; i < v.size(); ++i) {
        if (store_->isDeleted(v.at(i))) continue;
        if (++seen == position) {
            v.pos = i;
            break;
        }
    }
    return {};
}

Result<Bookmark> Recordset::GetBookmark() const
{
    if (Status s = checkUsable("Bookmark"); s.failed()) return s;
    sync();
    // The bookmark of a deleted row or of a record being added is refused.
    const qint64 r = currentRow();
    if (view_->editMode == adEditAdd || r < 0 || store_->isDeleted(r)) return noCurrentRecord("Bookmark");
    return Bookmark(r + 1);
}

Status Recordset::SetBookmark(Bookmark bookmark)
{
    if (Status s = checkUsable("Bookmark"); s.failed()) return s;
    sync();
    if (Status s = commitPending(); s.failed()) return s;
    View& v = *view_;
    const qint64 r = bookmark - 1;
    if (r < 0 || r >= store_->rowCount() || store_->isDeleted(r)) return badArguments("Bookmark");
    // Fast path for a view that shows row r at place r, which holds for every row of an identity
    // view.
    if (r < v.size() && v.at(r) == quint32(r)) {
        v.pos = r;
        return {};
    }
    auto it = std::find(v.ids.begin(), v.ids.end(), quint32(r));
    // An identity view that fails the fast path does not show r at all.
    if (v.identity || it == v.ids.end()) return badArguments("Bookmark");
    v.pos = it - v.ids.begin();
    return {};
}

// ---------------------------------------------------------------- views

Result<RecordsetPtr> Recordset::Clone() const
{
    if (Status s = checkUsable("Clone"); s.failed()) return s;
    RecordsetPtr copy = create();
    copy->store_ = store_;
    copy->cursorType_ = cursorType_;
    copy->lockType_ = lockType_;
    copy->cursorLocation_ = cursorLocation_;
    copy->updatable_ = updatable_;
    copy->connection_ = connection_;
    copy->source_ = source_;
    copy->spelling_ = spelling_;
    copy->rebuildView();
    copy->state_.store(adStateOpen);
    return copy;
}

// An empty expression clears the filter. Any change rebuilds the view and puts the cursor back on
// the first row.
Status Recordset::SetFilter(const QString& criteria)
{
    if (Status s = checkUsable("Filter"); s.failed()) return s;
    sync();
    if (Status s = commitPending(); s.failed()) return s;
    Result<FilterExpression> parsed = FilterExpression::parse(criteria, *store_);
    if (!parsed) return parsed.status();
    view_->filter = parsed.value();
    view_->filterText = parsed.value().isEmpty() ? QString() : criteria;
    rebuildView();
    return {};
}

QString Recordset::Filter() const { return answers("Filter") ? view_->filterText : QString(); }

// An empty key list clears the sort; as with the filter, the cursor goes back to the first row.
Status Recordset::SetSort(const QString& sortText)
{
    if (Status s = checkUsable("Sort"); s.failed()) return s;
    sync();
    if (Status s = commitPending(); s.failed()) return s;
    Result<std::vector<SortKey>> keys = parseSort(sortText, *store_);
    if (!keys) return keys.status();
    view_->sortKeys = keys.value();
    view_->sortText = keys.value().empty() ? QString() : sortText;
    rebuildView();
    return {};
}

QString Recordset::Sort() const { return answers("Sort") ? view_->sortText : QString(); }

Status Recordset::Find(const QString& criteria, long skipRows, int direction)
{
    if (Status s = checkUsable("Find"); s.failed()) return s;
    sync();
    if (Status s = commitPending(); s.failed()) return s;
    Result<FilterExpression> parsed = FilterExpression::parse(criteria, *store_);
    if (!parsed) return parsed.status();
    // Find needs real criteria and a skip that is not negative.
    if (parsed.value().isEmpty() || skipRows < 0) return badArguments("Find");
    View& v = *view_;
    const qint64 size = v.size();
    if (direction == adSearchBackward) {
        // From EOF the search starts at the last row. With pos 4 and skipRows 1, it starts at 3.
        // When nothing matches, the cursor ends at BOF.
        qint64 i = (v.pos >= size ? size - 1 : v.pos) - skipRows;
        for (; i >= 0; --i) {
            const qint64 r = v.at(i);
            if (!store_->isDeleted(r) && parsed.value().matches(*store_, r)) break;
        }
        v.pos = std::max<qint64>(i, -1);
    } else {
        // From BOF the search starts at row 0. With pos 2 and skipRows 1, it starts at 3. When
        // nothing matches, the cursor ends at EOF.
        qint64 i = (v.pos < 0 ? 0 : v.pos) + skipRows;
        for (; i < size; ++i) {
            const qint64 r = v.at(i);
            if (!store_->isDeleted(r) && parsed.value().matches(*store_, r)) break;
        }
        v.pos = std::min(i, size);
    }
    return {};
}

// ---------------------------------------------------------------- bulk loading

Recordset::RowWriter::Places::Fast Recordset::RowWriter::Places::fastOf(const RecordsetStore& store, int c,
                                                                        quint8 width)
{
    // Integer cells 4 bytes wide take the 32-bit path and others the 64-bit one; Variant cells
    // have no fast path.
    switch (store.kind(c)) {
    case CellKind::Int: return width == 4 ? Fast::Int32 : Fast::Int64;
    case CellKind::Double: return Fast::Double;
    case CellKind::Bool: return Fast::Bool;
    case CellKind::Text: return Fast::Text;
    case CellKind::Binary: return Fast::Binary;
    case CellKind::Date: return Fast::Date;
    case CellKind::Decimal: return Fast::Decimal;
    case CellKind::Variant: return Fast::None;
    }
    return Fast::None;
}

void Recordset::RowWriter::Places::refreshField(RecordsetStore& store, int c, qint64 row)
{
    Field& f = fields[size_t(c)];
    // When the store gives no place for this cell, the field takes the slow path and does not
    // narrow the row range.
    f.fast = store.cellPlace(c, row, &f.place) ? fastOf(store, c, f.place.width) : Fast::None;
    if (f.fast == Fast::None) return;
    f.type = store.field(c).type;
    f.bytes = f.fast == Fast::Binary ? Cell::Blob : Cell::Text;
    // Whole numbers that fit 32 bits fit both the 32- and the 64-bit field type.
    f.anyInteger = f.type == adBigInt || (f.fast == Fast::Int32 && f.type == adInteger);
    // The range [first, end) shrinks to the rows that every field with a place covers.
    first = std::max(first, f.place.first);
    end = std::min(end, f.place.end);
}

void Recordset::RowWriter::Places::refresh(RecordsetStore& store, qint64 row)
{
    fields.resize(size_t(store.fieldCount()));
    columns = store.columnCount();
    first = row;
    end = std::numeric_limits<qint64>::max();
    for (int c = 0; c < store.fieldCount(); ++c) refreshField(store, c, row);
    // end stays at its maximum only when no field gave a place.
    if (end == std::numeric_limits<qint64>::max()) end = row + 1;  // no place: looked up again next row
}

// Holds the store that rs has now; a later swap of rs.store_ leaves this writer on the old one.
// The clock is read only when first rows are wanted.
Recordset::RowWriter::RowWriter(Recordset& rs) : rs_(rs), store_(rs.store_.get())
{
    if (rs.firstRowsWanted_ > 0) firstRowsStartNs_ = std::chrono::steady_clock::now().time_since_epoch().count();
}

Recordset::RowWriter::~RowWriter() = default;

// Null until a first-rows copy has been made for the current load.
RecordsetPtr Recordset::FirstRows() const
{
    std::lock_guard lock(firstRowsMutex_);
    return firstRows_;
}

void Recordset::RowWriter::noteFirstRows()
{
    const qint64 rows = store_->rowCount();
    const long wanted = rs_.firstRowsWanted_;
    if (rows < wanted) {
        // Slow rows: hand over what there is once, after the delay (the clock is read every 16 rows).
        if (firstRowsEarly_ || (rows > 16 && (rows & 15) != 0)) return;
        const qint64 elapsed = std::chrono::steady_clock::now().time_since_epoch().count() - firstRowsStartNs_;
        // The delay is given in milliseconds and compared with the elapsed clock count as
        // nanoseconds.
        if (elapsed < qint64(kFirstRowsDelayMs) * 1000000) return;
        firstRowsEarly_ = true;
    } else {
        // Once the wanted count is reached, a final copy is made and endRow calls this no more.
        firstRowsDone_ = true;
    }
    // The copy: the same fields, the rows as stored (kept misfits included), read-only.
    RecordsetPtr copy = Recordset::create();
    copy->spelling_ = rs_.spelling_;
    copy->store_->appendFieldsOf(*store_, store_->fieldCount());
    // If the copy cannot be opened, nothing is published.
    if (copy->OpenEmpty(adOpenStatic, adLockReadOnly).failed()) return;
    RowWriter w(*copy);
    w.setLenient(true);
    const qint64 n = std::min<qint64>(rows, wanted);
    for (qint64 r = 0; r < n; ++r) {
        w.prepare();
        for (int c = 0; c < store_->fieldCount(); ++c) {
            // A value kept as it came stays so (a number in a date field is no day).
            if (const QVariant* kept = store_->rawAt(c, r))
                w.misfit(c, *kept);
            else
                w.setValue(c, store_->value(c, r));
        }
        (void)w.endRow();
    }
    // Builds the copy's view over the rows just written and marks it read-only.
    copy->MarkOpen(false);
    std::lock_guard lock(rs_.firstRowsMutex_);
    rs_.firstRows_ = std::move(copy);
}

int Recordset::RowWriter::fieldCount() const { return store_->fieldCount(); }

const FieldInfo& Recordset::RowWriter::field(int column) const
{
    if (column < 0 || column >= store_->fieldCount()) return kNoField;
    return store_->field(column);
}

// Lenient rows keep the value as it came, in the raw slot for this cell. Strict rows remember only
// the first failing column; endRow reports it and drops the row.
void Recordset::RowWriter::misfit(int column, const QVariant& value)
{
    if (lenient_)
        store_->setRaw(column, row_, value);
    else if (failedColumn_ < 0)
        failedColumn_ = column;
}

// Out-of-range columns are ignored. Each setter calls prepare first, so a row needs no separate
// start call.
void Recordset::RowWriter::setNull(int column)
{
    if (column < 0 || column >= store_->fieldCount()) return;
    prepare();
    store_->setNull(column, row_);
}

void Recordset::RowWriter::setInt(int column, qint64 v)
{
    if (column < 0 || column >= store_->fieldCount()) return;
    prepare();
    storeInt(column, v);
}

// Integer fields of type adBigInt take any value; other integer types must fit, or the value is a
// misfit. For a bool field, strict rows treat any nonzero value as true, while lenient rows take
// only numbers that isBoolNumber accepts. Text fields get the decimal digits; 24 characters hold
// any qint64.
void Recordset::RowWriter::storeInt(int column, qint64 v)
{
    switch (store_->kind(column)) {
    case CellKind::Int:
        if (store_->field(column).type == adBigInt || fitsIntegerType(store_->field(column).type, v))
            store_->setInt(column, row_, v);
        else
            misfit(column, QVariant(qlonglong(v)));
        return;
    case CellKind::Double: store_->setDouble(column, row_, double(v)); return;
    case CellKind::Decimal: store_->setDecimalInt(column, row_, v); return;
    case CellKind::Bool:
        if (!lenient_ || isBoolNumber(double(v)))
            store_->setBool(column, row_, v != 0);
        else
            misfit(column, QVariant(qlonglong(v)));
        return;
    case CellKind::Text:
    case CellKind::Binary: {
        if (keepsAsItCame(column)) return misfit(column, QVariant(qlonglong(v)));
        char text[24];
        auto [end, ec] = std::to_chars(text, text + sizeof text, v);
        store_->setBytes(column, row_, text, size_t(end - text));
        return;
    }
    default:
        if (keepsAsItCame(column)) return misfit(column, QVariant(qlonglong(v)));
        setValue(column, QVariant(qlonglong(v)));
    }
}

// Lenient rows keep values for date and binary fields as they came rather than converting them.
bool Recordset::RowWriter::keepsAsItCame(int column) const
{
    const CellKind kind = store_->kind(column);
    return lenient_ && (kind == CellKind::Date || kind == CellKind::Binary);
}

void Recordset::RowWriter::setDouble(int column, double v)
{
    if (column < 0 || column >= store_->fieldCount()) return;
    prepare();
    switch (store_->kind(column)) {
    case CellKind::Double: store_->setDouble(column, row_, v); return;
    case CellKind::Decimal: store_->setDecimalDouble(column, row_, v); return;
    case CellKind::Bool:
        if (!lenient_ || isBoolNumber(v))
            store_->setBool(column, row_, v != 0);
        else
            misfit(column, QVariant(v));
        return;
    case CellKind::Int:
        // Strict rows fall through to setValue, which converts the double.
        if (!lenient_) break;
        // 3.7 in an INTEGER column stays 3.7 rather than becoming 4.
        if (std::isfinite(v) && std::fabs(v) < 9.2e18 && v == std::nearbyint(v) &&
            fitsIntegerType(store_->field(column).type, qint64(v)))
            store_->setInt(column, row_, qint64(v));
        else
            misfit(column, QVariant(v));
        return;
    case CellKind::Text:
    case CellKind::Binary: {
        if (keepsAsItCame(column)) return misfit(column, QVariant(v));
        char text[32];
        // to_chars gives the shortest text that reads back as the same double, which fits in 32
        // characters.
        auto [end, ec] = std::to_chars(text, text + sizeof text, v);
        store_->setBytes(column, row_, text, size_t(end - text));
        return;
    }
    default:
        if (keepsAsItCame(column)) return misfit(column, QVariant(v));
        break;
    }
    setValue(column, QVariant(v));
}

void Recordset::RowWriter::setBool(int column, bool v)
{
    if (column < 0 || column >= store_->fieldCount()) return;
    prepare();
    // Non-bool fields get the bool through setValue's conversion.
    if (store_->kind(column) == CellKind::Bool)
        store_->setBool(column, row_, v);
    else
        setValue(column, QVariant(v));
}

void Recordset::RowWriter::setText(int column, const char* utf8, int length)
{
    if (column < 0 || column >= store_->fieldCount()) return;
    prepare();
    // A negative length is taken as empty text.
    const std::string_view text(utf8, size_t(std::max(length, 0)));
    // Lenient rows keep a text in a binary field as the text it is.
    if ((lenient_ && store_->kind(column) == CellKind::Binary) || !store_->setFromText(column, row_, text))
        misfit(column, QVariant(QString::fromUtf8(text.data(), qsizetype(text.size()))));
}

// Copies UTF-16 text that is all ASCII into `to` as bytes; false (a partial copy) when it is not.
// Four characters at a time: a query's text columns are read as UTF-16 and are mostly ASCII.
static bool narrowAscii(QStringView v, char* to)
{
    const char16_t* from = v.utf16();
    const qsizetype n = v.size();
    qsizetype i = 0;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        for (; i + 4 <= n; i += 4) {
            quint64 w;
            std::memcpy(&w, from + i, 8);
            // Any UTF-16 unit with a bit at 0x80 or above in any of the four lanes means the text
            // is not ASCII.
            if (w & 0xff80ff80ff80ff80u) return false;
            w = (w | (w >> 8)) & 0x0000ffff0000ffffu;  // characters 0 and 1, 2 and 3 side by side
            // For "ABCD" (0x41..0x44), the four bytes packed in the low 32 bits are written as A,
            // B, C, D on a little-endian machine.
            const auto four = quint32(w | (w >> 16));
            std::memcpy(to + i, &four, 4);
        }
    }
    for (; i < n; ++i) {
        if (from[i] >= 0x80) return false;
        to[i] = char(from[i]);
    }
    return true;
}

void Recordset::RowWriter::setText(int column, QStringView v)
{
    // Short ASCII texts (names, codes) are copied without a temporary array.
    constexpr qsizetype kShort = 256;
    // Longer texts, and texts the ASCII copy refuses, are converted to UTF-8; a partial ASCII copy
    // is discarded.
    if (v.size() <= kShort) {
        char ascii[kShort];
        if (narrowAscii(v, ascii)) {
            setText(column, ascii, int(v.size()));
            return;
        }
    }
    const QByteArray utf8 = v.toUtf8();
    setText(column, utf8.constData(), int(utf8.size()));
}

void Recordset::RowWriter::setValue(int column, const QVariant& v)
{
    if (column < 0 || column >= store_->fieldCount()) return;
    prepare();
    // Lenient rows keep bytes as bytes wherever they are stored (a blob in a TEXT column too).
    const CellKind kind = store_->kind(column);
    // Only binary and variant fields take bytes from lenient rows by conversion.
    if (lenient_ && v.typeId() == QMetaType::QByteArray && kind != CellKind::Binary && kind != CellKind::Variant)
        return misfit(column, v);
    Result<QVariant> converted = toFieldValue(store_->field(column), store_->kind(column), v);
    // A value the field's type refuses goes to misfit, which in strict rows fails the row.
    if (converted)
        store_->setValue(column, row_, converted.value());
    else
        misfit(column, v);
}

// The day a date and time is kept on: a time field's value is a time alone, whatever day a driver
// gave with it (a time read as a timestamp carries today).
QDate Recordset::RowWriter::timeAloneDay(int column, const QDate& date) const
{
    // Every time field gets the same day.
    return store_->field(column).type == adDBTime ? QDate(1899, 12, 30) : date;
}

// Date cells store microseconds, which is why wallMsecs is scaled by 1000; other kinds convert a
// QDateTime.
void Recordset::RowWriter::setDateTime(int column, const QDate& date, const QTime& time)
{
    if (column < 0 || column >= store_->fieldCount()) return;
    prepare();
    if (store_->kind(column) == CellKind::Date)
        store_->setDate(column, row_, wallMsecs(timeAloneDay(column, date), time) * 1000);
    else
        setValue(column, QVariant(QDateTime(date, time)));
}

bool Recordset::RowWriter::setDateTime(int column, int year, int month, int day, int hour, int minute, int second,
                                       int msec)
{
    // Milliseconds are passed on as microseconds.
    return setDateTimeMicros(column, year, month, day, hour, minute, second, msec * 1000);
}

bool Recordset::RowWriter::setDateTimeMicros(int column, int year, int month, int day, int hour, int minute, int second,
                                             int usec)
{
    // An out-of-range column is ignored and counts as written; false means only that the parts
    // make no valid date or time.
    if (column < 0 || column >= store_->fieldCount()) return true;
    if (store_->field(column).type == adDBTime) {  // a driver gives a time's day as it likes (today)
        year = 1899;
        month = 12;
        day = 30;
    }
    qint64 ms = 0;
    // wallMsecs reports failure for parts it does not take; those go through QDate and QTime,
    // keeping whole milliseconds only.
    if (usec < 0 || usec > 999999 || !wallMsecs(year, month, day, hour, minute, second, usec / 1000, &ms)) {
        // Years outside 1..9999 and whatever the parts check above refuses: as QDate and QTime judge them.
        const QDate date(year, month, day);
        const QTime time(hour, minute, second, usec / 1000);
        if (!date.isValid() || !time.isValid()) return false;
        setDateTime(column, date, time);
        return true;
    }
    prepare();
    // usec 123456 gives 123 in ms, and 456 is added back as microseconds.
    const qint64 us = ms * 1000 + usec % 1000;
    if (store_->kind(column) == CellKind::Date)
        store_->setDate(column, row_, us);
    else
        setValue(column, dateValue(adDBTimeStamp, us));
    return true;
}

void Recordset::RowWriter::writeCell(int c, const Cell& cell)
{
    switch (cell.type) {
    // A Null cell writes nothing to the row.
    case Cell::Null: break;
    case Cell::Int: storeInt(c, cell.i); break;
    case Cell::Double: setDouble(c, cell.d); break;
    case Cell::Text: setText(c, cell.bytes, cell.length); break;
    case Cell::Blob: setValue(c, QByteArray(cell.bytes, cell.length)); break;
    }
}

Recordset::RowWriter::Places& Recordset::RowWriter::newPlaces(qint64 row)
{
    // Replaces any earlier places with ones refreshed from this row.
    places_ = std::make_unique<Places>();
    places_->refresh(*store_, row);
    return *places_;
}

Status Recordset::RowWriter::endRow()
{
    // prepare first, so a row with no values set is still prepared and committed.
    prepare();
    prepared_ = false;
    // The rejected row is not committed, and the failure is cleared so the next row starts clean.
    if (failedColumn_ >= 0) {  // the prepared row is reused by the next one
        const int column = failedColumn_;
        failedColumn_ = -1;
        return wrongType(QStringLiteral("Recordset"),
                         QStringLiteral("A value of field \"%1\" cannot be converted to the field's type; the row was "
                                        "not added.")
                             .arg(store_->field(column).name));
    }
    store_->commitRow();
    // After each committed row, a first-rows copy may be made until the final one is done.
    if (rs_.firstRowsWanted_ > 0 && !firstRowsDone_) noteFirstRows();
    return {};
}

}  // namespace tvl
