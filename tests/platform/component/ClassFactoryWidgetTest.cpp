/*
 * Registers one control class and one object class with a ClassFactory, then checks through its
 * ControlFactoryInterface that each is made only from its own registry and that names match
 * regardless of case. It also checks that a control holding a LiveObjectToken raises the live
 * count while it exists and lowers it again when deleted.
 */
#include "platform/component/ClassFactory.h"
#include "platform/component/LiveObjects.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace tvl::component;

namespace {
struct Counted : QWidget {
    using QWidget::QWidget;
    LiveObjectToken token;
};
}  // namespace

TEST(ClassFactory, CreatesRegisteredClassesByNameAndCountsThem)
{
    ClassFactory factory;
    factory.registerControl(QStringLiteral("Tarvellv3"), [](QWidget* parent) { return new Counted(parent); });
    factory.registerObject(QStringLiteral("Thing"), [] { return new QObject; });
    ControlFactoryInterface* iface = qobject_cast<ControlFactoryInterface*>(&factory);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->controlClassNames(), QStringList{QStringLiteral("Tarvellv3")});
    EXPECT_EQ(iface->objectClassNames(), QStringList{QStringLiteral("Thing")});

    const int before = liveObjectCount();
    QWidget parent;
    QWidget* control = iface->createControl(QStringLiteral("tarvellv3"), &parent);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), &parent);
    EXPECT_EQ(liveObjectCount(), before + 1);
    delete control;
    EXPECT_EQ(liveObjectCount(), before);

    std::unique_ptr<QObject> thing(iface->createObject(QStringLiteral("Thing")));
    EXPECT_NE(thing, nullptr);
    // Control and object classes are looked up apart, so each registered name fails when asked for
    // as the other kind.
    EXPECT_EQ(iface->createControl(QStringLiteral("Thing"), nullptr), nullptr);
    EXPECT_EQ(iface->createObject(QStringLiteral("Tarvellv3")), nullptr);
    EXPECT_EQ(iface->createControl(QStringLiteral("Nope"), nullptr), nullptr);
}
