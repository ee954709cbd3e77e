#pragma once
// dgrDemo, the host window's grid of the last query results: a caption bar over a table view of
// a ResultsModel. It shows nothing until results are bound.
#include "demo/ResultsModel.h"

#include <QFrame>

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
    ResultsModel model_;
    QLabel* caption_;
    QTableView* view_;
};

}  // namespace tvl::demo
