#include "platform/ui/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <vector>

namespace tvl::ui {

namespace {

QString toDocumentText(const QString& crlfText)
{
    QString t = crlfText;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString toCrlf(QString t)
{
    t.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    t.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

// The text as text() gives it back: every line break a CR LF. Most texts already are.
QString asCrlf(const QString& t)
{
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('\r') && i + 1 < n && t.at(i + 1) == QLatin1Char('\n'))
            ++i;
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(QChar::ParagraphSeparator) ||
                 c == QChar(QChar::LineSeparator))
            return toCrlf(toDocumentText(t));
    }
    return t;
}

// Replaces the colour of [from, to) (block-relative) in a block's list of colour runs.
QList<QTextLayout::FormatRange> withRun(const QList<QTextLayout::FormatRange>& runs, int from, int to, const QColor& c)
{
    QList<QTextLayout::FormatRange> out;
    for (const auto& r : runs) {
        const int rs = r.start, re = r.start + r.length;
        if (re <= from || rs >= to) {
            out.push_back(r);
            continue;
        }
        if (rs < from) out.push_back({rs, from - rs, r.format});
        if (re > to) out.push_back({to, re - to, r.format});
    }
    QTextCharFormat f;
    f.setForeground(c);
    out.push_back({from, to - from, f});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return out;
}

// Finds the document position of a text offset that counts a line break as two characters.
// The runs come mostly in text order: the block of the last one found is where the next one's
// search starts.
class PositionFinder {
public:
    explicit PositionFinder(const QTextDocument* d) : d_(d), at_(d->begin()) {}

    int operator()(int crlf)
    {
        crlf = std::max(crlf, 0);
        if (!at_.isValid() || at_.position() + atLine_ > crlf) {
            at_ = d_->begin();
            atLine_ = 0;
        }
        for (QTextBlock next = at_.next(); next.isValid() && next.position() + atLine_ + 1 <= crlf;
             next = next.next()) {
            at_ = next;
            ++atLine_;
        }
        return at_.position() + std::min(crlf - (at_.position() + atLine_), at_.length() - 1);
    }

private:
    const QTextDocument* d_;
    QTextBlock at_;
    int atLine_ = 0;
};

// An index into `colours` per document position (0, the base colour, where no run lies).
std::vector<int> paintRuns(const QTextDocument* d, const QList<RichTextBox::ColourRun>& runs, QList<QColor>& colours)
{
    std::vector<int> paint(std::size_t(d->characterCount()), 0);
    PositionFinder position(d);
    for (const RichTextBox::ColourRun& r : runs) {
        if (r.length <= 0) continue;
        const int from = position(r.offset);
        const int to = position(r.offset + r.length);
        if (to <= from) continue;
        int index = int(colours.indexOf(r.colour));
        if (index < 0) {
            index = int(colours.size());
            colours.push_back(r.colour);
        }
        std::fill(paint.begin() + from, paint.begin() + to, index);
    }
    return paint;
}

// One format per colour. The colours change no glyph: the text is laid out without the shaper
// (as for a script that needs none), which the many short runs of a long statement would
// otherwise call once each.
std::vector<QTextCharFormat> colourFormats(const QList<QColor>& colours)
{
    std::vector<QTextCharFormat> formats(std::size_t(colours.size()));
    for (qsizetype i = 0; i < colours.size(); ++i) {
        formats[std::size_t(i)].setForeground(colours[i]);
        formats[std::size_t(i)].setFontStyleStrategy(QFont::PreferNoShaping);
    }
    return formats;
}

// The block's runs of equal paint, each with its colour's format.
QList<QTextLayout::FormatRange> blockFormats(const QTextBlock& b, const std::vector<int>& paint,
                                             const std::vector<QTextCharFormat>& formats)
{
    QList<QTextLayout::FormatRange> ranges;
    const int start = b.position();
    const int end = start + b.length() - 1;  // the block break has no colour
    for (int i = start; i < end;) {
        int j = i + 1;
        while (j < end && paint[std::size_t(j)] == paint[std::size_t(i)]) ++j;
        ranges.push_back({i - start, j - i, formats[std::size_t(paint[std::size_t(i)])]});
        i = j;
    }
    return ranges;
}

// A paint device's resolution as it stands now, asked of the device once; its size is passed
// through. Laying out coloured text resolves the font of every run against the layout's paint
// device, and a widget answers its resolution by looking for its screen: for a box whose window
// has not been shown, a search over the screens per run.
class MetricsSnapshot : public QPaintDevice {
public:
    explicit MetricsSnapshot(const QPaintDevice* source) : source_(source) { known_.fill(-1); }
    QPaintEngine* paintEngine() const override { return nullptr; }  // measures only, never painted on

protected:
    int metric(PaintDeviceMetric m) const override
    {
        const auto i = std::size_t(m);
        if (i >= known_.size()) return QPaintDevice::metric(m);
        if (m == PdmWidth || m == PdmHeight || m == PdmWidthMM || m == PdmHeightMM) return measure(m);
        if (known_[i] < 0) known_[i] = measure(m);
        return known_[i];
    }

private:
    int measure(PaintDeviceMetric m) const
    {
        switch (m) {
        case PdmWidth: return source_->width();
        case PdmHeight: return source_->height();
        case PdmWidthMM: return source_->widthMM();
        case PdmHeightMM: return source_->heightMM();
        case PdmNumColors: return source_->colorCount();
        case PdmDepth: return source_->depth();
        case PdmDpiX: return source_->logicalDpiX();
        case PdmDpiY: return source_->logicalDpiY();
        case PdmPhysicalDpiX: return source_->physicalDpiX();
        case PdmPhysicalDpiY: return source_->physicalDpiY();
        case PdmDevicePixelRatio: return int(source_->devicePixelRatio());
        case PdmDevicePixelRatioScaled: return int(source_->devicePixelRatio() * devicePixelRatioFScale());
        }
        return QPaintDevice::metric(m);
    }
    const QPaintDevice* source_;
    mutable std::array<int, PdmDevicePixelRatioScaled + 1> known_{};
};

// While it lives, the document is laid out against a snapshot of its paint device's measures:
// for the length of one call they cannot change, and the layout asks for them once per run.
class SteadyMetrics {
public:
    explicit SteadyMetrics(QTextDocument* d)
        : layout_(d->documentLayout()), device_(layout_->paintDevice()), snapshot_(device_)
    {
        if (device_) layout_->setPaintDevice(&snapshot_);
    }
    ~SteadyMetrics()
    {
        if (device_) layout_->setPaintDevice(device_);
    }
    SteadyMetrics(const SteadyMetrics&) = delete;
    SteadyMetrics& operator=(const SteadyMetrics&) = delete;

private:
    QAbstractTextDocumentLayout* layout_;
    QPaintDevice* device_;
    MetricsSnapshot snapshot_;
};

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange, Qt::DirectConnection);
}

void RichTextBox::onContentsChange(int, int removed, int added)
{
    // Colours live in the block layouts (not in the document's character formats), so they
    // are neither edits nor undo steps and never reach here.
    if (colouring_ || (removed == 0 && added == 0)) return;
    emit Change();
}

void RichTextBox::setDeferredWhileHidden(bool defer)
{
    deferWhileHidden_ = defer;
    if (!defer) flush();
}

void RichTextBox::showEvent(QShowEvent* event)
{
    if (holds_ == 0) flush();
    QTextEdit::showEvent(event);
}

void RichTextBox::releaseWork()
{
    if (holds_ > 0 && --holds_ == 0 && !deferring()) flush();
}

void RichTextBox::flush() const
{
    if (pending_.empty()) return;
    auto* self = const_cast<RichTextBox*>(this);
    Pending p = std::move(pending_);
    pending_ = {};
    if (p.text) {
        self->colouring_ = true;  // Change went out when the text was given
        self->setPlainText(toDocumentText(*p.text));
        self->colouring_ = false;
    }
    if (p.work) p.work();
}

void RichTextBox::runWhenShown(std::function<void()> work)
{
    if (deferring()) {
        pending_.work = std::move(work);
        return;
    }
    flush();
    work();
}

void RichTextBox::setText(const QString& crlfText)
{
    if (deferring()) {
        // The new text replaces the old one, and with it any work waiting for the old one.
        pending_ = {};
        pending_.text = asCrlf(crlfText);
        emit Change();
        return;
    }
    pending_ = {};      // whatever was kept is replaced
    colouring_ = true;  // one Change for the whole replacement
    setPlainText(toDocumentText(crlfText));
    colouring_ = false;
    emit Change();
}

QString RichTextBox::text() const
{
    if (pending_.text) return *pending_.text;
    return toCrlf(toPlainText());
}

int RichTextBox::textLength() const
{
    if (pending_.text) return int(pending_.text->size());
    const QTextDocument* d = document();
    return d->characterCount() - 1 + d->blockCount() - 1;
}

int RichTextBox::documentPosition(int crlfOffset) const
{
    flush();
    const QTextDocument* d = document();
    if (crlfOffset <= 0) return 0;
    // The last block whose CR LF start is at or before the offset.
    int lo = 0, hi = d->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (d->findBlockByNumber(mid).position() + mid <= crlfOffset)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = d->findBlockByNumber(lo);
    const int column = crlfOffset - (b.position() + lo);
    return b.position() + std::min(column, b.length() - 1);
}

int RichTextBox::crlfOffset(int documentPosition) const
{
    flush();
    const QTextDocument* d = document();
    documentPosition = std::clamp(documentPosition, 0, d->characterCount() - 1);
    return documentPosition + d->findBlock(documentPosition).blockNumber();
}

void RichTextBox::colour(int offset, int length, const QColor& c)
{
    flush();
    if (length <= 0) return;
    const int from = documentPosition(std::max(offset, 0));
    const int to = documentPosition(offset + length);
    if (to <= from) return;
    QTextDocument* d = document();
    const SteadyMetrics steady(d);
    colouring_ = true;
    for (QTextBlock b = d->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const int bFrom = std::max(from, b.position()) - b.position();
        const int bTo = std::min(to, b.position() + b.length() - 1) - b.position();
        if (bTo <= bFrom) continue;
        QTextLayout* layout = b.layout();
        layout->setFormats(withRun(layout->formats(), bFrom, bTo, c));
        d->markContentsDirty(b.position(), b.length());
    }
    colouring_ = false;
}

void RichTextBox::resetColours(const QColor& c)
{
    flush();
    QTextDocument* d = document();
    const SteadyMetrics steady(d);
    colouring_ = true;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        QList<QTextLayout::FormatRange> runs;
        if (b.length() > 1) runs = withRun({}, 0, b.length() - 1, c);
        b.layout()->setFormats(runs);
        d->markContentsDirty(b.position(), b.length());
    }
    colouring_ = false;
}

void RichTextBox::setColours(const QColor& base, const QList<ColourRun>& runs)
{
    flush();
    QTextDocument* d = document();
    // Paint an index into `colours` per document position, then hand every block its runs once.
    QList<QColor> colours{base};
    const std::vector<int> paint = paintRuns(d, runs, colours);
    const std::vector<QTextCharFormat> formats = colourFormats(colours);

    const SteadyMetrics steady(d);
    colouring_ = true;
    int dirtyFrom = -1, dirtyTo = -1;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        const QList<QTextLayout::FormatRange> ranges = blockFormats(b, paint, formats);
        QTextLayout* layout = b.layout();
        if (layout->formats() == ranges) continue;
        // Only blocks already laid out need laying out again; the others (the document lays a
        // long text out lazily) take their formats when their turn comes.
        if (layout->lineCount() > 0) {
            if (dirtyFrom < 0) dirtyFrom = b.position();
            dirtyTo = b.position() + b.length();
        }
        layout->setFormats(ranges);
    }
    if (dirtyFrom >= 0) d->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
    colouring_ = false;
}

QColor RichTextBox::colourAt(int offset) const
{
    flush();
    if (offset < 0 || offset >= textLength()) return {};
    const int pos = documentPosition(offset);
    const QTextBlock b = document()->findBlock(pos);
    const int col = pos - b.position();
    if (col >= b.length() - 1) return {};  // a line break has no colour
    const auto runs = b.layout()->formats();
    for (const auto& r : runs)
        if (col >= r.start && col < r.start + r.length) return r.format.foreground().color();
    return palette().color(QPalette::Text);
}

int RichTextBox::SelStart() const
{
    flush();
    return crlfOffset(textCursor().selectionStart());
}

void RichTextBox::setSelStart(int offset)
{
    flush();
    const SteadyMetrics steady(document());  // placing and showing the caret lay the text out up to it
    QTextCursor c = textCursor();
    c.setPosition(documentPosition(offset));
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    flush();
    const QTextCursor c = textCursor();
    return crlfOffset(c.selectionEnd()) - crlfOffset(c.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    flush();
    const int start = SelStart();
    const SteadyMetrics steady(document());
    QTextCursor c = textCursor();
    c.setPosition(documentPosition(start));
    c.setPosition(documentPosition(start + std::max(length, 0)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    flush();
    return toCrlf(textCursor().selectedText());
}

void RichTextBox::setSelText(const QString& crlfText)
{
    flush();
    QTextCursor c = textCursor();
    c.insertText(toDocumentText(crlfText));
    setTextCursor(c);
}

bool RichTextBox::Locked() const { return isReadOnly(); }

void RichTextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    if (locked) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

}  // namespace tvl::ui
