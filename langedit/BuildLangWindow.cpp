/*
 * Creates the language editor window's widgets, places them in twips, and stores each in the
 * LangEditUi fields. A white header band holds two drawings, a title and a subtitle, and a frame
 * with two option buttons for UI text or messages. Below it come the data grid, a rule over the
 * grid's top edge, and a bottom row of open, file-name, save and close controls. No signal is
 * connected here; the function only sets state such as the checked option and the disabled save
 * button.
 */
#include "langedit/LangEditUi.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>

namespace tvl::langedit {

namespace {

template <class T, class... Args>
T* make(QWidget* parent, const char* name, int index, int left, int top, int width, int height, Args&&... args)
{
    // The parent goes last, after the type's own arguments, so every widget is owned by its
    // parent. Callers pass -1 as the index for single controls.
    T* c = new T(std::forward<Args>(args)..., parent);
    ui::setControlName(c, QString::fromLatin1(name), index);
    ui::setGeometryTwips(c, left, top, width, height);
    return c;
}

// Font sizes are in points, in the desktop's default font family.
void setPoints(QWidget* w, double points, bool bold = false)
{
    QFont f = w->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    w->setFont(f);
}

// The header band and what stands on it share one light background.
void paintBand(QWidget* w)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
}

// One of the editor's drawings (:/langedit/<name>.svg) at a size.
QPixmap drawing(const char* name, int px)
{
    // The pixmap is filled transparent first, so any part the drawing leaves uncovered stays
    // see-through.
    QPixmap pixmap(px, px);
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/langedit/%1.svg").arg(QString::fromLatin1(name)));
    QPainter painter(&pixmap);
    svg.render(&painter);
    return pixmap;
}

QLabel* makePicture(QWidget* parent, const char* name, int left, const char* drawingName)
{
    auto* picture = make<QLabel>(parent, name, -1, left, 210, 540, 540);
    // The drawing is rendered at the label's pixel width for 540 twips, then stretched to fill the
    // label.
    picture->setPixmap(drawing(drawingName, ui::twipsToPixelsX(540, picture)));
    picture->setScaledContents(true);  // a stretched picture
    return picture;
}

ui::CommandButton* makePictureButton(QWidget* parent, const char* name, int left, QStyle::StandardPixmap which,
                                     const QString& toolTip)
{
    auto* b = make<ui::CommandButton>(parent, name, -1, left, 6930, 675, 525, QString());
    // The icon's own disabled form stands for the button's disabled picture.
    b->setIcon(QApplication::style()->standardIcon(which));
    // The icon is 360 twips square, converted separately along each axis.
    b->setIconSize(QSize(ui::twipsToPixelsX(360, b), ui::twipsToPixelsY(360, b)));
    b->setToolTip(toolTip);
    setPoints(b, 8.25);
    return b;
}

}  // namespace

void BuildLangWindow(QWidget& form, LangEditUi& ui)
{
    ui.shpTables = make<QFrame>(&form, "shpTables", -1, 30, 0, 12045, 915);
    ui.shpTables->setFrameShape(QFrame::NoFrame);
    paintBand(ui.shpTables);

    ui.Image1 = makePicture(&form, "Image1", 630, "logo");
    ui.lblTablesMaster = make<QLabel>(&form, "lblTablesMaster", -1, 2340, 180, 5745, 285,
                                      QStringLiteral(" Tarvell v3 Language Settings"));
    setPoints(ui.lblTablesMaster, 11.25, true);
    ui.lblTablesSlave = make<QLabel>(&form, "lblTablesSlave", -1, 2370, 480, 6615, 225,
                                     QStringLiteral("Change Tarvell UI Text and Message Language Settings"));
    setPoints(ui.lblTablesSlave, 9);
    ui.Image2 = makePicture(&form, "Image2", 9480, "globe");

    ui.Frame1 = make<QGroupBox>(&form, "Frame1", -1, 10680, 30, 1185, 765);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.lblTablesMaster, ui.lblTablesSlave, ui.Frame1}) paintBand(w);
    ui.optUIMsg[0] = make<ui::OptionButton>(ui.Frame1, "optUIMsg", 0, 60, 210, 885, 225, QStringLiteral("UI Text"));
    ui.optUIMsg[1] = make<ui::OptionButton>(ui.Frame1, "optUIMsg", 1, 60, 450, 1065, 255, QStringLiteral("Messages"));
    // The default font can be wider than the one designed: each button takes the width its caption
    // needs, and the frame grows to the left to hold them.
    int right = 0;
    for (ui::OptionButton* o : ui.optUIMsg) {
        setPoints(o, 8.25);
        paintBand(o);
        // A button only ever widens, to its size hint; right keeps the rightmost button edge in
        // frame coordinates.
        o->resize(std::max(o->width(), o->sizeHint().width()), o->height());
        right = std::max(right, o->x() + o->width());
    }
    // The frame must reach 60 twips past the rightmost edge, and any shortfall is added on its
    // left so its right edge stays put. With right 100 px, 60 twips as 4 px and a frame 90 px
    // wide, grow is 14: the frame moves 14 left and widens by 14.
    if (const int grow = right + ui::twipsToPixelsX(60, ui.Frame1) - ui.Frame1->width(); grow > 0)
        ui.Frame1->setGeometry(ui.Frame1->x() - grow, ui.Frame1->y(), ui.Frame1->width() + grow, ui.Frame1->height());
    ui.optUIMsg[0]->setChecked(true);  // chosen at the start, without running the view

    ui.dgrLang = make<ui::DataGrid>(&form, "dgrLang", -1, 0, 900, 12075, 5925);
    // The grid can neither add nor delete rows.
    ui.dgrLang->setAllowAddNew(false);
    ui.dgrLang->setAllowDelete(false);

    ui.Line1 = make<QFrame>(&form, "Line1", -1, 0, 900, 12060, 15);  // over the grid's top edge
    ui.Line1->setFrameShape(QFrame::HLine);
    ui.Line1->setFrameShadow(QFrame::Plain);

    ui.cmdOpenDat =
        makePictureButton(&form, "cmdOpenDat", 90, QStyle::SP_DialogOpenButton, QStringLiteral("Open Dat File"));
    ui.lblDatFile = make<QLabel>(&form, "lblDatFile", -1, 870, 7050, 9435, 255);
    setPoints(ui.lblDatFile, 8.25);
    ui.cmdSave = makePictureButton(&form, "cmdSave", 10590, QStyle::SP_DialogSaveButton,
                                   QStringLiteral("Save changes to Dat File"));
    // Save starts disabled.
    ui.cmdSave->setEnabled(false);
    ui.cmdCancel = make<ui::CommandButton>(&form, "cmdCancel", -1, 11340, 6930, 675, 525, QStringLiteral("&Close"));
    setPoints(ui.cmdCancel, 9);
}

}  // namespace tvl::langedit
