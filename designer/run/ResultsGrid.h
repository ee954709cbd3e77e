#pragma once
// The results tab's handlers: choosing a column by its heading, sorting the results on it
// (buttons and the grid's popup menu), and the split views of the grid.
//
// Sorting reorders rsQueryResults itself on the one chosen column; the bound grid follows. The
// column is taken by its position, so any field name sorts (blanks, commas, quotes). Choosing
// ends with a click on a cell, and when the designer's tab controller resets the choice to the
// first column (ResetResultsColumn) the sort buttons wait for a heading to be clicked again.
#include "designer/form/DesignerFormState.h"
#include "designer/form/DesignerUi.h"

class QWidget;

namespace tvl::run {

class ResultsGrid {
public:
    ResultsGrid(QWidget& form, window::DesignerUi& ui, window::DesignerFormState& state)
        : form_(form), ui_(ui), state_(state)
    {}

    // Connects the grid, the four buttons and the popup menu's two sort entries; the grid shows
    // read-only results, so its cells open no editor.
    void connect();

    void dgrQueryResults_HeadClick(int ColIndex);
    // A click on a cell ends the column choice.
    void dgrQueryResults_Click();
    // Button: the buttons held, 2 being the right one alone.
    void dgrQueryResults_MouseDown(int Button, int Shift, int X, int Y);
    void cmdAsc_Click();
    void cmdDesc_Click();
    void mnuSortAsc_Click() { cmdAsc_Click(); }
    void mnuSortDesc_Click() { cmdDesc_Click(); }
    void cmdResAddSplit_Click();
    void cmdResDeleteSplit_Click();

    // The tab controller's reset of the chosen column to the first one.
    void ResetResultsColumn();

private:
    void sort(const char* direction);

    QWidget& form_;
    window::DesignerUi& ui_;
    window::DesignerFormState& state_;
};

}  // namespace tvl::run
