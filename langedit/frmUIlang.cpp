#include "langedit/frmUIlang.h"

#include "langedit/LanguageViews.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FixedSizeWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>

namespace tvl::langedit {

namespace {

const QString kDatFileLabel = QStringLiteral("Dat File: ");
const QString kErrorTitle = QStringLiteral("Error");

}  // namespace

frmUIlang::frmUIlang(const QString& installFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      installFolder_(installFolder)
{
    setObjectName(QString::fromLatin1(kFormObjectName));
    setWindowTitle(QStringLiteral(" Tarvell  [Language Settings]"));
    // The controls stand at fixed places: the window keeps its one size and offers no maximise.
    ui::MakeFixedSizeWindow(
        *this, QSize(ui::twipsToPixelsX(kFormWidthTwips, this), ui::twipsToPixelsY(kFormHeightTwips, this)));
    BuildLangWindow(*this, ui_);
    setWindowIcon(ui_.Image1->pixmap());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connectHandlers();
}

frmUIlang::~frmUIlang()
{
    if (!unloaded_) Form_Unload();
}

void frmUIlang::connectHandlers()
{
    connect(ui_.cmdOpenDat, &ui::CommandButton::Click, this, &frmUIlang::cmdOpenDat_Click);
    connect(ui_.cmdSave, &ui::CommandButton::Click, this, &frmUIlang::cmdSave_Click);
    connect(ui_.cmdCancel, &ui::CommandButton::Click, this, &frmUIlang::cmdCancel_Click);
    for (int i = 0; i < int(ui_.optUIMsg.size()); ++i)
        connect(ui_.optUIMsg[size_t(i)], &ui::OptionButton::Click, this, [this, i] { optUIMsg_Click(i); });
    // The grid writes each committed cell into its record at once, so a cell's update is the
    // row's update.
    connect(ui_.dgrLang, &ui::DataGrid::AfterColUpdate, this, [this](int) { dgrLang_AfterUpdate(); });
    connect(ui_.dgrLang, &ui::DataGrid::Error, this,
            [this](const Status& error) { ui::MsgBox(error.description(), ui::vbCritical, kErrorTitle, this); });
}

void frmUIlang::Form_Load() { OpenDatFile(); }

QString frmUIlang::ChooseDatFile()
{
    ui::CommonDialog& dialog = ui_.cdlgTVLDat;
    dialog.DialogTitle = QStringLiteral("Open TVL language Dat file");
    dialog.Filter = QStringLiteral("dat (*.dat)|*.dat");
    dialog.FileName.clear();
    dialog.InitDir = installFolder_;
    if (dialog.ShowOpen(this) == ui::DialogOutcome::Cancelled) return {};
    return dialog.FileName;
}

void frmUIlang::OpenDatFile()
{
    const QString path = ChooseDatFile();
    if (path.isEmpty()) return;
    if (!MayLeaveFile()) return;
    if (const Status opened = doc_.Open(path); opened.failed()) {
        ui::MsgBox(opened.description(), ui::vbCritical, kErrorTitle, this);
        return;
    }
    (void)ui_.dgrLang->setDataSource(doc_.rsUILanguage);
    setGridRowHeight(kGridRowHeightTwips);
    ui_.cmdSave->setEnabled(true);
    ui_.lblDatFile->setText(kDatFileLabel + doc_.mDatFile);
    ui_.lblDatFile->setToolTip(doc_.mDatFile);  // a long path is cut at the label's end
    repaint();
    // Every open shows the "UI Text" view first, whichever option button is chosen.
    optUIMsg_Click(kUITextView);
}

void frmUIlang::optUIMsg_Click(int Index)
{
    const LanguageView* view = LanguageViewFor(Index);
    if (!view || !doc_.IsOpen()) return;
    const Status rows = ApplyRowSelection(*doc_.rsUILanguage, *view);
    (void)ui_.dgrLang->ReBind();  // the grid shows what the recordset now selects
    if (rows.failed()) {
        ui::MsgBox(rows.description(), ui::vbCritical, kErrorTitle, this);
        return;
    }
    ui::DataGrid& grid = *ui_.dgrLang;
    for (const ColumnStep& step : view->steps) {
        // A file with fewer columns ends the view at the first one it lacks, without a message.
        if (step.column >= grid.ColumnCount()) return;
        grid.setColumnVisible(step.column, step.visible);
        if (step.lock) grid.setColumnLocked(step.column, true);
        if (step.wrap) grid.setColumnWrapText(step.column, true);
        if (step.widthTwips >= 0) grid.setColumnWidth(step.column, step.widthTwips);
    }
}

void frmUIlang::commitPendingEdit()
{
    // A cell's editor is a child of its view's viewport; the view writes what the delegate commits
    // (and ignores a widget that edits none of its cells).
    for (int i = 0; i < ui_.dgrLang->Splits(); ++i) {
        QTableView* pane = ui_.dgrLang->split(i);
        for (QWidget* editor : pane->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!editor->isVisible()) continue;
            emit pane->itemDelegate()->commitData(editor);
            emit pane->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

bool frmUIlang::SaveDatFile()
{
    if (doc_.mDatFile.isEmpty()) return true;
    commitPendingEdit();
    const Status saved = doc_.Save();
    // The save showed every row; the chosen view selects them again, also after a failure.
    optUIMsg_Click(ui_.optUIMsg[0]->Value() ? kUITextView : kMessagesView);
    if (saved.failed()) {
        ui::MsgBox(kDatFileLabel + doc_.mDatFile +
                       QStringLiteral(" was not saved; the file on disk is unchanged.\r\n") + saved.description(),
                   ui::vbCritical, kErrorTitle, this);
        return false;
    }
    ui::MsgBox(kDatFileLabel + doc_.mDatFile + QStringLiteral(" Saved."), ui::vbInformation,
               QStringLiteral("File Saved"), this);
    return true;
}

bool frmUIlang::MayLeaveFile()
{
    commitPendingEdit();
    if (doc_.mSaved) return true;
    const int answer = ui::MsgBox(QStringLiteral("Do you want to save any changes before exiting?"),
                                  ui::vbYesNoCancel | ui::vbQuestion | ui::vbDefaultButton1,
                                  QStringLiteral("Save Language Setting Changes"), this);
    if (answer == ui::vbYes) return SaveDatFile();
    return answer == ui::vbNo;
}

void frmUIlang::setGridRowHeight(int twips)
{
    const int px = ui::twipsToPixelsY(twips, ui_.dgrLang);
    for (int i = 0; i < ui_.dgrLang->Splits(); ++i) {
        QHeaderView* rows = ui_.dgrLang->split(i)->verticalHeader();
        rows->setMinimumSectionSize(1);
        rows->setDefaultSectionSize(px);
    }
}

void frmUIlang::Form_Unload()
{
    unloaded_ = true;
    (void)ui_.dgrLang->setDataSource(nullptr);
    doc_.Release();
}

void frmUIlang::closeEvent(QCloseEvent* event)
{
    if (!unloaded_) {
        if (!MayLeaveFile()) {
            event->ignore();
            return;
        }
        Form_Unload();
    }
    event->accept();
}

}  // namespace tvl::langedit
