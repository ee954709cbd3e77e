#pragma once
// How the library hands an object to a host through the meta-object system: as a
// QSharedPointer that shares ownership of it. The object stays alive, and usable, for as long as
// the host keeps that reference (or the QVariant a property read gave it), also after the
// control and the thread's shared state have dropped their own references.
//
// A host that knows nothing of the library's classes takes a strong reference from a property
// value with Qt's qSharedPointerFromVariant<QObject>(value) or value.value<QSharedPointer<QObject>>(),
// and a plain pointer with value.value<QObject*>() (or the object's own pointer type); these
// conversions are registered the first time an object of the type is handed out.
//
// A plain pointer holds nothing, so every object handed out while a control lives on the thread
// is also kept by the thread (LentObjectsHold): it stays valid at least until the last control of
// the thread ends, however the host read it. Each object is kept once, however often it is
// handed out.
//
// Objects owned by a std::shared_ptr (the shared state's members) are lent by a QSharedPointer
// whose deleter holds one std::shared_ptr reference: the object ends when the last reference of
// either kind goes.
//
// While a host holds a reference the library must stay loaded: hostReferenceCount() counts the
// references with a strong hold (on every thread) for the library's unload answer.
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <memory>
#include <optional>
#include <type_traits>

namespace tvl {

// Host references alive now, on every thread.
int hostReferenceCount();

// Counts one host reference for as long as it exists.
class HostReferenceToken {
public:
    HostReferenceToken();
    ~HostReferenceToken();
    HostReferenceToken(const HostReferenceToken&) = delete;
    HostReferenceToken& operator=(const HostReferenceToken&) = delete;
};

// Held by each control: while one lives on this thread, objects handed out are kept; the end of
// the last one lets them go (those a host still shares stay with the host).
class LentObjectsHold {
public:
    LentObjectsHold();
    ~LentObjectsHold();
    LentObjectsHold(const LentObjectsHold&) = delete;
    LentObjectsHold& operator=(const LentObjectsHold&) = delete;
};

// Keeps an object handed out until the thread's last LentObjectsHold ends (nothing while none
// lives); an object already kept is not added again.
void keepLentObject(std::shared_ptr<QObject> object);
// Whether this thread keeps the object as lent.
bool isLentObjectKept(const QObject* object);

template <class T>
void registerHostReferenceType()
{
    static_assert(std::is_base_of_v<QObject, T>);
    static const bool registered = [] {
        qRegisterMetaType<QSharedPointer<T>>();  // also registers the conversion to QObject*
        if constexpr (!std::is_same_v<T, QObject>) {
            qRegisterMetaType<QSharedPointer<QObject>>();
            QMetaType::registerConverter<QSharedPointer<T>, QSharedPointer<QObject>>(
                [](const QSharedPointer<T>& p) { return p.template staticCast<QObject>(); });
            QMetaType::registerConverter<QSharedPointer<T>, T*>([](const QSharedPointer<T>& p) { return p.data(); });
        }
        return true;
    }();
    (void)registered;
}

// A host reference to an object that a std::shared_ptr owns (null for null).
template <class T>
QSharedPointer<T> hostReference(std::shared_ptr<T> object)
{
    registerHostReferenceType<T>();
    if (!object) return {};
    keepLentObject(object);
    T* raw = object.get();
    // The deleter is copied before it runs, so what it drops lives in a shared box; it drops
    // the object and the count when the last strong reference goes.
    struct Held {
        std::shared_ptr<T> object;
        std::optional<HostReferenceToken> counted;
    };
    auto held = std::make_shared<Held>();
    held->object = std::move(object);
    held->counted.emplace();
    return QSharedPointer<T>(raw, [held](T*) {
        held->object.reset();
        held->counted.reset();
    });
}

// Whether a host shares an object handed out by hostReference: a reference beyond the thread's
// keeping and the caller's own `object`.
template <class T>
bool sharedWithHost(const std::shared_ptr<T>& object)
{
    return object && object.use_count() > (isLentObjectKept(object.get()) ? 2 : 1);
}

// A host reference to a new object that nothing else owns.
template <class T>
QSharedPointer<T> hostReference(T* newObject)
{
    return hostReference(std::shared_ptr<T>(newObject));
}

}  // namespace tvl
