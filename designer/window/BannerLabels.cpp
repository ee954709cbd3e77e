#include "designer/window/BannerLabels.h"

#include "designer/window/DesignerBuild.h"

#include "resources/icons/PictureIcons.h"

#include <QLabel>

namespace tvl::window {

Banner BuildBanner(QWidget* page, const char* masterName, const QString& heading, const char* slaveName,
                   const QString& instruction, const char* pictureName, const char* picture)
{
    Banner b;
    // A white band across the top of the page, as on the other steps of a wizard.
    auto* band = new QLabel(page);
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    band->setPalette(pal);
    band->setFrameShape(QFrame::StyledPanel);
    placeOnTab(band, 120, 420, 10335, 780);

    b.master = makeControl<QLabel>(page, masterName, -1, heading);
    QFont bold = b.master->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    b.master->setFont(bold);
    placeOnTab(b.master, 960, 480, 8580, 330);
    b.slave = makeControl<QLabel>(page, slaveName, -1, instruction);
    placeOnTab(b.slave, 960, 810, 8580, 300);

    const QPixmap pixmap = icons::PicturePixmap(QString::fromLatin1(picture), 32);
    for (int i = 0; i < 2; ++i) {
        b.pictures[size_t(i)] = makeControl<QLabel>(page, pictureName, i);
        b.pictures[size_t(i)]->setPixmap(pixmap);
        b.pictures[size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    // Element 0 stands at the right end of the band, element 1 at the left end.
    placeOnTab(b.pictures[0], 9660, 480, 660, 660);
    placeOnTab(b.pictures[1], 240, 480, 660, 660);
    b.pictures[1]->hide();
    return b;
}

}  // namespace tvl::window
