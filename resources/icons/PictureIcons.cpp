#include "resources/icons/PictureIcons.h"

#include <QDir>
#include <QPainter>
#include <QSvgRenderer>

namespace tvl::icons {

namespace {
QString pathOf(const QString& name) { return QStringLiteral(":/icons/") + name + QStringLiteral(".svg"); }
}  // namespace

QPixmap PicturePixmap(const QString& name, int size)
{
    QSvgRenderer svg(pathOf(name));
    if (!svg.isValid() || size <= 0) return {};
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    return pixmap;
}

QIcon PictureIcon(const QString& name)
{
    QIcon icon;
    // Rendered at each size a button may ask for, so no size is a scaled copy of another.
    for (int size : {16, 20, 24, 32, 48}) {
        const QPixmap pixmap = PicturePixmap(name, size);
        if (pixmap.isNull()) return {};
        icon.addPixmap(pixmap);
    }
    return icon;
}

QStringList PictureNames()
{
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

}  // namespace tvl::icons
