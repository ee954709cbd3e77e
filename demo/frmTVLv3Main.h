#pragma once
// frmTVLv3Main, the start window of the demonstration program: three demonstrations and a link.
//   cmdDemo(0)  the host window frmDemo, shown modally
//   cmdDemo(1)  the sample web page of the install folder, opened by the desktop
//   cmdDemo(2)  the sample-code viewer, shown modally
//   lblWebLink  the configured web address, opened by the desktop
// Pages and addresses open through the desktop opener (local files and http/https only, never a
// command line). A sample page or web page that cannot be shown is said so in a box, with why
// (the page itself, or the opener: missing or failed) and where it is. The window stays usable.
// Closing this window ends the program.
#include <QWidget>
#include <array>

class QLabel;

namespace tvl::ui {
class CommandButton;
}

namespace tvl::demo {

struct DemoContext;

class frmTVLv3Main : public QWidget {
    Q_OBJECT
public:
    explicit frmTVLv3Main(DemoContext& context, QWidget* parent = nullptr);

    // Handlers.
    void cmdDemo_Click(int Index);
    void lblWebLink_Click();
    void OpenBrowserDemo();

    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* imgTVL = nullptr;
    std::array<ui::CommandButton*, 3> cmdDemo{};
    QLabel* lblWeb = nullptr;
    QLabel* lblWebLink = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowHostWindow();
    void ShowSampleCode();

    DemoContext& context_;
};

}  // namespace tvl::demo
