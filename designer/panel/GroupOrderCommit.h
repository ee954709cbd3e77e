#pragma once
// GROUP and ORDER mode commits: one grouping row (with the question whether it is an output
// field) or one ordering row for the chosen Query Fields line and entry. The rows themselves
// are decided by the rules (designer/panel/rules/GroupOrderRows.h).
namespace tvl::panel {

class QueryPanel;

class GroupOrderCommit {
public:
    explicit GroupOrderCommit(QueryPanel& panel) : panel_(panel) {}

    // Adds the grouping row unless one already stands for the same expression or output name;
    // asks whether it is an output field (Yes: "YES", No: "NO"; No to a SUM or AVG of a text
    // field adds nothing).
    void CreateGroup();
    // Adds the ordering row; a line that stands for no field or expression adds none.
    void CreateOrder();

private:
    QueryPanel& panel_;
};

}  // namespace tvl::panel
