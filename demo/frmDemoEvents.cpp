// frmDemo: the control's events, the option items, the toolbar, help and exit.
#include "demo/ControlAutomation.h"
#include "demo/ResultsGrid.h"
#include "demo/frmDemo.h"
#include "demo/rules/DemoTexts.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StatusBar.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>

namespace tvl::demo {

namespace {

QString text(const char* latin1) { return QString::fromLatin1(latin1); }

}  // namespace

void frmDemo::TVLv3Example_QueryExecuted(qint32* ErrorNumber, QString* Error, QString* SQL,
                                         QSharedPointer<QObject> QueryResults)
{
    Q_UNUSED(ErrorNumber);
    // The statement the run carried, on one line.
    txtSQL->setPlainText(SQL ? *SQL : QString());
    const QString errorText = Error ? *Error : QString();
    auto fail = [&] { ui::MsgBox(errorText, ui::vbCritical, text(kQueryExecutionErrorTitle), messageOwner()); };

    if (!dgrDemo->bind(QueryResults).isOk()) return fail();
    const Result<QVariant> connection = getByName(control_, "TVLActiveConnectionString");
    const Result<QVariant> showResults = getByName(control_, "TVLShowQueryResults");
    if (!connection.isOk() || !showResults.isOk()) return fail();
    // With a connection whose designer shows the results itself, nothing more happens.
    if (!connection.value().toString().isEmpty() && showResults.value().toBool()) return;
    if (ui::MsgBox(text(kCloseTvlPrompt), ui::vbYesNo + ui::vbQuestion, text(kCloseTvlTitle), messageOwner()) ==
        ui::vbYes) {
        // The designer may still ask whether to save.
        if (!callByName(control_, "TVLCloseTarvell", Q_ARG(bool, true)).isOk()) fail();
    }
}

void frmDemo::TVLv3Example_TVLQueryUnload(qint16* Cancel, bool* QueryExecuted)
{
    if (!Cancel || !QueryExecuted || *QueryExecuted) return;
    if (ui::MsgBox(text(kCancelClosePrompt), ui::vbYesNo + ui::vbQuestion, text(kCancelCloseTitle), messageOwner()) ==
        ui::vbYes)
        *Cancel = 1;
}

void frmDemo::TVLv3Example_BeforeQueryExecution() { dgrDemo->unbind(); }

void frmDemo::TVLv3Example_TVLUnloaded(QString* QueryLoadError)
{
    // The message's last line is the reason (it names the file); the whole message is the tip.
    const QString message = QueryLoadError ? *QueryLoadError : QString();
    stbDemo->setPanelText(1, message.isEmpty() ? text(kStatusText) : message.section(QStringLiteral("\r\n"), -1));
    stbDemo->panelLabel(1)->setToolTip(message);
}

void frmDemo::mnuOption_Click(int Index)
{
    if (Index < 0 || Index >= int(mnuOptionItems.size())) return;
    // The control follows the mark; it is never read first. A property the control refuses
    // changes nothing.
    (void)setByName(control_, kOptionItems[size_t(Index)].property, mnuOptionItems[size_t(Index)]->isChecked());
}

void frmDemo::tlbDemo_ButtonClick(const QString& Key)
{
    if (Key == QLatin1String("Open")) {
        OpenExistingQuery();
    } else if (Key == QLatin1String("New")) {
        ResetConnectionSettings();
        NewBoundQuery();
    } else if (Key == QLatin1String("Help")) {
        ShowHelpFile();
    } else if (Key == QLatin1String("Exit")) {
        ExitDemo();
    }
}

void frmDemo::ShowHelpFile()
{
    // The help file opens in the desktop's viewer for it; a missing file is reported too.
    const QString& file = context_.settings.HelpFilePath;
    if (const Status shown = ui::ShowHelp(file); !shown.isOk())
        ui::MsgBox(ui::HelpFailureText(shown, file), ui::vbCritical, text(kHelpErrorTitle), messageOwner());
}

void frmDemo::ExitDemo()
{
    const Status s = callByName(control_, "TVLCloseTarvell", Q_ARG(bool, true));
    if (!s.isOk()) {
        ui::MsgBox(s.description(), ui::vbCritical, text(kExitErrorTitle), messageOwner());
        return;
    }
    done(QDialog::Accepted);
}

}  // namespace tvl::demo
