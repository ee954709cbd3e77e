#pragma once
// The class factory: a table of creatable classes by name. The library's plugin object derives
// from it and fills the table; hosts reach it through ControlFactoryInterface.
#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

#include "platform/component/ControlFactoryInterface.h"

namespace tvl::component {

class ClassFactory : public QObject, public ControlFactoryInterface {
    Q_OBJECT
    Q_INTERFACES(tvl::component::ControlFactoryInterface)

public:
    using ControlCreator = std::function<QWidget*(QWidget* parent)>;
    using ObjectCreator = std::function<QObject*()>;

    explicit ClassFactory(QObject* parent = nullptr);

    // Class names compare without regard to case, as a host's names are typed by people.
    void registerControl(const QString& className, ControlCreator creator);
    void registerObject(const QString& className, ObjectCreator creator);

    QWidget* createControl(const QString& className, QWidget* parent) override;
    QObject* createObject(const QString& className) override;
    QStringList controlClassNames() const override;
    QStringList objectClassNames() const override;

private:
    struct Named {
        QString name;  // as registered
        ControlCreator control;
        ObjectCreator object;
    };
    QHash<QString, Named> controls_;  // keyed by lower-case name
    QHash<QString, Named> objects_;
};

}  // namespace tvl::component
