#include "demo/ResultsGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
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
    // rows in view, never by reading the whole result.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setResizeContentsPrecision(0);
    layout->addWidget(view_);
    // Connected after the view's own handling of its scroll bar: the rows in view are the new ones.
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitRowsInView(); });
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!fitting_) userSized_.insert(column);
    });
}

Status ResultsGrid::bind(const QSharedPointer<QObject>& results)
{
    Status s = model_.bind(results);
    if (s.isOk()) {
        userSized_.clear();
        fitting_ = true;
        view_->resizeColumnsToContents();
        fitting_ = false;
    }
    return s;
}

void ResultsGrid::unbind()
{
    model_.unbind();
    userSized_.clear();
}

void ResultsGrid::fitRowsInView()
{
    QHeaderView* header = view_->horizontalHeader();
    fitting_ = true;
    for (int column = 0; column < model_.columnCount(); ++column) {
        if (userSized_.contains(column) || view_->isColumnHidden(column)) continue;
        const int wanted = static_cast<const QAbstractItemView*>(view_)->sizeHintForColumn(column);
        if (wanted > header->sectionSize(column)) header->resizeSection(column, wanted);
    }
    fitting_ = false;
}

QString ResultsGrid::caption() const { return caption_->text(); }

}  // namespace tvl::demo
