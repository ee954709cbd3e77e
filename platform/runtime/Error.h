#pragma once
// Errors travel as values: every fallible operation returns a Status (or a Result<T>).
// Both are [[nodiscard]]: callers that must stop check the value; a step whose failure is
// deliberately skipped ("skip a failing step and go on") casts it away, `(void)step();`, with a
// short comment saying why where the call does not make it plain. Nothing under platform/
// throws.
#include <QString>
#include <utility>

namespace tvl {

struct Error {
    long number = 0;      // the system's error number (e.g. 3021) or a provider's own number
    QString source;       // the operation or component that failed
    QString description;  // never empty for a real error
};

class [[nodiscard]] Status {
public:
    Status() = default;  // success
    Status(long number, QString source, QString description)
        : err_{number, std::move(source), std::move(description)}, failed_(true)
    {
        if (err_.description.isEmpty()) err_.description = QStringLiteral("Error %1").arg(number);
    }
    explicit Status(Error e) : Status(e.number, std::move(e.source), std::move(e.description)) {}

    static Status ok() { return {}; }

    bool isOk() const { return !failed_; }
    bool failed() const { return failed_; }
    explicit operator bool() const { return !failed_; }

    const Error& error() const { return err_; }
    long number() const { return err_.number; }
    const QString& source() const { return err_.source; }
    const QString& description() const { return err_.description; }

private:
    Error err_;
    bool failed_ = false;
};

// A value or the Status that explains why there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : status_(std::move(failure)) {}

    bool isOk() const { return status_.isOk(); }
    explicit operator bool() const { return status_.isOk(); }
    const Status& status() const { return status_; }

    // The value of a success. Asking a failure for its value is a fault of the caller (it checks
    // isOk() first, or takes valueOr()), so it ends the program in every build rather than go on
    // with a made-up value.
    const T& value() const
    {
        requireValue();
        return value_;
    }
    T& value()
    {
        requireValue();
        return value_;
    }
    T valueOr(T fallback) const& { return isOk() ? value_ : std::move(fallback); }
    T valueOr(T fallback) && { return isOk() ? std::move(value_) : std::move(fallback); }  // no copy of a temporary
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }

private:
    void requireValue() const
    {
        if (status_.failed())
            qFatal("Result::value() called on a failure (%s: %s)", qUtf8Printable(status_.source()),
                   qUtf8Printable(status_.description()));
    }

    T value_{};
    Status status_;
};

}  // namespace tvl
