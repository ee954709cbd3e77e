#pragma once
// Putting a piece of text into an edited text at the caret: the selection, when there is one, is
// replaced; otherwise the piece goes in at the caret. Offsets count characters from 0, as the
// text boxes report them.
#include <QString>

namespace tvl::dialogs {

struct Spliced {
    QString text;  // the whole new text
    int end = 0;   // the offset just after the inserted piece
};

// selStart and selLength are clipped to the text, so a stale caret never loses characters.
Spliced SpliceAtCaret(const QString& text, int selStart, int selLength, const QString& piece);

// The text a function name inserts: with nothing selected a blank goes before it (so it does
// not run into the word before the caret); replacing a selection it goes in as it stands.
QString FunctionInsertion(const QString& function, bool replacesSelection);

// Whether a function's text holds both parentheses: the caret then goes inside them.
bool FunctionHoldsParentheses(const QString& function);

// Where the caret goes after such a function was inserted: before the last character of the
// whole text (between the parentheses of a function added at the end).
int CaretIntoParentheses(const QString& text);

}  // namespace tvl::dialogs
