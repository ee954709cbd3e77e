// The default language file beside the library reaches every control it names in the
// dialogs (the field list editor in each mode), and its English captions and tool tips are the
// dialogs' own (so an untranslated file changes nothing).
#include "DialogDriving.h"

#include "core/LanguageFile.h"
#include "dialogs/calcfields/frmCalcFields.h"
#include "dialogs/calcupdate/frmCalcUpdate.h"
#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"
#include "dialogs/fieldorder/frmFieldOrder.h"
#include "platform/ui/ControlArray.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <memory>

using namespace tvl;
using namespace tvl::dialogs;
using namespace dialogtest;

namespace {

QObject* controlOf(QWidget* dialog, const LanguageRow& r)
{
    return ui::findControl(dialog, r.Control_Name, r.Index.isEmpty() ? -1 : r.Index.toInt());
}

QString captionOf(QWidget* dialog, const LanguageRow& r)
{
    const QString& name = r.Control_Name;
    if (name == QLatin1String("Form")) return dialog->windowTitle();
    QObject* c = controlOf(dialog, r);
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(c)) return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
    if (auto* a = qobject_cast<QAction*>(c)) return a->text();
    return QStringLiteral("<no control %1>").arg(name);
}

TEST(DialogLanguageFile, EveryRowFindsItsControlWithTheSameEnglishCaption)
{
    Model().install();
    G().gUseUILanguage = true;  // no location: the default file beside the program
    Result<LanguageRows> rows = ReadCurrentLanguageFile();
    ASSERT_TRUE(rows.isOk());
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.push_back(std::make_unique<frmCalcFields>(ReadCalcFieldRequest(G())));
    dialogs.push_back(std::make_unique<frmCalcUpdate>(ReadCalcUpdateRequest(G(), 0)));
    dialogs.push_back(std::make_unique<frmCriteriaBuilder>(QString()));
    // The field list editor's caption row of each mode carries the mode's index.
    std::vector<int> modeOf(dialogs.size(), -1);
    for (FieldListMode mode : {FieldListMode::Group, FieldListMode::Order, FieldListMode::Calc}) {
        dialogs.push_back(std::make_unique<frmFieldOrder>(mode));
        modeOf.push_back(FieldListModeIndex(mode));
    }
    for (size_t d = 0; d < dialogs.size(); ++d) {
        const auto& dialog = dialogs[d];
        int checked = 0;
        for (const LanguageRow& r : *rows.value()) {
            if (r.Type != QLatin1String("Control") || !SameKey(r.Form, dialog->objectName())) continue;
            if (r.Control_Name == QLatin1String("Form") && !r.Index.isEmpty() && r.Index.toInt() != modeOf[d]) continue;
            EXPECT_EQ(captionOf(dialog.get(), r), r.Caption_English)
                << dialog->objectName().toStdString() << " " << r.Control_Name.toStdString();
            if (auto* w = qobject_cast<QWidget*>(controlOf(dialog.get(), r)); w && !r.ToolTip_English.isEmpty()) {
                EXPECT_EQ(w->toolTip(), r.ToolTip_English)
                    << dialog->objectName().toStdString() << " " << r.Control_Name.toStdString();
            }
            ++checked;
        }
        EXPECT_GT(checked, 5) << dialog->objectName().toStdString();
    }
    resetDesignerGlobalDeclarations();
}

}  // namespace
