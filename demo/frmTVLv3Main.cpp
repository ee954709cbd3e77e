/*
 * Builds the start window: logo and welcome text, a banner with the emblem laid over it, three
 * demo buttons and a clickable web address. Every button calls cmdDemo_Click with its index. Index
 * 0 runs the host window modally, but only when it has a control; index 1 opens the sample page
 * from the install folder; index 2 runs the sample-code viewer modally. An event filter turns left
 * clicks on the link label into lblWebLink_Click. A page that fails to open is reported through a
 * message box whose text OpenFailureText builds.
 */
#include "demo/frmTVLv3Main.h"

#include "demo/DemoPictures.h"
#include "demo/DemoWidgets.h"
#include "demo/frmDemo.h"
#include "demo/frmDemoExampleCode.h"
#include "demo/rules/DemoTexts.h"
#include "demo/rules/SampleFiles.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DesktopOpener.h"
#include "platform/ui/MessageBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tvl::demo {

namespace {

// The welcome text; its runs of blanks stand where its lines break.
const char* const kWelcome =
    " Welcome to the TVLv3.0 ActiveX           Control demo application. Please select  one of "
    "the options below.";
// Doubled ampersands show as one literal & in a button, not as a mnemonic.
const char* const kDemoCaptions[] = {
    "Client && Server Demo (Host Window)",
    "Internet Explorer (VBScript) Demo",
    "Sample Code (VBScript, VB.NET, C#.NET && ASP.NET)",
};

QLabel* picture(const char* name, const QPixmap& pixmap, QWidget* parent)
{
    auto* l = named(new QLabel(parent), name);
    l->setPixmap(pixmap);
    // Fixed to the pixmap's size, so the layout neither stretches nor crops the picture.
    l->setFixedSize(pixmap.size());
    return l;
}

// Why a page the user asked for was not shown: the target itself (missing, or not a file or web
// address), or the desktop's opener, which is missing or failed (the page stands and can be
// opened in a browser).
QString OpenFailureText(const QString& what, const QString& target, const Status& failure)
{
    // When checkedOpenTarget rejects the target, the message blames the target. Otherwise the
    // target stands and only the opener failed.
    if (!ui::checkedOpenTarget(target))
        return QStringLiteral("Unable to open the %1 %2:\r\n%3").arg(what, target, failure.description());
    return QStringLiteral("The %1 could not be shown: %2.\r\nThe %1 is %3; it can be opened in a web browser.")
        .arg(what, failure.description(), target);
}

// Opens a page the user asked for; one that cannot be shown is said so, with why and where it
// is. The window stays usable either way.
void OpenForUser(const QString& what, const QString& target, const char* title, QWidget* parent)
{
    if (const Status opened = ui::OpenDocument(target); opened.failed())
        ui::MsgBox(OpenFailureText(what, target, opened), ui::vbCritical, QString::fromLatin1(title), parent);
}

}  // namespace

frmTVLv3Main::frmTVLv3Main(DemoContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("frmTVLv3Main"));
    setWindowTitle(QString::fromLatin1(kStartCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedClientTwips(this, 4815, 4695);
    setPoints(this, 8.25);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* welcome = new QHBoxLayout;
    layout->addLayout(welcome);
    // A square logo 720 twips wide.
    const int logo = ui::twipsToPixelsX(720, this);
    Image2 = picture("Image2", LogoPicture(QSize(logo, logo)), this);
    welcome->addWidget(Image2, 0, Qt::AlignTop);
    QString text = QString::fromLatin1(kWelcome);
    // Runs of two or more blanks between non-blanks become line breaks. "ActiveX
    // Control" becomes "ActiveX\nControl", and so does the double space in "select  one". The
    // leading blank has no non-blank before it and stays.
    text.replace(QRegularExpression(QStringLiteral("(?<=\\S) {2,}(?=\\S)")), QStringLiteral("\n"));
    Label1 = named(new QLabel(text, this), "Label1");
    Label1->setWordWrap(true);
    welcome->addWidget(Label1, 1);

    // The banner, with the emblem stretched over its left end.
    const QSize banner(width() - layout->contentsMargins().left() - layout->contentsMargins().right(),
                       ui::twipsToPixelsY(600, this));
    Image1 = picture("Image1", BannerPicture(banner), this);
    layout->addWidget(Image1);
    // The emblem is 8 pixels shorter than the banner and placed at (6, 4) as a child of Image1, so
    // it stays inside the banner.
    const int emblem = banner.height() - 8;
    imgTVL = named(new QLabel(Image1), "imgTVL");
    imgTVL->setScaledContents(true);
    imgTVL->setPixmap(EmblemPicture(QSize(emblem, emblem)));
    imgTVL->setGeometry(6, 4, emblem, emblem);

    layout->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        cmdDemo[size_t(i)] = named(new ui::CommandButton(QString::fromLatin1(kDemoCaptions[i]), this), "cmdDemo", i);
        cmdDemo[size_t(i)]->setMinimumHeight(ui::twipsToPixelsY(495, this));
        layout->addWidget(cmdDemo[size_t(i)]);
        // i is captured by value, so each button passes its own index.
        connect(cmdDemo[size_t(i)], &ui::CommandButton::Click, this, [this, i] { cmdDemo_Click(i); });
    }
    cmdDemo[0]->setFocus();

    auto* web = new QHBoxLayout;
    layout->addStretch(1);
    layout->addLayout(web);
    lblWeb = named(new QLabel(QStringLiteral("Web Address :"), this), "lblWeb");
    web->addWidget(lblWeb);
    lblWebLink = named(new QLabel(this), "lblWebLink");
    QFont link = lblWebLink->font();
    link.setUnderline(true);
    lblWebLink->setFont(link);
    QPalette palette = lblWebLink->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    lblWebLink->setPalette(palette);
    lblWebLink->setCursor(Qt::PointingHandCursor);
    lblWebLink->setToolTip(context_.settings.WebPageAddress);
    // QLabel has no click signal; the filter below supplies one.
    lblWebLink->installEventFilter(this);
    web->addWidget(lblWebLink, 1);
    // The whole address when it fits, else its middle left out.
    const int room = banner.width() - lblWeb->sizeHint().width() - web->spacing();
    lblWebLink->setText(lblWebLink->fontMetrics().elidedText(context_.settings.WebPageAddress, Qt::ElideMiddle, room));

    centreOn(this, nullptr);
}

bool frmTVLv3Main::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the link counts, and it is consumed so the label sees no more
    // of it.
    if (watched == lblWebLink && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblWebLink_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmTVLv3Main::cmdDemo_Click(int Index)
{
    switch (Index) {
    case 0: ShowHostWindow(); break;
    case 1: OpenBrowserDemo(); break;
    case 2: ShowSampleCode(); break;
    // Any other index does nothing.
    default: break;
    }
}

void frmTVLv3Main::lblWebLink_Click()
{
    OpenForUser(QStringLiteral("web page"), context_.settings.WebPageAddress, kWebPageErrorTitle, this);
}

void frmTVLv3Main::OpenBrowserDemo()
{
    OpenForUser(QStringLiteral("sample page"), context_.settings.InstallFolder + QLatin1String(kSamplePageFile),
                kSamplePageErrorTitle, this);
}

void frmTVLv3Main::ShowHostWindow()
{
    frmDemo window(context_, this);
    // Without a loaded control the window never runs; its load error is shown instead.
    if (!window.hasControl()) {
        ui::MsgBox(window.loadError(), ui::vbCritical, QString::fromLatin1(kControlLoadErrorTitle), this);
        return;
    }
    window.exec();
}

void frmTVLv3Main::ShowSampleCode()
{
    frmDemoExampleCode viewer(context_.settings.InstallFolder, this);
    // Modal; the viewer is destroyed when this returns.
    viewer.exec();
}

}  // namespace tvl::demo
