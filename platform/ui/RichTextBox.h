#pragma once
// Rich text box for SQL statement texts.
//
// The model keeps statement texts with CR LF line breaks; this box shows them and speaks CR LF
// offsets everywhere (text, colouring, caret and selection), so callers never see document
// positions.
//
// Offset mapping: the document holds one block per line. CR LF offset o maps to the document
// position o - (number of CR LF pairs wholly before o). A CR LF pair counts two in CR LF offsets and
// one (the block break) in the document; an offset that falls between the CR and the LF maps to the
// end of the line. Offsets are 0-based; callers that count from 1 convert first. A lone CR or a lone
// LF in the text given to setText() is a line break too and reads back as CR LF, so text() of a
// box always uses CR LF.
//
// Colour changes are not edits: colour() and resetColours() do not emit Change, do not set the
// document's modified flag and are not undo steps. The caret and selection are kept.
//
// Change is emitted for every edit of the text, by the user or by setText(); it is the box's change
// notification (the owner's `_Change` handler). Signals are emitted synchronously.
//
// A box set to defer while hidden (setDeferredWhileHidden) does no document work for setText()
// while it is not visible: it keeps the text and puts it into the document, laid out once, when
// it is shown or when another call needs the document. text() and textLength() answer from the
// kept text, and Change is emitted at once as always. Work that only matters on screen (the
// colouring) goes through runWhenShown(), which waits the same way. For boxes whose long texts are
// rebuilt while another page is in front.
#include <QColor>
#include <QList>
#include <QString>
#include <QTextEdit>
#include <functional>
#include <optional>

namespace tvl::ui {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // Replaces the whole text (CR LF line breaks); emits Change; clears the undo history.
    void setText(const QString& crlfText);
    // The whole text with CR LF line breaks.
    QString text() const;
    // Length of text() without building it.
    int textLength() const;

    // Sets the colour of length characters from offset (CR LF offsets, 0-based). Out of range
    // parts are clipped; a non-positive length does nothing.
    void colour(int offset, int length, const QColor& c);
    // Sets the colour of the whole text.
    void resetColours(const QColor& c = Qt::black);
    // One run for setColours(): length characters from offset (CR LF offsets, 0-based).
    struct ColourRun {
        int offset = 0;
        int length = 0;
        QColor colour;
    };
    // Sets the colour of the whole text to base and then of each run in order (a later run wins
    // where runs overlap; out of range parts are clipped), laying the document out once for all of
    // them: colouring a long statement run by run with colour() would lay it out once per run.
    // Blocks whose colours stay the same are not laid out again.
    void setColours(const QColor& base, const QList<ColourRun>& runs);
    // Colour of the character at a CR LF offset (invalid colour when out of range); for tests.
    QColor colourAt(int offset) const;

    // Caret and selection in CR LF offsets. SelStart is where the selection starts (the lower end);
    // setting SelStart collapses the selection there; setting SelLength extends from SelStart.
    int SelStart() const;
    void setSelStart(int offset);
    int SelLength() const;
    void setSelLength(int length);
    // The selected text with CR LF line breaks; setting it replaces the selection (an edit).
    QString SelText() const;
    void setSelText(const QString& crlfText);

    // Locked boxes show and select but do not accept edits from the user.
    bool Locked() const;
    void setLocked(bool locked);

    // Conversions between CR LF offsets and document positions (see the mapping above).
    int documentPosition(int crlfOffset) const;
    int crlfOffset(int documentPosition) const;

    bool DeferredWhileHidden() const { return deferWhileHidden_; }
    void setDeferredWhileHidden(bool defer);
    // Runs work at once, or, on a hidden box that defers, when it is shown (after its kept text is
    // in the document). A later call, or a new text, replaces work still waiting.
    void runWhenShown(std::function<void()> work);
    // Keeps the text and the work given as a hidden box does, also while shown, until the last
    // hold is released: a window replacing a text many times in a row (opening a query) sets and
    // colours it once. Reading or editing the box applies what is kept first.
    void holdWork() { ++holds_; }
    void releaseWork();

signals:
    void Change();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Pending {
        std::optional<QString> text;  // as text() gives it back
        std::function<void()> work;
        bool empty() const { return !text && !work; }
    };
    bool deferring() const { return holds_ > 0 || (deferWhileHidden_ && !isVisible()); }
    // Applies what a hidden box has kept; every call that reads or edits the document runs it first.
    void flush() const;
    void onContentsChange(int position, int removed, int added);
    bool colouring_ = false;
    bool deferWhileHidden_ = false;
    int holds_ = 0;
    mutable Pending pending_;
};

}  // namespace tvl::ui
