/*
 * Builds the grid's two views of the language file, "UI Text" and "Messages", and applies their
 * row selection to a recordset. Each view is made once, on the first call to LanguageViewFor, and
 * kept as a function-local static. The window then walks the view's steps over the grid columns in
 * order.
 */
#include "langedit/LanguageViews.h"

namespace tvl::langedit {

namespace {

// A hidden step only hides the column: it never locks it, never sets wrapping and keeps its width.
ColumnStep hidden(int column) { return {column, false, false, false, -1}; }
// Every shown column wraps its text. A width of -1, the default, keeps the column's width.
ColumnStep shown(int column, bool lock, int widthTwips = -1) { return {column, true, lock, true, widthTwips}; }

void addRange(std::vector<ColumnStep>& steps, int first, int last, ColumnStep (*make)(int))
{
    for (int c = first; c <= last; ++c) steps.push_back(make(c));
}

LanguageView makeUITextView()
{
    LanguageView v;
    // Column names are used only here and in the sort text; every step addresses columns by
    // position.
    v.filter = QStringLiteral("(TYPE='Control') OR (TYPE='Join')");
    v.sort = QStringLiteral("Form_Name, UI_Item ASC");
    // The hidden columns come first here; the Messages view shows its columns before hiding the
    // rest.
    addRange(v.steps, 0, 2, hidden);
    addRange(v.steps, 9, 19, hidden);
    v.steps.push_back(shown(3, true, 1200));
    for (int c = 4; c <= 6; ++c) v.steps.push_back(shown(c, true));
    // Columns 7 and 8 are left unlocked and are the only ones the translator can type into in this
    // view.
    for (int c = 7; c <= 8; ++c) v.steps.push_back(shown(c, false, 2500));  // the translated texts
    return v;
}

// Sets no width: the columns keep what they have (column 3 the width of the "UI Text" view,
// which every open applies first).
LanguageView makeMessagesView()
{
    LanguageView v;
    v.filter = QStringLiteral("TYPE='Message'");
    v.sort = QStringLiteral("Form_Name, Message_Item ASC");
    v.steps.push_back(shown(3, true));
    for (int c = 10; c <= 14; ++c) v.steps.push_back(shown(c, true));
    for (int c = 15; c <= 18; ++c) v.steps.push_back(shown(c, false));  // the translated texts
    addRange(v.steps, 0, 2, hidden);
    addRange(v.steps, 4, 9, hidden);
    v.steps.push_back(hidden(19));
    return v;
}

}  // namespace

const LanguageView* LanguageViewFor(int index)
{
    // Static locals are built on the first call, so the pointers returned stay valid for the
    // program's life.
    static const LanguageView uiText = makeUITextView();
    static const LanguageView messages = makeMessagesView();
    switch (index) {
    case kUITextView: return &uiText;
    case kMessagesView: return &messages;
    default: return nullptr;
    }
}

Status ApplyRowSelection(Recordset& rs, const LanguageView& view)
{
    // The first failing step returns at once and the later ones are not tried.
    if (Status s = rs.SetFilter(QString()); s.failed()) return s;
    if (Status s = rs.SetFilter(view.filter); s.failed()) return s;
    return rs.SetSort(view.sort);
}

}  // namespace tvl::langedit
