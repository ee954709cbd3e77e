#pragma once
// Single-line text box (`txt...`). Multi-line statement boxes use RichTextBox.
//
// Event rules: Change runs when the text changes by typing or by setText() (emitted before
// setText() returns); setting the text it already has runs nothing. Locked boxes show and select
// but do not accept typing.
#include <QLineEdit>

namespace tvl::ui {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr) : QLineEdit(parent)
    {
        // textChanged covers typing and setText, and is not emitted for an unchanged text.
        connect(this, &QLineEdit::textChanged, this, &TextBox::Change, Qt::DirectConnection);
    }
    QString Text() const { return text(); }
    void setText(const QString& t) { QLineEdit::setText(t); }
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    int SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
    void setSelStart(int s) { setCursorPosition(s); }
    int SelLength() const { return int(selectedText().size()); }
    void setSelLength(int n) { setSelection(SelStart(), n); }
    QString SelText() const { return selectedText(); }
signals:
    void Change();
};

}  // namespace tvl::ui
