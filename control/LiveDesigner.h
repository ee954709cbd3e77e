#pragma once
// The link between the control's live properties and a designer window that is loaded on the
// calling thread.
//
// Designer test: a designer is loaded when a top-level window named "frmDesigner" lives on the
// calling thread; the search stops at the first one.
//
// Hook: DesignerLink is what the live properties do to that window. The default link reaches
// the designer's controls by their documented object names (cmdExcel, fraExcel, TabDesigner).
// The designer window may install its own link with setDesignerLink() when it needs another
// way in; every call runs with failures ignored (a missing control simply does nothing).
#include <QString>
#include <QWidget>
#include <memory>

namespace tvl::control {

class DesignerLink {
public:
    virtual ~DesignerLink() = default;

    // The loaded designer window of this thread, or null.
    virtual QWidget* loadedDesigner() const;

    virtual bool exportButtonVisible(QWidget* designer) const;
    virtual void setExportButtonVisible(QWidget* designer, bool visible);  // cmdExcel, then fraExcel
    virtual QString exportButtonCaption(QWidget* designer) const;
    virtual void setExportButtonCaption(QWidget* designer, const QString& caption);
    virtual void setResultsTabVisible(QWidget* designer, bool visible);  // tab 4 of TabDesigner

    // Window position in twips, rounded to whole twips.
    virtual qint32 windowTopTwips(QWidget* designer) const;
    virtual qint32 windowLeftTwips(QWidget* designer) const;
    virtual void setWindowTopTwips(QWidget* designer, qint32 twips);
    virtual void setWindowLeftTwips(QWidget* designer, qint32 twips);
    virtual bool windowVisible(QWidget* designer) const;
    virtual void setWindowVisible(QWidget* designer, bool visible);
    virtual void giveFocus(QWidget* designer);
};

// The link in use (the default one until another is installed).
DesignerLink& designerLink();
// Installs a link; null restores the default. Call on the user-interface thread.
void setDesignerLink(std::unique_ptr<DesignerLink> link);

}  // namespace tvl::control
