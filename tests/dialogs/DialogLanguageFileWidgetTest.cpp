// The default language file beside the library reaches every control it names in the three
// dialogs, and its English captions are the dialogs' own (so an untranslated file changes
// nothing).
#include "DialogDriving.h"

#include "core/LanguageFile.h"
#include "dialogs/calcfields/frmCalcFields.h"
#include "dialogs/calcupdate/frmCalcUpdate.h"
#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"
#include "platform/ui/ControlArray.h"

#include <QAbstractButton>
#include <QLabel>
#include <memory>

using namespace tvl;
using namespace tvl::dialogs;
using namespace dialogtest;

namespace {

QString captionOf(QWidget* dialog, const QString& name)
{
    if (name == QLatin1String("Form")) return dialog->windowTitle();
    QObject* c = ui::findControl(dialog, name);
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(c)) return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text();
    return QStringLiteral("<no control %1>").arg(name);
}

TEST(DialogLanguageFile, EveryRowFindsItsControlWithTheSameEnglishCaption)
{
    Model().install();
    G().gUseUILanguage = true;  // no location: the default file beside the program
    Result<std::vector<LanguageRow>> rows = ReadCurrentLanguageFile();
    ASSERT_TRUE(rows.isOk());
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.push_back(std::make_unique<frmCalcFields>(ReadCalcFieldRequest(G())));
    dialogs.push_back(std::make_unique<frmCalcUpdate>(ReadCalcUpdateRequest(G(), 0)));
    dialogs.push_back(std::make_unique<frmCriteriaBuilder>(QString()));
    for (const auto& dialog : dialogs) {
        int checked = 0;
        for (const LanguageRow& r : rows.value()) {
            if (r.Type != QLatin1String("Control") || !SameKey(r.Form, dialog->objectName())) continue;
            EXPECT_EQ(captionOf(dialog.get(), r.Control_Name), r.Caption_English)
                << dialog->objectName().toStdString() << " " << r.Control_Name.toStdString();
            ++checked;
        }
        EXPECT_GT(checked, 5) << dialog->objectName().toStdString();
    }
    resetDesignerGlobalDeclarations();
}

}  // namespace
