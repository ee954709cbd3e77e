#include "platform/ui/FileDialogColumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>

namespace tvl::ui {

namespace {

constexpr int kNameColumn = 0;
// The least a name keeps when the other columns take the screen's width.
constexpr int kLeastNameWidth = 120;

int contentsWidth(QTreeView& view, int column)
{
    // The widest entry the view has laid out (the tree view's own measure, public as the item view's).
    const int entries = static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column);
    return std::max(entries, view.header()->sectionSizeHint(column));
}

void fit(QFileDialog& dialog, QTreeView& view)
{
    QHeaderView* header = view.header();
    int others = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (c == kNameColumn || header->isSectionHidden(c)) continue;
        const int width = contentsWidth(view, c);
        header->resizeSection(c, width);
        others += width;
    }
    // Beside its columns the view holds its frame and, for a long folder, a vertical scroll bar.
    QScrollBar* bar = view.verticalScrollBar();
    const int chrome = view.width() - view.viewport()->width() + (bar->isVisible() ? 0 : bar->sizeHint().width());
    const QScreen* screen = dialog.screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : dialog.frameGeometry().width();
    const int canGrow = std::max(0, screenWidth - dialog.frameGeometry().width());
    const int widestName = view.width() + canGrow - chrome - others;
    const int name = std::min(contentsWidth(view, kNameColumn), std::max(widestName, kLeastNameWidth));
    header->resizeSection(kNameColumn, name);
    const int missing = chrome + name + others - view.width();
    if (missing > 0) dialog.resize(dialog.width() + std::min(missing, canGrow), dialog.height());
}

}  // namespace

void FitFileDialogColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!view || !model) return;
    const QPointer<QFileDialog> guard(&dialog);
    QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [guard, view] {
        if (guard) fit(*guard, *view);
    });
}

}  // namespace tvl::ui
