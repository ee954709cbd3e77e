#include "demo/ResultsGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace tvl::demo {

ResultsGrid::ResultsGrid(const QString& caption, QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    caption_ = new QLabel(caption, this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setAutoFillBackground(true);
    caption_->setBackgroundRole(QPalette::Mid);
    caption_->setMargin(2);
    layout->addWidget(caption_);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("dgrDemoView"));
    view_->setModel(&model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    // Rows are read as they are shown: the row heights are fixed, and columns are sized to the
    // rows in view only, never by reading the whole result.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setResizeContentsPrecision(0);
    layout->addWidget(view_);
}

Status ResultsGrid::bind(const QSharedPointer<QObject>& results)
{
    const Status s = model_.bind(results);
    if (s.isOk()) view_->resizeColumnsToContents();
    return s;
}

void ResultsGrid::unbind() { model_.unbind(); }

QString ResultsGrid::caption() const { return caption_->text(); }

}  // namespace tvl::demo
