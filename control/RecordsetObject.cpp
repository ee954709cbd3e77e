#include "control/RecordsetObject.h"

#include "platform/runtime/Errors.h"

namespace tvl {

RecordsetObject::RecordsetObject(RecordsetPtr rs, QObject* parent)
    : QObject(parent), rs_(rs ? std::move(rs) : Recordset::create())
{}

bool RecordsetObject::record(const Status& s) const
{
    last_ = s;
    return s.isOk();
}

int RecordsetObject::State() const { return rs_->State(); }
bool RecordsetObject::EOF() const { return rs_->EOF(); }
bool RecordsetObject::BOF() const { return rs_->BOF(); }

qint64 RecordsetObject::RecordCount() const
{
    const long n = rs_->RecordCount();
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
    record(Status());
    return rs_->FieldAt(index).name;
}

QVariant RecordsetObject::Value(const QVariant& indexOrName) const
{
    Result<QVariant> v = indexOrName.typeId() == QMetaType::QString ? rs_->TryValue(indexOrName.toString())
                                                                    : rs_->TryValue(indexOrName.toInt());
    record(v.status());
    return v.isOk() ? v.value() : QVariant();
}

bool RecordsetObject::MoveFirst() { return record(rs_->MoveFirst()); }
bool RecordsetObject::MoveNext() { return record(rs_->MoveNext()); }
bool RecordsetObject::MovePrevious() { return record(rs_->MovePrevious()); }
bool RecordsetObject::MoveLast() { return record(rs_->MoveLast()); }
bool RecordsetObject::Close() { return record(rs_->Close()); }

}  // namespace tvl
