/*
 * String helpers for the expression editors: splicing a piece over the selection, spacing a
 * function name, and placing the caret between parentheses.
 */
#include "dialogs/rules/CaretInsert.h"

#include <algorithm>

namespace tvl::dialogs {

Spliced SpliceAtCaret(const QString& text, int selStart, int selLength, const QString& piece)
{
    // Example: for text 'abc' with selStart 5 and selLength 4, the values clip to start 3 and
    // length 0, so the piece is appended.
    const int start = std::clamp(selStart, 0, int(text.size()));
    const int length = std::clamp(selLength, 0, int(text.size()) - start);
    return {text.left(start) + piece + text.mid(start + length), start + int(piece.size())};
}

QString FunctionInsertion(const QString& function, bool replacesSelection)
{
    return replacesSelection ? function : QLatin1Char(' ') + function;
}

bool FunctionHoldsParentheses(const QString& function)
{
    return function.contains(QLatin1Char('(')) && function.contains(QLatin1Char(')'));
}

// An empty text gives 0 rather than -1.
int CaretIntoParentheses(const QString& text) { return std::max(0, int(text.size()) - 1); }

}  // namespace tvl::dialogs
