#pragma once
// Driving the Build Query panel of an open designer as a user would: the clause options, the
// Query Fields and Query Operators lists, typing into the value boxes and the commit button.
#include "tests/designer/window/SqlWindowHelpers.h"

#include "designer/window/frmDesigner.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"

#include <QLineEdit>
#include <QTest>

namespace tvltest {

class PanelUser {
public:
    explicit PanelUser(tvl::window::DesignerUi& ui) : ui_(ui) {}

    void mode(int index) { ui_.optQuery[size_t(index)]->click(); }
    ::testing::AssertionResult field(const QString& line) { return pick(ui_.lstSelectedFields, line); }
    ::testing::AssertionResult op(const QString& entry) { return pick(ui_.lstOperands, entry); }
    // Replaces a value box's text by typing, one Change per key.
    void type(tvl::ui::ComboBox* box, const QString& text)
    {
        box->lineEdit()->selectAll();
        if (box->lineEdit()->hasSelectedText()) QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), text);
    }
    void value1(const QString& text) { type(ui_.cmbAvailableValues1, text); }
    void value2(const QString& text) { type(ui_.cmbAvailableValues2, text); }
    void andOr(int index) { ui_.optAndOr[size_t(index)]->click(); }
    ::testing::AssertionResult commit()
    {
        if (!ui_.cmdCommit->isEnabled()) return ::testing::AssertionFailure() << "commit button disabled";
        QTest::mouseClick(ui_.cmdCommit, Qt::LeftButton);
        return ::testing::AssertionSuccess();
    }
    // A WHERE criterion from start to end: field, operator, values, AND/OR (-1: as proposed).
    ::testing::AssertionResult criterion(const QString& line, const QString& entry, const QString& v1,
                                         const QString& v2 = {}, int join = -1)
    {
        if (auto r = field(line); !r) return r;
        if (auto r = op(entry); !r) return r;
        if (!v1.isEmpty()) value1(v1);
        if (!v2.isEmpty()) value2(v2);
        if (join >= 0) andOr(join);
        return commit();
    }

private:
    tvl::window::DesignerUi& ui_;
};

}  // namespace tvltest
