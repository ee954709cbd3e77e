/*
 * Draws the start window's pictures at any requested size onto transparent pixmaps, in the two
 * blues below.
 */
#include "demo/DemoPictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace tvl::demo {

namespace {

const QColor kDeep(20, 60, 130);
const QColor kLight(90, 150, 220);

QPixmap blank(QSize size)
{
    // A size of zero or less becomes 1 by 1, so the painter always has a valid device.
    QPixmap p(size.expandedTo(QSize(1, 1)));
    p.fill(Qt::transparent);
    return p;
}

}  // namespace

QPixmap LogoPicture(QSize size)
{
    QPixmap p = blank(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the antialiased edge stays inside the pixmap.
    const QRectF r = QRectF(p.rect()).adjusted(1, 1, -1, -1);
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, kLight);
    fill.setColorAt(1, kDeep);
    g.setBrush(fill);
    g.setPen(Qt::NoPen);
    // Corner radii are a sixth of each side: a 60 by 60 logo gives a 58 wide rectangle and radii
    // of about 9.7.
    g.drawRoundedRect(r, r.width() / 6, r.height() / 6);
    QFont f = g.font();
    f.setBold(true);
    // Text height is 36% of the rectangle, so 58 gives 20 pixels.
    f.setPixelSize(int(r.height() * 0.36));
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(r, Qt::AlignCenter, QStringLiteral("TVL"));
    return p;
}

QPixmap BannerPicture(QSize size)
{
    QPixmap p = blank(size);
    QPainter g(&p);
    QLinearGradient fill(0, 0, p.width(), 0);
    fill.setColorAt(0, kDeep);
    fill.setColorAt(1, kLight);
    g.fillRect(p.rect(), fill);
    QFont f = g.font();
    f.setBold(true);
    // At least 8 pixels: a 20 pixel high banner gets 8, not 6.
    f.setPixelSize(qMax(8, int(p.height() * 0.32)));
    g.setFont(f);
    g.setPen(Qt::white);
    // The left margin of one banner height plus 8 leaves a square free at the left; a 48 high
    // banner starts its text at 56.
    g.drawText(p.rect().adjusted(p.height() + 8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("TVLv3.0 Query Designer"));
    return p;
}

QPixmap EmblemPicture(QSize size)
{
    // A small table: a header row over a grid of cells.
    QPixmap p = blank(size);
    QPainter g(&p);
    const QRect r = p.rect().adjusted(2, 2, -3, -3);
    g.fillRect(r, Qt::white);
    const int rows = 4, cols = 3;
    // The header band is the top quarter of the table.
    g.fillRect(QRect(r.left(), r.top(), r.width(), r.height() / rows), kLight);
    g.setPen(kDeep);
    g.drawRect(r);
    for (int i = 1; i < rows; ++i) {
        // Multiplying before dividing spreads the lines evenly: a height of 30 puts them 7, 15 and
        // 22 pixels down.
        const int y = r.top() + i * r.height() / rows;
        g.drawLine(r.left(), y, r.right(), y);
    }
    for (int j = 1; j < cols; ++j) {
        const int x = r.left() + j * r.width() / cols;
        g.drawLine(x, r.top(), x, r.bottom());
    }
    return p;
}

}  // namespace tvl::demo
