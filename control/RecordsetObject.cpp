/*
 * Wraps a shared recordset for hosts: moves, closes, counts and value reads are forwarded to it,
 * and the status that several of them report is kept in last_ for the LastError getters. Value and
 * ShownValue both start from stored; Value then converts to a Qt type where that is exact, and
 * ShownValue formats display text.
 */
#include "control/RecordsetObject.h"

#include "platform/runtime/CellText.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Moment.h"

namespace tvl {

namespace {

// The value in Qt's own type where one holds it exactly (see the header); otherwise as it is.
QVariant qtTypeWhereExact(const QVariant& value)
{
    // A decimal with no point becomes qlonglong only if it fits; one too large for 64 bits stays a
    // Decimal.
    if (IsDecimal(value) && !DecimalOf(value).text.contains(u'.')) {
        bool whole = false;
        const qlonglong v = DecimalOf(value).toLongLong(&whole);
        return whole ? QVariant(v) : value;
    }
    if (!IsMoment(value)) return value;
    const Moment m = MomentOf(value);
    // A moment without an offset, a time alone or one with microseconds is kept as a Moment.
    if (!m.hasOffset || m.timeAlone || m.microseconds != 0) return value;
    bool exact = false;
    const QDateTime atOffset = m.toDateTime(&exact);
    return exact ? QVariant(atOffset) : value;
}

}  // namespace

RecordsetObject::RecordsetObject(RecordsetPtr rs, QObject* parent)
    : QObject(parent), rs_(rs ? std::move(rs) : Recordset::create())
{}

bool RecordsetObject::record(const Status& s) const
{
    // last_ is mutable so const reads can record their failure.
    last_ = s;
    return s.isOk();
}

int RecordsetObject::State() const { return rs_->State(); }
bool RecordsetObject::EOF() const { return rs_->EOF(); }
bool RecordsetObject::BOF() const { return rs_->BOF(); }

qint64 RecordsetObject::RecordCount() const
{
    const long n = rs_->RecordCount();
    // The count is returned as the recordset gave it; a failure shows only through
    // LastErrorNumber.
    record(rs_->LastError());
    return n;
}

int RecordsetObject::FieldCount() const { return rs_->FieldCount(); }

QString RecordsetObject::FieldName(int index) const
{
    if (index < 0 || index >= rs_->FieldCount()) {
        record(errors::subscriptOutOfRange(QStringLiteral("FieldName")));
        return QString();
    }
    // A valid index clears any earlier failure.
    record(Status());
    return rs_->FieldAt(index).name;
}

QVariant RecordsetObject::stored(const QVariant& indexOrName) const
{
    // A string is looked up as a field name; any other variant goes through toInt as an index.
    Result<QVariant> v = indexOrName.typeId() == QMetaType::QString ? rs_->TryValue(indexOrName.toString())
                                                                    : rs_->TryValue(indexOrName.toInt());
    record(v.status());
    return v.isOk() ? v.value() : QVariant();
}

QVariant RecordsetObject::Value(const QVariant& indexOrName) const { return qtTypeWhereExact(stored(indexOrName)); }

QVariant RecordsetObject::ShownValue(const QVariant& indexOrName) const
{
    const QVariant shown = CellShown(stored(indexOrName), rs_->Spelling());
    return shown.isNull() ? QVariant() : QVariant(shown.toString());
}

bool RecordsetObject::MoveFirst() { return record(rs_->MoveFirst()); }
bool RecordsetObject::MoveNext() { return record(rs_->MoveNext()); }
bool RecordsetObject::MovePrevious() { return record(rs_->MovePrevious()); }
bool RecordsetObject::MoveLast() { return record(rs_->MoveLast()); }
bool RecordsetObject::Close() { return record(rs_->Close()); }

}  // namespace tvl
