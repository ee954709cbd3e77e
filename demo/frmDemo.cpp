// frmDemo: the window, its menus and toolbar, and the control with its design-time values.
#include "demo/frmDemo.h"

#include "demo/ControlAutomation.h"
#include "demo/ControlLibrary.h"
#include "demo/DemoWidgets.h"
#include "demo/ResultsGrid.h"
#include "demo/rules/DemoTexts.h"
#include "platform/component/FilePropertyBag.h"
#include "platform/ui/StatusBar.h"
#include "resources/icons/PictureIcons.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tvl::demo {

namespace {

// Client size, in the units setFixedClientTwips takes; the status bar's placement is derived from
// it too.
constexpr int kClientWidth = 12000;
constexpr int kClientHeight = 8205;

// The control's saved design: what differs from its defaults. Every other key of the bag is
// absent and reads its default.
void writeDesign(component::FilePropertyBag& bag)
{
    (void)bag.WriteProperty(QStringLiteral("TVLModalForm"), true, false);
    (void)bag.WriteProperty(QStringLiteral("TVLDateFormat"), QString::fromLatin1(kDesignDateFormat), QString());
    // The label font is the application font at 8.25 points, saved into the design.
    QFont label = QApplication::font();
    label.setPointSizeF(8.25);
    (void)bag.WriteProperty(QStringLiteral("TVLLabelFont"), label, QVariant());
}

}  // namespace

// The window is fully built here; whether the control loaded is read afterwards through
// hasControl().
frmDemo::frmDemo(DemoContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("frmDemo"));
    setWindowTitle(QString::fromLatin1(kDemoCaption));
    // A fixed single border with a close box and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    buildWindow();
}

frmDemo::~frmDemo() = default;

// With SetFixedSize the window takes exactly the client's fixed size plus the menu bar.
void frmDemo::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* client = new QWidget(this);
    setFixedClientTwips(client, kClientWidth, kClientHeight);
    layout->addWidget(client);

    // buildMenus() needs the layout already installed, since it places the menu bar through
    // layout().
    buildMenus(client);
    buildToolbar(client);

    lblSQL = ui::makePlacedControl<QLabel>(client, "lblSQL", -1, 60, 510, 11895, 285, QStringLiteral("Query SQL Code"));
    lblSQL->setAlignment(Qt::AlignCenter);
    lblSQL->setFrameShape(QFrame::Box);
    setPoints(lblSQL, 9.75);

    txtSQL = ui::makePlacedControl<QPlainTextEdit>(client, "txtSQL", -1, 60, 810, 11865, 1305);
    txtSQL->setReadOnly(true);
    setPoints(txtSQL, 8.25);

    dgrDemo = ui::makePlacedControl<ResultsGrid>(client, "dgrDemo", -1, 60, 2190, 11895, 5565,
                                                 QStringLiteral("Query Results"));

    // Status bar along the bottom edge: y = 8205 - 375 = 7830, full client width.
    stbDemo = ui::makePlacedControl<ui::StatusBar>(client, "stbDemo", -1, 0, kClientHeight - 375, kClientWidth, 375);
    stbDemo->setSizeGripEnabled(false);
    stbDemo->addPanel(0, QString::fromLatin1(kStatusText));

    // Without a control the window is left uncentred; the caller reads hasControl() and does not
    // show it.
    if (!createControl(client)) return;
    layout->activate();  // the window takes its fixed size now, so that it is centred by that size
    centreOn(this, nullptr);
}

void frmDemo::buildMenus(QWidget* client)
{
    auto* bar = new QMenuBar(this);
    // In the layout's menu bar slot it sits above the client and counts in the window's fixed
    // size.
    layout()->setMenuBar(bar);
    (void)client;

    mnuFile = named(bar->addMenu(QStringLiteral("&File")), "mnuFile");
    mnuNew = named(mnuFile->addMenu(QStringLiteral("New Query")), "mnuNew");
    mnuBound = named(mnuNew->addAction(QStringLiteral("Bound")), "mnuBound");
    mnuUnbound = named(mnuNew->addAction(QStringLiteral("Unbound")), "mnuUnbound");
    mnuOpen = named(mnuFile->addAction(QStringLiteral("Open Query")), "mnuOpen");
    named(mnuFile->addSeparator(), "mnuSep");
    mnuExit = named(mnuFile->addAction(QStringLiteral("&Exit")), "mnuExit");

    mnuOptions = named(bar->addMenu(QStringLiteral("&Property-Options")), "mnuOptions");
    // kOptionItems must have no more entries than the 14 slots of mnuOptionItems; each action's
    // index is captured so mnuOption_Click finds its property.
    for (size_t i = 0; i < kOptionItems.size(); ++i) {
        QAction* item =
            named(mnuOptions->addAction(QString::fromLatin1(kOptionItems[i].caption)), kOptionItems[i].name);
        item->setCheckable(true);
        item->setChecked(true);  // the control's default for each of the fourteen
        connect(item, &QAction::triggered, this, [this, i] { mnuOption_Click(int(i)); });
        mnuOptionItems[i] = item;
    }

    // A top-level item without sub-items.
    mnuHelp = named(bar->addAction(QStringLiteral("&Help")), "mnuHelp");

    connect(mnuBound, &QAction::triggered, this, &frmDemo::mnuBound_Click);
    connect(mnuUnbound, &QAction::triggered, this, &frmDemo::mnuUnbound_Click);
    connect(mnuOpen, &QAction::triggered, this, &frmDemo::mnuOpen_Click);
    connect(mnuExit, &QAction::triggered, this, &frmDemo::mnuExit_Click);
    connect(mnuHelp, &QAction::triggered, this, &frmDemo::mnuHelp_Click);
}

void frmDemo::buildToolbar(QWidget* client)
{
    // Toolbar across the client's top, 480 high; icons are 330 converted per axis to pixels.
    tlbDemo = ui::makePlacedControl<QToolBar>(client, "tlbDemo", -1, 0, 0, kClientWidth, 480);
    tlbDemo->setMovable(false);
    tlbDemo->setIconSize(QSize(ui::twipsToPixelsX(330, tlbDemo), ui::twipsToPixelsY(330, tlbDemo)));
    struct Button {
        const char* key;
        const char* toolTip;
        const char* picture;
    };
    // Each key is both the action's data and the string tlbDemo_ButtonClick compares against.
    const Button buttons[] = {
        {"New", "Create a New Query", "pad-open"},
        {"Open", "Open a Saved Query", "open"},
        {"Help", "Developer Help", "help"},
        {"Exit", "Exit Demo App", "exit"},
    };
    for (const Button& b : buttons) {
        QAction* a = tlbDemo->addAction(icons::PictureIcon(QString::fromLatin1(b.picture)), QString::fromLatin1(b.key));
        a->setObjectName(QStringLiteral("tlbDemo_") + QString::fromLatin1(b.key));
        a->setData(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.toolTip));
    }
    connect(tlbDemo, &QToolBar::actionTriggered, this,
            [this](QAction* a) { tlbDemo_ButtonClick(a->data().toString()); });
}

bool frmDemo::createControl(QWidget* client)
{
    // No library and a refused creation both leave a reason in loadError_ and no control.
    QWidget* control = context_.library ? context_.library->createControl(client) : nullptr;
    if (!control) {
        loadError_ = context_.library ? context_.library->errorString() : QStringLiteral("No control library.");
        return false;
    }
    control->setObjectName(QStringLiteral("TVLv3Example"));
    // The control draws nothing of its own at run time; it stands on the window unseen.
    control->hide();
    // Deleting the control on any failure keeps control_ null, so hasControl() stays false.
    auto fail = [&](const QString& why) {
        loadError_ = why;
        delete control;
        return false;
    };

    component::FilePropertyBag design;
    writeDesign(design);
    bool read = false;
    // Both a failed invoke and a false return from ReadProperties count as refusal.
    if (!QMetaObject::invokeMethod(control, "ReadProperties", Qt::DirectConnection, Q_RETURN_ARG(bool, read),
                                   Q_ARG(QObject*, &design)) ||
        !read)
        return fail(QStringLiteral("The control did not take its design-time properties."));

    struct Event {
        const char* signal;
        const char* slot;
    };
    // Connected by signature strings because the control is known only by name.
    const Event events[] = {
        {SIGNAL(QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)),
         SLOT(TVLv3Example_QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>))},
        {SIGNAL(TVLQueryUnload(qint16*, bool*)), SLOT(TVLv3Example_TVLQueryUnload(qint16*, bool*))},
        {SIGNAL(BeforeQueryExecution()), SLOT(TVLv3Example_BeforeQueryExecution())},
        {SIGNAL(OpenSavedQuery()), SLOT(TVLv3Example_OpenSavedQuery())},
        {SIGNAL(TVLUnloaded(QString*)), SLOT(TVLv3Example_TVLUnloaded(QString*))},
    };
    for (const Event& e : events) {
        // Direct connections make each handler run inside the control's emit, so values written
        // through the pointer arguments (such as Cancel) reach the control before it goes on.
        if (!connect(control, e.signal, this, e.slot, Qt::DirectConnection))
            return fail(
                QStringLiteral("The control does not raise the event %1.").arg(QString::fromLatin1(e.signal + 1)));
    }
    // Set only once design and every event succeeded.
    control_ = control;
    return true;
}

void frmDemo::keyPressEvent(QKeyEvent* event)
{
    // The window is a main window: Escape does not close it as it would a dialog.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

QWidget* frmDemo::messageOwner()
{
    // While the designer runs modally it is the active modal widget, so message boxes stack above
    // it instead of behind it.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : this;
}

}  // namespace tvl::demo
