#include "resources/icons/PictureIcons.h"

#include <QDir>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace tvl::icons {

namespace {
QString pathOf(const QString& name) { return QStringLiteral(":/icons/") + name + QStringLiteral(".svg"); }
}  // namespace

QPixmap PicturePixmap(const QString& name, int size)
{
    // Every designer window shows the same pictures: each rendering is kept in the application's
    // pixmap cache (the pictures are built in and never change).
    const QString key = QStringLiteral("tvl-picture:%1:%2").arg(name).arg(size);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    QSvgRenderer svg(pathOf(name));
    if (!svg.isValid() || size <= 0) return {};
    pixmap = QPixmap(size, size);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    }
    QPixmapCache::insert(key, pixmap);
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
