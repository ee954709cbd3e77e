/*
 * Wraps the given connection, or a newly created one when given null.
 */
#include "control/ConnectionObject.h"

namespace tvl {

ConnectionObject::ConnectionObject(ConnectionPtr connection, QObject* parent)
    : QObject(parent), cn_(connection ? std::move(connection) : Connection::create())
{}

}  // namespace tvl
