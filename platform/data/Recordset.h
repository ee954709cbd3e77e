#pragma once
// In-memory recordset: the designer's model tables, query results and persisted files.
//
// Values are QVariant; a null QVariant is Null and is distinct from an empty string.
// Every fallible operation returns a Status; nothing throws.
//
// Lifetime: recordsets are shared objects (RecordsetPtr). A Clone shares the rows with its
// source but has its own cursor, filter and sort, and stays usable after the source is closed.
//
// Threads: a recordset belongs to the thread that uses it. The one exception is an
// asynchronous Open: while State() is adStateExecuting a provider's worker fills it (through a
// RowWriter) and the owner may only call State(), Cancel(), LastError() and the connection-side
// getters; anything else answers 3711: calls that return a Status return it, the others return an
// empty answer (no fields, Null, EOF) and leave 3711 in LastError().
//
// Errors: 3704 closed, 3705 open (fields, Open), 3021 no current record (BOF/EOF, deleted),
// 3251 changing a read-only recordset (a file opened without an editable cursor and lock, query
// results), 3421 a value that does not convert to the field's type, 3265 unknown field,
// 3367 repeated field name, 3001 bad arguments or filter/sort text, kDataTooLong a text longer
// than its DefinedSize, 3002/3003/3004 recordset files (see RecordsetFile.h).
//
// Storage is typed and compact (RecordsetStore.h): values are converted to the field's type when
// they are assigned, so reading gives QString, int/qint64, double, bool, QDateTime (wall-clock
// local time, never converted between zones; a TIME field's time alone a QTime; a value with
// microseconds or a UTC offset a Moment, platform/runtime/Moment.h) or QByteArray. An exact number
// field (NUMERIC, DECIMAL, money) keeps each value's own form: a whole number, a double, or an
// exact decimal with every digit (a Decimal, platform/runtime/Decimal.h). The exception is query results: a
// value the database returned that does not fit its column's type is kept and read back as it came
// (see RowWriter::setLenient). Sort, Filter and Find compare every cell by the one order of values
// (platform/runtime/ValueOrder.h): numbers by value, every digit counted, NaN after them, moments by
// instant, texts without regard to case, each value of a mixed column by its own class, as SQLite
// orders mixed values (RecordsetSort.h, FilterExpression.h).
#include "DataTypes.h"
#include "platform/runtime/CellText.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

// The C library's EOF macro would turn every Recordset::EOF() into a syntax error; code that
// includes this header uses std::char_traits<char>::eof() instead.
#undef EOF

namespace tvl {

class Connection;
class Recordset;
class RecordsetStore;  // row storage, shared between clones (Recordset.cpp)
using RecordsetPtr = std::shared_ptr<Recordset>;
using ConnectionPtr = std::shared_ptr<Connection>;
using Bookmark = qint64;

struct FieldInfo {
    QString name;
    long definedSize = 0;  // characters for text types; 0 = unlimited
    int type = adVarChar;  // DataTypeEnum
    int attributes = adFldUnspecified;

    FieldInfo() = default;
    // In the order AppendField takes them (the members are ordered to pack: forty bytes a field).
    FieldInfo(QString fieldName, int fieldType, long size = 0, int fieldAttributes = adFldUnspecified)
        : name(std::move(fieldName)), definedSize(size), type(fieldType), attributes(fieldAttributes)
    {}
};

// A field of the current record; a light handle, valid while its recordset is open.
class Field {
public:
    Field() = default;  // no field: empty name, Null value
    Field(const Recordset* rs, int index) : rs_(rs), index_(index) {}
    QString Name() const;
    int Type() const;
    long DefinedSize() const;
    int Attributes() const;
    int Index() const { return index_; }
    QVariant Value() const;  // Null when there is no current record
private:
    const Recordset* rs_ = nullptr;
    int index_ = -1;
};

class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    static RecordsetPtr create();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // ---- fields (appended while closed) ----
    Status AppendField(const QString& name, int type, long definedSize = 0, int attributes = adFldUnspecified);
    // Room for that many more fields, for a caller about to append very many.
    void ReserveFields(int count);
    // A field per name at once, all of one type, size and attributes (a recordset of very many
    // fields): what AppendField does name by name, a name it would refuse as a repeat (ignoring
    // case) being left out. Fails, adding none, where AppendField fails for any name.
    Status AppendFields(const QStringList& names, int type, long definedSize = 0, int attributes = adFldUnspecified);
    // The same for names already distinct from each other and from the fields here, ignoring
    // case (the caller made them so with such an index): they are not looked up again. Names
    // that are not distinct leave a recordset whose look-up by name finds one of them.
    Status AppendDistinctFields(const QStringList& names, int type, long definedSize = 0,
                                int attributes = adFldUnspecified);
    // The first `count` fields of another recordset (every one when negative), as they are there;
    // one that is a field here already is left out. Cheaper than AppendFields: names that were
    // distinct there are not looked up again.
    Status AppendFieldsOf(const Recordset& other, int count = -1);
    int FieldCount() const;
    const FieldInfo& FieldAt(int index) const;  // index 0..FieldCount()-1
    // Every field at once, in order, for a reader of very many (valid until fields are appended
    // or the recordset is closed); none while an asynchronous open is still running.
    std::span<const FieldInfo> FieldInfos() const;
    Field Fields(int index) const { return Field(this, index); }
    int FieldIndex(const QString& name) const;  // -1 when absent; without regard to case
    Result<Field> Fields(const QString& name) const;

    // ---- open and close ----
    // Open without a source: an empty, updatable, disconnected recordset over the appended fields.
    Status Open();
    // Open on SQL through a connection (static client-side results; see Connection).
    Status Open(const QString& sql, const ConnectionPtr& connection, int cursorType = adOpenUnspecified,
                int lockType = adLockUnspecified, OpenOptions options = {});
    // Open a recordset file written by Save. Unspecified cursor/lock: read-only; a lock that
    // allows changes (optimistic, pessimistic, batch) makes it editable. A file that cannot be
    // read leaves the recordset closed, as it was (3002 cannot open, 3003 not a recordset file).
    Status OpenFile(const QString& path, int cursorType = adOpenUnspecified, int lockType = adLockUnspecified);
    Status Close();
    int State() const { return state_.load(); }
    Status Cancel();  // stops an asynchronous Open that is still executing

    // ---- data ----
    QVariant Value(int index) const;  // Null without a current record (see LastError)
    QVariant Value(const QString& name) const;
    Result<QVariant> TryValue(int index) const;
    Result<QVariant> TryValue(const QString& name) const;
    // The stored value of a record by its 1-based position among the records the Filter and Sort
    // show (as AbsolutePosition counts them), for views such as a grid: the cursor stays, an edit
    // in progress stays pending and is not shown. 3001 for a position outside 1..RecordCount().
    Result<QVariant> ValueAt(long position, int index) const;
    Result<Bookmark> BookmarkAt(long position) const;
    // One column read at once, for the records the Filter and Sort show in the order ValueAt counts
    // them (the first maxRecords of them when it is not negative), the cursor and a pending edit
    // left alone: `value(i, v)` runs for each record i (from 0) whose stored value v is not Null.
    // Returns how many records were read. What ValueAt(1..RecordCount(), index) reads, without a
    // check or a Null value per cell: a wide, mostly empty grid is read in one pass.
    Result<long> ColumnValues(int index, const std::function<void(long, const QVariant&)>& value,
                              long maxRecords = -1) const;
    // The same for every field at once, record by record: `value(i, field, v)` for each cell not
    // Null. A row of a hundred thousand fields, mostly empty, is read in one pass.
    Result<long> RowValues(const std::function<void(long, int, const QVariant&)>& value, long maxRecords = -1) const;
    Status SetValue(int index, const QVariant& value);  // starts an edit of the current record
    Status SetValue(const QString& name, const QVariant& value);

    Status AddNew();
    // Commits the edit buffer. A value longer than DefinedSize fails it and drops the edit, so the
    // recordset is exactly as before AddNew / the first SetValue. Moving commits a pending edit.
    Status Update();
    Status CancelUpdate();
    Status Delete();       // the current record
    int EditMode() const;  // EditModeEnum

    // ---- navigation ----
    Status MoveFirst();
    Status MoveLast();
    Status MoveNext();
    Status MovePrevious();
    Status Move(long rows);
    bool BOF() const;
    bool EOF() const;
    long RecordCount() const;       // rows visible through the filter; -1 when closed
    long AbsolutePosition() const;  // 1-based, or a PositionEnum value
    Status SetAbsolutePosition(long position);
    Result<Bookmark> GetBookmark() const;
    Status SetBookmark(Bookmark bookmark);

    // ---- views ----
    Result<RecordsetPtr> Clone() const;
    // Filter: "" clears; otherwise Col='v' / Col=5 / Col<>'v' / Col LIKE 'a*' joined by AND/OR,
    // with parenthesised groups and apostrophes doubled inside literals; text compares without
    // regard to case. Column names may be bracketed. Full grammar: FilterExpression.h.
    Status SetFilter(const QString& criteria);
    QString Filter() const;  // "" while executing (3711 in LastError)
    // Sort: "Name [ASC|DESC], [Other Name] DESC"; "" restores the natural order.
    Status SetSort(const QString& sortText);
    QString Sort() const;
    // Find "Col='v'" (same forms as one filter term), forward or backward from the current
    // row (skipping skipRows first); leaves the cursor at EOF/BOF when nothing matches.
    Status Find(const QString& criteria, long skipRows = 0, int direction = adSearchForward);

    // ---- persistence ----
    // Writes every row (a filter is ignored) in the recordset file form; never leaves a
    // half-written file and never overwrites the target in place.
    Status Save(const QString& path) const;
    // The same into a new file of a private working folder that is removed afterwards (the
    // members of an archive being built): written in place, not synced to disk; an existing file
    // at path fails. A write that finds no room (a full disk or quota) fails with the runtime's
    // disk-full number (61), any other with kCannotWriteFile; nothing of the file stays.
    Status SaveWorkingFile(const QString& path) const;

    // ---- the first rows of an asynchronous open ----
    // A grid can show rows before an asynchronous open has fetched them all. Asked for before the
    // open (SetFirstRowsWanted), the thread that fills the recordset hands over a read-only copy
    // of its first rows: once it holds `rows` of them, and earlier, with the rows it has, when
    // the first rows come slowly (kFirstRowsDelayMs after the fill began). FirstRows() may be
    // called from the owner's thread at any time, also while State() is adStateExecuting; it gives
    // the latest copy (null before the first one), which then belongs to the caller's thread.
    // Close and a new open drop it. 0 (the default) asks for none.
    static constexpr int kFirstRowsDelayMs = 30;
    void SetFirstRowsWanted(long rows) { firstRowsWanted_ = rows; }
    long FirstRowsWanted() const { return firstRowsWanted_; }
    RecordsetPtr FirstRows() const;

    // ---- connection side ----
    // The getters read settings the worker of an asynchronous open does not change; they answer
    // while it runs. The setters are for the owner while no open is executing.
    long MaxRecords() const { return maxRecords_; }
    void SetMaxRecords(long n) { maxRecords_ = n; }
    int CursorLocation() const { return cursorLocation_; }
    void SetCursorLocation(int location) { cursorLocation_ = location; }
    int CursorType() const { return cursorType_; }
    int LockType() const { return lockType_; }
    ConnectionPtr ActiveConnection() const { return connection_; }
    // Setting it to nullptr disconnects the results and keeps the rows.
    void SetActiveConnection(const ConnectionPtr& connection) { connection_ = connection; }
    QString Source() const { return source_; }

    // How the engine that gave the rows spells the values whose spelling differs between engines
    // (CellText.h): what the grids and a workbook show them as. Set by the connection that opens
    // the recordset on a query, kept by clones; Standard otherwise.
    ValueSpelling Spelling() const { return spelling_; }
    void SetSpelling(ValueSpelling spelling) { spelling_ = spelling; }

    // Changes whenever a row is added, deleted or edited (through this recordset, a clone or a
    // row writer) and when the rows are dropped: a cache built from the rows is current while
    // it holds the value it was built at.
    quint64 RowsVersion() const;

    // Bytes the rows take in memory (shared with clones), for memory figures.
    qint64 StorageBytes() const;

    // The outcome of the last call of an accessor that does not return a Status (Value,
    // RecordCount, AbsolutePosition, FieldCount, EOF...): ok after a success.
    const Status& LastError() const { return lastError_; }

    // ---- bulk loading (providers, file reader) ----
    // A row writer appends rows quickly to a recordset that is being filled; values are
    // converted to the field's type. Used instead of AddNew/Update by code that knows its rows.
    // Strict (the default): a value that does not convert makes endRow() fail with 3421.
    // Lenient (query results): such a value is kept as it came and Value() returns it unchanged,
    // because a database's declared column types need not bind its values (SQLite's do not);
    // a number that would only fit after rounding or narrowing is kept as it came too, and so are
    // a number in a date or binary field (a day count or its digits' bytes would be another
    // value), a text in a binary field and bytes in any field but a binary one.
    class RowWriter {
    public:
        explicit RowWriter(Recordset& rs);
        ~RowWriter();
        RowWriter(const RowWriter&) = delete;
        RowWriter& operator=(const RowWriter&) = delete;
        void setLenient(bool lenient) { lenient_ = lenient; }
        // The fields being filled, for the worker (the recordset's own accessors answer 3711).
        int fieldCount() const;
        const FieldInfo& field(int column) const;
        void setNull(int column);
        void setInt(int column, qint64 v);
        void setDouble(int column, double v);
        void setBool(int column, bool v);
        void setText(int column, const char* utf8, int length);
        void setText(int column, QStringView v);
        void setText(int column, const QString& v) { setText(column, QStringView(v)); }
        void setValue(int column, const QVariant& v);
        // A date and time as read (both valid), kept as their wall-clock reading: no QDateTime
        // is made, so no time zone is looked up per value.
        void setDateTime(int column, const QDate& date, const QTime& time);
        // The same from the parts an engine gives; false (nothing written) when they are not a
        // valid date and time. Common dates are converted without a QDate or a QTime.
        bool setDateTime(int column, int year, int month, int day, int hour, int minute, int second, int msec);
        // The same with the fraction in microseconds (0 to 999999), kept to the microsecond.
        bool setDateTimeMicros(int column, int year, int month, int day, int hour, int minute, int second, int usec);
        Status endRow();  // appends the row; columns not set are Null

        // A whole row as a provider reads it from its engine, in one call: each cell as the
        // engine holds it, converted as the setters above convert it. `cellOf(column)` returns
        // the Cell of a column, for the columns 0 to count - 1 (fewer when the fields are fewer);
        // fields without a cell are Null. Each cell is read as it is written, so that a provider
        // reads its engine and writes the row in one loop; the common cells (a value of its
        // field's own kind) go straight into the columns, whose places are kept from row to row.
        // Defined in RowWriterPlaces.h, which the provider includes.
        struct Cell {
            enum Type : quint8 { Null, Int, Double, Text, Blob };
            Type type = Null;
            int length = 0;         // Text (UTF-8 bytes) and Blob
            union {                 // the one its type reads
                qint64 i = 0;       // Int
                double d;           // Double
                const char* bytes;  // Text and Blob
            };
        };
        template <class CellOf>
        Status writeRow(int count, const CellOf& cellOf);

    private:
        struct Places;                  // where writeRow writes each field's cells (RowWriterPlaces.h)
        Places& newPlaces(qint64 row);  // places made for the row when the writer has none
        void prepare();
        void writeCell(int column, const Cell& cell);    // one cell of writeRow through the setters
        void misfit(int column, const QVariant& value);  // a value that does not fit its field
        // Lenient rows keep a number in a date or binary field as the number it is: a day count
        // or its digits' bytes would be another value.
        bool keepsAsItCame(int column) const;
        void storeInt(int column, qint64 v);  // setInt into the prepared row, column in range
        QDate timeAloneDay(int column, const QDate& date) const;
        void noteFirstRows();  // hands the first rows over when they are wanted (see FirstRows)
        Recordset& rs_;
        RecordsetStore* store_;
        qint64 row_ = 0;
        bool prepared_ = false;
        bool lenient_ = false;
        int failedColumn_ = -1;        // first value of the row that did not convert
        qint64 firstRowsStartNs_ = 0;  // when the fill began, for the early copy
        bool firstRowsEarly_ = false;  // the early copy (fewer rows than wanted) was handed over
        bool firstRowsDone_ = false;   // the copy of all wanted rows was handed over
        std::unique_ptr<Places> places_;
    };
    // Makes a recordset with the given fields open and empty, ready for a RowWriter.
    Status OpenEmpty(int cursorType = adOpenStatic, int lockType = adLockBatchOptimistic);
    // The fields a provider read for a statement's result, in place of any fields and rows held:
    // while the recordset is closed (an open its caller waits for) or while an asynchronous open
    // fills it on the provider's worker (its owner reads no field until the state changes). A
    // name given twice fails it (3367), changing nothing.
    Status SetResultFields(const std::vector<FieldInfo>& fields);
    void MarkOpen(bool updatable);  // final state after a bulk fill
    void SetSource(const QString& sql) { source_ = sql; }
    // adStateExecuting while a worker fills the rows; adStateClosed after a failed or cancelled
    // fill drops the rows written so far (the fields stay), so a later open starts empty.
    void SetState(int state);
    void SetCancelHook(std::function<void()> hook);

private:
    Recordset();
    friend class Field;
    friend class RowWriter;

    Status checkUsable(const char* operation) const;  // 3704 closed, 3711 executing
    Status checkClosed(const char* operation) const;  // 3705 open, 3711 executing
    bool answers(const char* operation) const;        // false with 3711 in LastError while executing
    Status checkUpdatable(const char* operation) const;
    Status commitPending();
    void discardEdit();
    void sync() const;                                                 // takes in rows that clones added or deleted
    void resetView();                                                  // no filter, sort or edit
    void rebuildView();                                                // filter and sort all rows, cursor on the first
    qint64 currentRow() const;                                         // -1 without a current row
    Result<qint64> rowAt(long position, const char* operation) const;  // see ValueAt
    void step(int direction);
    void compact() const;  // drops deleted rows from the view but the current one

    std::shared_ptr<RecordsetStore> store_;
    bool updatable_ = false;
    std::function<void()> cancelHook_;
    std::atomic<int> state_{adStateClosed};
    long maxRecords_ = 0;
    int cursorLocation_ = adUseServer;
    int cursorType_ = adOpenForwardOnly;
    int lockType_ = adLockReadOnly;
    ConnectionPtr connection_;
    QString source_;
    ValueSpelling spelling_ = ValueSpelling::Standard;
    long firstRowsWanted_ = 0;
    mutable std::mutex firstRowsMutex_;  // firstRows_ is written by the filling thread
    RecordsetPtr firstRows_;
    mutable Status lastError_;
    struct View;
    std::unique_ptr<View> view_;  // cursor, filter, sort, edit buffer
};

}  // namespace tvl
