#pragma once
// The thread's shared connection as a host sees it (the control's TVLConnectionObject). It is
// the connection itself, not a copy: a connect, a disconnect or the control's end shows here at
// once. The host reads it and nothing more; opening, closing and replacing the connection stay
// with the control (NewQuery, TVLDisconnectConnection).
//
// ConnectionString never holds a password.
#include "platform/data/Connection.h"

#include <QObject>
#include <QString>

namespace tvl {

class ConnectionObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(int State READ State)
    Q_PROPERTY(QString ConnectionString READ ConnectionString)
    Q_PROPERTY(qint32 ConnectionTimeout READ ConnectionTimeout)
    Q_PROPERTY(qint32 CommandTimeout READ CommandTimeout)
    Q_PROPERTY(QString Provider READ Provider)

public:
    explicit ConnectionObject(ConnectionPtr connection, QObject* parent = nullptr);

    // The wrapped connection (never null).
    const ConnectionPtr& connection() const { return cn_; }

    int State() const { return cn_->State(); }
    QString ConnectionString() const { return cn_->ConnectionString(); }
    qint32 ConnectionTimeout() const { return qint32(cn_->ConnectionTimeout()); }
    qint32 CommandTimeout() const { return qint32(cn_->CommandTimeout()); }
    // "SQLite" or "ODBC" while open, else empty.
    QString Provider() const { return cn_->ProviderName(); }

private:
    ConnectionPtr cn_;
};

}  // namespace tvl
