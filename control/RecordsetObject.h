#pragma once
// A recordset handed to a host through the meta-object system (QueryResults of QueryExecuted).
// It shares the recordset it wraps: moving here moves that recordset's cursor, and a close by
// its owner (the event bridge closes the last results when it ends) is seen here.
//
// Enough to read rows by name: State, EOF/BOF, RecordCount, MoveFirst/MoveNext/...,
// FieldCount, FieldName(i), Value(index or name) and ShownValue(index or name). A failed call
// answers a neutral value (false, -1, a null variant); LastErrorNumber/LastErrorDescription
// describe it.
//
// Value gives each value in Qt's own type wherever one holds it exactly: a whole number of an exact
// number column as qlonglong, a date and time with its UTC offset (and no microseconds) as a
// QDateTime at that offset (the same instant). Others come as the recordset holds them: an exact
// decimal as tvl::Decimal, a moment with microseconds, infinity or 24:00:00 as tvl::Moment (both
// installed with the host headers, each converting to Qt's types where it can). The help's page
// of values lists what each engine's kinds give.
#include "platform/data/Recordset.h"
#include "platform/runtime/Error.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace tvl {

class RecordsetObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(int State READ State)
    Q_PROPERTY(bool EOF READ EOF)
    Q_PROPERTY(bool BOF READ BOF)
    Q_PROPERTY(qint64 RecordCount READ RecordCount)
    Q_PROPERTY(int FieldCount READ FieldCount)
    Q_PROPERTY(qint64 LastErrorNumber READ LastErrorNumber)
    Q_PROPERTY(QString LastErrorDescription READ LastErrorDescription)

public:
    explicit RecordsetObject(RecordsetPtr rs, QObject* parent = nullptr);

    // The wrapped recordset (never null: an empty one stands in for none).
    const RecordsetPtr& recordset() const { return rs_; }

    int State() const;
    bool EOF() const;
    bool BOF() const;
    qint64 RecordCount() const;
    int FieldCount() const;
    Q_INVOKABLE QString FieldName(int index) const;
    Q_INVOKABLE QVariant Value(const QVariant& indexOrName) const;
    // What the designer's grid shows of the value: its text by the display rule, spelled as the
    // engine that gave it spells it; a null variant for Null.
    Q_INVOKABLE QVariant ShownValue(const QVariant& indexOrName) const;
    Q_INVOKABLE bool MoveFirst();
    Q_INVOKABLE bool MoveNext();
    Q_INVOKABLE bool MovePrevious();
    Q_INVOKABLE bool MoveLast();
    Q_INVOKABLE bool Close();

    qint64 LastErrorNumber() const { return last_.failed() ? last_.number() : 0; }
    QString LastErrorDescription() const { return last_.failed() ? last_.description() : QString(); }

private:
    bool record(const Status& s) const;
    QVariant stored(const QVariant& indexOrName) const;  // the value as the recordset holds it

    RecordsetPtr rs_;
    mutable Status last_;
};

}  // namespace tvl
