#include "resources/icons/PictureIcons.h"

#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <algorithm>
#include <array>

namespace tvl::icons {

namespace {

QString pathOf(const QString& name) { return QStringLiteral(":/icons/") + name + QStringLiteral(".svg"); }

// The sizes a picture is drawn at, so that no size a button asks for is a scaled copy of another.
constexpr std::array<int, 5> kSizes = {16, 20, 24, 32, 48};

// The drawn size an icon shows for a request: the smallest that is at least as large, else the
// largest (scaled down or up from there, as for any icon made of pixmaps).
int drawnSizeFor(const QSize& request)
{
    const int wanted = std::max(request.width(), request.height());
    for (int s : kSizes)
        if (s >= wanted) return s;
    return kSizes.back();
}

// Draws a picture at a size only when something first shows it at that size: a window shows
// most pictures at one size, and drawing all five for every picture is most of the cost of
// building a window the first time. Everything else is the plain pixmap icon's behaviour
// (disabled and selected looks, scaling), answered by the icon of the drawings made so far.
class PictureEngine : public QIconEngine {
public:
    explicit PictureEngine(const QString& name) : name_(name) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        draw(rect.size() * painter->device()->devicePixelRatio());
        drawn_.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        draw(size);
        return drawn_.pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        draw(size);
        return drawn_.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int s : kSizes) sizes << QSize(s, s);
        return sizes;
    }
    QIconEngine* clone() const override { return new PictureEngine(*this); }
    QString key() const override { return QStringLiteral("tvl-picture"); }

private:
    void draw(const QSize& request)
    {
        const int size = drawnSizeFor(request);
        if (drawnSizes_.contains(size)) return;
        drawnSizes_ << size;
        drawn_.addPixmap(PicturePixmap(name_, size));
    }
    QString name_;
    QIcon drawn_;
    QList<int> drawnSizes_;
};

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
    if (!QFile::exists(pathOf(name))) return {};
    return QIcon(new PictureEngine(name));
}

QStringList PictureNames()
{
    QStringList names;
    for (const QString& file :
         QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

}  // namespace tvl::icons
