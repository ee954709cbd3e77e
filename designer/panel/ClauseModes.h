#pragma once
// The clause options WHERE / GROUP / ORDER and the choice of a line of the Query Fields list.
#include <QString>

namespace tvl::panel {

class QueryPanel;

class ClauseModes {
public:
    explicit ClauseModes(QueryPanel& panel) : panel_(panel) {}

    // A clause option was chosen (by the user, or by code setting it): the pending entry is
    // dropped, the panel returns to its resting state and both lists are filled for the mode.
    void optQuery_Click(int Index);
    // A Query Fields line was chosen: mCurrentField, the field's tool tip, whether it already
    // holds a WHERE criterion (mFieldCriteriaCount) with the AND/OR default, and in GROUP mode
    // the operator list for that line.
    void lstSelectedFields_Click();
    // The same question asked of the HAVING recordset, for a field rsWhere has no column for.
    void CheckHavingCriteria();

private:
    enum class LineKind { None, Field, Alias };
    // Sets mCurrentField from the chosen line (and an alias line's tool tip); None when the line
    // stands for nothing.
    LineKind takeLine(int position, const QString& text);
    // In WHERE mode with criteria rows: whether the chosen field holds a criterion
    // (mFieldCriteriaCount, with the AND/OR default). True when rsWhere has no column for it and
    // the HAVING recordset was asked instead.
    bool countFieldCriteria();

    QueryPanel& panel_;
};

}  // namespace tvl::panel
