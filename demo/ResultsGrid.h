#pragma once
// dgrDemo, the host window's grid of the last query results: a caption bar over a table view of
// a ResultsModel. It shows nothing until results are bound.
//
// The rows are read as they are shown, so the columns cannot be sized to all of them: binding
// sizes them to the rows in view, and as the user scrolls a column widens to the rows then in
// view (it never narrows). A column the user has sized keeps that size.
#include "demo/ResultsModel.h"

#include <QFrame>
#include <QSet>

class QLabel;
class QTableView;

namespace tvl::demo {

class ResultsGrid : public QFrame {
    Q_OBJECT
public:
    explicit ResultsGrid(const QString& caption, QWidget* parent = nullptr);

    // Shows the rows of a results recordset object, read as they come into view (ResultsModel);
    // a failure leaves the grid as it was.
    Status bind(const QSharedPointer<QObject>& results);
    // The data source becomes none: no columns, no rows.
    void unbind();

    const ResultsModel& model() const { return model_; }
    QTableView* view() const { return view_; }
    QString caption() const;

private:
    // Widens the columns the user has not sized to the rows in view.
    void fitRowsInView();

    ResultsModel model_;
    QLabel* caption_;
    QTableView* view_;
    QSet<int> userSized_;   // columns the user has sized since the last binding
    bool fitting_ = false;  // the grid itself sizes columns
};

}  // namespace tvl::demo
