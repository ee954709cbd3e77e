#pragma once
// Copies the designer's controls into the generator's view state and its outputs back.
#include "designer/sqlgen/SqlViewState.h"
#include "designer/form/DesignerFormState.h"
#include "designer/form/DesignerUi.h"
#include "savedquery/clsQuery.h"

class QWidget;

namespace tvl::window {

sqlgen::SqlViewState ReadSqlView(const DesignerUi& ui, const DesignerFormState& form);
// Writes the outputs back without running the controls' click handlers (the generator ran what
// they would do), colours the boxes it assembled, sets the status text and the focus.
void WriteSqlView(QWidget& form, DesignerUi& ui, DesignerFormState& state, sqlgen::SqlViewState&& v);

// What a save reads of the controls: the form's query values, the SELECT text and the text of
// the chosen statement kind's box.
savedquery::SaveFormView ReadSaveFormView(const DesignerUi& ui);

// The host's QueryModified through the bridge of the thread (nothing without one).
void ReportQueryModified(const QString& sql);

}  // namespace tvl::window
