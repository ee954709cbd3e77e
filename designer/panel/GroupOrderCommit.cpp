/*
 * Commits the chosen Query Fields line and operator list entry as one grouping row or one ordering
 * row. Both commits read the needed model recordsets, let the rules resolve the line and plan the
 * row, and hand the plan to the rules' adders. A recordset that cannot be read, or a missing plan,
 * makes either commit return without a message.
 */
#include "designer/panel/GroupOrderCommit.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/UIMessage.h"
#include "core/clsField.h"
#include "designer/panel/PanelStrings.h"
#include "designer/panel/QueryPanel.h"
#include "designer/panel/rules/GroupOrderRows.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"

namespace tvl::panel {

namespace {

// The global query field names, copied into a list for the rules to match the chosen line against.
QStringList queryFieldList()
{
    QStringList out;
    for (const QString& f : *G().gQueryFields()) out << f;
    return out;
}

// The output question's two pieces: the language file's P1 and P2, else string-table texts.
QString outputQuestion(const QString& entry, const QString& lineText)
{
    // The language file's message is used only when it is found and has parts; otherwise the
    // string-table texts stand in.
    const Result<UIMessage> m = GetUIMessage(QStringLiteral("CreateGroup"), QVariant(), QStringLiteral("frmDesigner"));
    if (m && m.value().Count() > 0)
        return GroupOutputQuestion(entry, lineText, true, UIMessagePart(m.value(), "P1"),
                                   UIMessagePart(m.value(), "P2"));
    const int offset = G().gLanguageOffset;
    return GroupOutputQuestion(entry, lineText, false, LoadResString(offset + kStrIncludeAsOutput),
                               LoadResString(offset + kStrIncludeAsOutputEnd));
}

}  // namespace

void GroupOrderCommit::CreateGroup()
{
    window::DesignerUi& ui = panel_.ui();
    DesignerGlobalDeclarations& g = G();
    const int position = ui.lstSelectedFields->ListIndex();
    const QString text = ui.lstSelectedFields->Text();
    const QString entry = ui.lstOperands->Text();
    const Result<std::vector<CalcFieldRow>> calcs = ReadCalcFields(g.rsCalcFields());
    const Result<std::vector<GroupByRow>> groups = ReadGroupBy(g.rsGroupBy());
    if (!calcs || !groups) return;
    const ChosenLine line =
        ResolveGroupLine(position, text, queryFieldList(), calcs.value(), QuoteChars::fromGlobals());
    const std::optional<GroupRowPlan> plan = PlanGroupRow(line, entry, groups.value());
    if (!plan) return;
    // The field type is looked up only for a plain query field line; every other line passes 0.
    const bool hiddenRowAllowed =
        AddsHiddenGroupRow(entry, line.kind == LineKind::QueryField ? g.gFields()->FieldTypeOf(line.source) : 0);
    // The question is asked before the No answer is checked, so it appears even when No then adds
    // nothing.
    const int answer = ui::MsgBox(outputQuestion(entry, text), ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton1,
                                  g.gRunTimeControlCaption, ui.lstSelectedFields->window());
    const bool output = answer == ui::vbYes;
    // No is accepted only when the rules allow a hidden grouping row for this entry and type.
    if (!output && !hiddenRowAllowed) return;
    (void)AddGroupRow(g, *plan, output);  // the caller rebuilds whatever was added
}

void GroupOrderCommit::CreateOrder()
{
    window::DesignerUi& ui = panel_.ui();
    const Result<std::vector<AliasRow>> aliases = ReadAlias(G().rsAlias());
    if (!aliases) return;
    const std::optional<OrderRowPlan> plan =
        PlanOrderRow(ui.lstSelectedFields->ListIndex(), ui.lstSelectedFields->Text(), ui.lstOperands->Text(),
                     queryFieldList(), aliases.value());
    // Without a plan no ordering row is added.
    if (plan) (void)AddOrderRow(G(), *plan);
}

}  // namespace tvl::panel
