// The window frame: status bar, progress frame, help and exit buttons and the main tab strip.
#include "designer/window/DesignerBuild.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"

#include "resources/icons/PictureIcons.h"

#include <QEvent>
#include <QGroupBox>
#include <algorithm>

namespace tvl::window {

namespace {

// Keeps a picture button's icon as large as its face allows, from 16 to 24 pixels.
class IconSizeFollowsButton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* b = static_cast<ui::CommandButton*>(watched);
            // A side 10 px smaller than the button's shorter side, held between 16 and 24: 40x30
            // gives 20, 20x20 gives 16 and 60x60 gives 24.
            const int side = std::clamp(std::min(b->width(), b->height()) - 10, 16, 24);
            b->setIconSize(QSize(side, side));
        }
        // Returning false lets the resize still reach the button.
        return false;
    }
};

}  // namespace

ui::CommandButton* makePictureButton(QWidget* parent, const char* name, int index, const char* picture,
                                     const QString& toolTip)
{
    auto* b = makeControl<ui::CommandButton>(parent, name, index, QString());
    b->setIcon(icons::PictureIcon(QString::fromLatin1(picture)));
    b->setToolTip(toolTip);
    // The filter is parented to the button, so Qt deletes it together with the button.
    b->installEventFilter(new IconSizeFollowsButton(b));
    return b;
}

void BuildMoveButtons(QWidget* page, const std::array<MoveButtonSlot, 4>& buttons)
{
    struct Place {
        const char* picture;
        int top;
    };
    // Indexed in step with the buttons array: element i takes places[i]'s picture and top.
    static constexpr Place places[] = {
        {"move-right", 2880}, {"move-right-all", 3390}, {"move-left", 4260}, {"move-left-all", 4770}};
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A reference to the caller's slot, so the new button is stored straight into the ui
        // member it names.
        ui::CommandButton*& b = *buttons[i].slot;
        b = makePictureButton(page, buttons[i].name, -1, places[i].picture, QString::fromLatin1(buttons[i].tip));
        placeOnTab(b, 5010, places[i].top, 615, 435);
        // All four move buttons start disabled.
        b->setEnabled(false);
    }
}

void BuildFrame(QWidget& form, DesignerUi& ui)
{
    ui.stbTVL = makeControl<ui::StatusBar>(&form, "stbTVL");
    ui.stbTVL->setSizeGripEnabled(false);
    ui.stbTVL->addPanel(0, QStringLiteral("Status"));
    // The status bar spans the full design width along the bottom of the form.
    ui::setGeometryTwips(ui.stbTVL, 0, 7455, kDesignWidthTwips, 540);

    ui.fraProgress = makeControl<QGroupBox>(&form, "fraProgress");
    // The progress frame lies within the status bar's band (7455 to 7995 twips), over its left
    // part.
    ui::setGeometryTwips(ui.fraProgress, 2250, 7500, 1905, 405);
    ui.prgbTVL = makeControl<ui::ProgressBar>(ui.fraProgress, "prgbTVL");
    ui.prgbTVL->setMin(0);
    ui.prgbTVL->setMax(100);
    ui.prgbTVL->setTextVisible(false);
    ui::setGeometryTwips(ui.prgbTVL, 60, 150, 1785, 195);
    // The progress bar and its frame both start hidden.
    ui.prgbTVL->hide();
    ui.fraProgress->hide();

    ui.cmdHelp = makePictureButton(&form, "cmdHelp", -1, "help", QStringLiteral("Help"));
    ui::setGeometryTwips(ui.cmdHelp, 9600, 7560, 450, 375);
    ui.cmdExit = makePictureButton(&form, "cmdExit", -1, "exit", QStringLiteral("Exit"));
    ui::setGeometryTwips(ui.cmdExit, 10155, 7560, 450, 375);

    ui.TabDesigner = makeControl<ui::TabStrip>(&form, "TabDesigner");
    ui::setGeometryTwips(ui.TabDesigner, kTabDesignerLeft, kTabDesignerTop, kTabDesignerWidth, kTabDesignerHeight);
    // Five pages are added in this order, each caption beginning with a space.
    for (const char* caption : {" Select Tables", " Build Joins", " Select Fields", " Build Query", " Query Results"})
        ui.TabDesigner->addTab(new QWidget, QString::fromLatin1(caption));

    // The buttons stand over the status bar's right end.
    ui.fraProgress->raise();
    // The help and exit buttons are raised last, so they stay above every sibling built before
    // them, the tab strip included.
    ui.cmdHelp->raise();
    ui.cmdExit->raise();
}

}  // namespace tvl::window
