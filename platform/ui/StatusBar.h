#pragma once
// Status bar (`stb...`) made of panels numbered from 1. Setting a panel's text repaints it at once,
// so a long handler shows its progress without returning to the event loop.
#include <QStatusBar>
#include <vector>

class QLabel;

namespace tvl::ui {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);
    // Adds a panel; widthTwips 0 makes it take the free room.
    int addPanel(int widthTwips = 0, const QString& text = {});
    int PanelCount() const { return int(panels_.size()); }
    QString PanelText(int panel) const;  // "" for a panel that does not exist
    void setPanelText(int panel, const QString& text);
    QLabel* panelLabel(int panel) const;

private:
    std::vector<QLabel*> panels_;
};

}  // namespace tvl::ui
