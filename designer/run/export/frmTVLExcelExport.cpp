/*
 * Builds the export dialog's controls from code in twips, decides in Form_Load which report the
 * results allow, and on OK runs the export with the dialog locked. The constructor places the
 * frame, the two options with their pictures and the two buttons, and starts on the data report.
 * Form_Load must run before the dialog is shown: it checks the results, may force the pivot table
 * report, applies the language and right-to-left layout, then widens the layout for long captions.
 * building_ stays set for the whole export and blocks OK, Escape and the close box.
 */
#include "designer/run/export/frmTVLExcelExport.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/ApplyUILanguage.h"
#include "designer/run/rules/ExportRules.h"
#include "dialogs/common/DialogForm.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PlacedControl.h"
#include "platform/ui/RightToLeft.h"
#include "resources/icons/PictureIcons.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>

namespace tvl::run {

namespace {

constexpr int kPictureTwips = 360;
constexpr int kOptionWidth = 2490;  // twips; the buttons stand right of the options
constexpr int kButtonGap = 60;
// Indexed like imgExcel: 0 is the data report's picture and 1 the pivot table report's; the first
// also serves as the window icon.
const char* const kPictures[] = {"report-data", "report-pivot"};  // by imgExcel index

}  // namespace

frmTVLExcelExport::frmTVLExcelExport(ReportProgress progress, QWidget* parent)
    : QDialog(parent), progress_(std::move(progress))
{
    setObjectName(QString::fromLatin1(kExportFormName));
    setWindowTitle(QStringLiteral(" Export Data Results to Excel"));
    setWindowIcon(icons::PictureIcon(QString::fromLatin1(kPictures[0])));

    fraExcelExport = dialogs::PlaceControl<QGroupBox>(this, "fraExcelExport", 60, 90, 4185, 1185,
                                                      QStringLiteral("Excel Report Options"));
    QFont font = fraExcelExport->font();
    font.setFamily(QStringLiteral("Arial"));  // Qt shows its default font where Arial is missing
    font.setPointSizeF(8.25);
    fraExcelExport->setFont(font);

    picExcel = dialogs::PlaceControl<QWidget>(fraExcelExport, "picExcel", 720, 270, 3405, 855);
    const char* captions[] = {"Create a Pivot Table Report", "Create a Data Report"};
    // Index 0 (the pivot option) stands below index 1 (the data option), so the data report is
    // listed first.
    const int tops[] = {420, 60};
    for (int i = 0; i < 2; ++i) {
        optExcel[size_t(i)] = ui::makePlacedControl<ui::OptionButton>(picExcel, "optExcel", i, 0, tops[i], kOptionWidth,
                                                                      315, QString::fromLatin1(captions[i]));
        connect(optExcel[size_t(i)], &ui::OptionButton::Click, this, [this, i] { optExcel_Click(i); });
    }
    cmdOK = dialogs::PlaceControl<ui::CommandButton>(picExcel, "cmdOK", kOptionWidth + kButtonGap, 0, 855, 375,
                                                     QStringLiteral("&OK"));
    cmdOK->setDefault(true);
    cmdCancel = dialogs::PlaceControl<ui::CommandButton>(picExcel, "cmdCancel", kOptionWidth + kButtonGap, 435, 855,
                                                         375, QStringLiteral("&Cancel"));
    connect(cmdOK, &ui::CommandButton::Click, this, &frmTVLExcelExport::cmdOK_Click);
    connect(cmdCancel, &ui::CommandButton::Click, this, &frmTVLExcelExport::cmdCancel_Click);

    for (int i = 0; i < 2; ++i) {
        imgExcel[size_t(i)] =
            ui::makePlacedControl<QLabel>(fraExcelExport, "imgExcel", i, 210, 480, kPictureTwips, kPictureTwips);
        imgExcel[size_t(i)]->setPixmap(
            icons::PicturePixmap(QString::fromLatin1(kPictures[i]), imgExcel[size_t(i)]->width()));
    }
    imgExcel[1]->hide();
    // The data report is chosen at the start.
    optExcel[size_t(kDataOption)]->setValue(true);
    dialogs::SetFixedDialogFrame(this, 4305, 1350);
}

Status frmTVLExcelExport::Form_Load()
{
    const RecordsetPtr results = G().rsQueryResults;
    // -1 marks results that are missing or not open, so they fail the load; an open recordset
    // whose RecordCount is negative fails the same way.
    const long count = results && results->State() == adStateOpen ? results->RecordCount() : -1;
    if (count < 0) return NoResultsError();
    // More than 65,535 rows: for example, 70,000 rows disable and uncheck the data option and
    // check the pivot option.
    if (PivotReportOnly(count)) {
        optExcel[size_t(kDataOption)]->setEnabled(false);
        optExcel[size_t(kDataOption)]->setValue(false);
        optExcel[size_t(kPivotOption)]->setValue(true);
    }
    (void)ApplyUILanguage(this, QString());
    ui::setRightToLeft(this, G().gUITextRightToLeft);
    // Runs after the language is applied, since a translated caption can be wider than the
    // designed one.
    fitCaptions();
    return {};
}

void frmTVLExcelExport::fitCaptions()
{
    // A caption wider than its option (a wider font than the designed one, a translation) moves
    // the buttons right and widens the frame and the window by as much.
    int needed = 0;
    for (ui::OptionButton* option : optExcel) needed = std::max(needed, option->sizeHint().width());
    // Measured against option 0 only, which is enough because the constructor gives both options
    // kOptionWidth. For example, a caption needing 200 pixels against 166 grows everything by 34.
    const int grow = needed - optExcel[0]->width();
    if (grow <= 0) return;
    for (ui::OptionButton* option : optExcel) option->resize(needed, option->height());
    for (QWidget* button : {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel)})
        button->move(needed + ui::twipsToPixelsX(kButtonGap, this), button->y());
    for (QWidget* box : {picExcel, static_cast<QWidget*>(fraExcelExport)})
        box->resize(box->width() + grow, box->height());
    setFixedSize(width() + grow, height());
}

void frmTVLExcelExport::optExcel_Click(int Index)
{
    const std::optional<long> kind = ReportKindOfOption(Index);
    if (!kind) return;
    mReportKind = *kind;
    const bool pivot = mReportKind != 0;
    imgExcel[1]->setVisible(pivot);
    imgExcel[0]->setVisible(!pivot);
}

void frmTVLExcelExport::cmdOK_Click()
{
    // A second click while StartExcelReport waits in its local loop is ignored.
    if (building_) return;
    building_ = true;
    cmdOK->setEnabled(false);
    cmdCancel->setEnabled(false);
    // The dialog may be destroyed during the export when its owner closes; self then turns null,
    // and no member is touched after that.
    QPointer<frmTVLExcelExport> self(this);
    long kind = mReportKind;
    const bool written = StartExcelReport(kind, this, progress_);
    if (!self) return;
    building_ = false;
    // A written workbook closes the dialog as accepted; a failed or stopped export re-enables both
    // buttons for another try.
    if (written) {
        done(Accepted);
        return;
    }
    cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
}

void frmTVLExcelExport::cmdCancel_Click() { done(Rejected); }

void frmTVLExcelExport::reject()
{
    if (!building_) QDialog::reject();
}

void frmTVLExcelExport::closeEvent(QCloseEvent* event)
{
    if (building_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

}  // namespace tvl::run
