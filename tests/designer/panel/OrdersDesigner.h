#pragma once
// The designer bound to the sample database with Orders chosen and four of its fields output,
// on the Build Query tab; every QueryModified the host hears is kept in `modified`.
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/window/DesignerFixture.h"

#include "control/Tarvellv3.h"
#include "platform/ui/TabStrip.h"

namespace tvltest {

inline constexpr const char* kOrdersSelectHead =
    "SELECT Orders.OrderID, Orders.CustomerID, Orders.Freight, Orders.ShipCountry\r\nFROM Orders\r\n";

class OrdersDesigner : public DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        ctl->InitProperties();
        set("TVLDateFormat", QStringLiteral("yyyy-mm-dd hh:nn:ss"));
        set("TVLRunTimeControlCaption", QStringLiteral("Designer"));
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        chooseTables(*f, {QStringLiteral("Orders")});
        chooseFields(f->ui(), {QStringLiteral("Orders.OrderID"), QStringLiteral("Orders.CustomerID"),
                               QStringLiteral("Orders.Freight"), QStringLiteral("Orders.ShipCountry")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        QObject::connect(
            ctl.get(), &tvl::control::Tarvellv3::QueryModified, ctl.get(), [this](QString* sql) { modified << *sql; },
            Qt::DirectConnection);
    }

    tvl::window::DesignerUi& ui() { return f->ui(); }

    tvl::window::frmDesigner* f = nullptr;
    QStringList modified;
};

}  // namespace tvltest
