#pragma once
// Base of the public collection classes that hosts reach through the control.
//
// Errors never cross the control's interface as exceptions. Each class therefore has two faces:
//  - a C++ face whose fallible members return tvl::Status or tvl::Result<T> (named try...,
//    e.g. clsTable::tryItem), for the library's own code and C++ hosts;
//  - the automation face (Q_INVOKABLE members and Q_PROPERTY under their documented names)
//    that returns plain values and records the outcome of the call in LastErrorNumber,
//    LastErrorSource and LastErrorDescription. Every method call first clears them, so after a
//    call they describe that call's failure, or are 0 / "" when it succeeded; reading a property
//    (Count of the function list, Functions) leaves them as the last method call left them.
//
// Objects live on the user-interface thread whose shared state holds them; no locking.
#include "platform/runtime/Error.h"

#include <QObject>
#include <QString>

namespace tvl {

class clsAutomationBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 LastErrorNumber READ LastErrorNumber)
    Q_PROPERTY(QString LastErrorSource READ LastErrorSource)
    Q_PROPERTY(QString LastErrorDescription READ LastErrorDescription)

public:
    explicit clsAutomationBase(QObject* parent = nullptr) : QObject(parent) {}

    qint64 LastErrorNumber() const { return lastError_.failed() ? lastError_.number() : 0; }
    QString LastErrorSource() const { return lastError_.failed() ? lastError_.source() : QString(); }
    QString LastErrorDescription() const { return lastError_.failed() ? lastError_.description() : QString(); }
    const Status& lastError() const { return lastError_; }

protected:
    // Records the outcome of one automation call.
    void record(const Status& s) { lastError_ = s; }
    template <class T>
    T record(const Result<T>& r, T onFailure = T())
    {
        lastError_ = r.status();
        return r.isOk() ? r.value() : onFailure;
    }
    void clearLastError() { lastError_ = Status(); }

private:
    Status lastError_;
};

}  // namespace tvl
