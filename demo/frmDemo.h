#pragma once
// frmDemo, the host window of the demonstration program. It holds one control, TVLv3Example,
// created by class name through the library's factory and driven by name only, and shows how a
// host uses it: it opens the designer bound to a database (the connection properties dialog
// first), unbound on a fixed sample catalog, or on a saved query; switches fourteen of the
// control's options from its "&Property-Options" menu; shows the results of an executed query in
// its own grid and the statement in txtSQL; answers the control's close question and opens the
// designer again when the user asks for a saved query from inside it.
//
// The control shows its designer modally, so its events (QueryExecuted, TVLQueryUnload,
// OpenSavedQuery) reach the handlers below while TVLShowTarvell is still running.
//
// Message boxes and the help viewer are the UI services, so tests script them.
#include "demo/rules/ConnectionSettings.h"
#include "demo/rules/DemoSettings.h"
#include "platform/runtime/Error.h"

#include <QDialog>
#include <QPointer>
#include <QSharedPointer>
#include <array>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;

namespace tvl::ui {
class StatusBar;
}

namespace tvl::demo {

class ControlLibrary;
class ResultsGrid;

// What the program keeps for as long as it runs and hands each host window.
struct DemoContext {
    DemoSettings settings;
    GlobalVar connection;
    ControlLibrary* library = nullptr;
};

class frmDemo : public QDialog {
    Q_OBJECT
public:
    explicit frmDemo(DemoContext& context, QWidget* parent = nullptr);
    ~frmDemo() override;

    // False when the control could not be created (loadError() says why); the window is then of
    // no use and is not shown.
    bool hasControl() const { return !control_.isNull(); }
    QString loadError() const { return loadError_; }
    QWidget* TVLv3Example() const { return control_; }

    // Handlers.
    void mnuBound_Click() { NewBoundQuery(); }
    void mnuUnbound_Click();
    void mnuOpen_Click() { OpenExistingQuery(); }
    void mnuExit_Click() { ExitDemo(); }
    void mnuHelp_Click() { ShowHelpFile(); }
    // An option item was chosen: its mark has already changed, and the property follows it.
    void mnuOption_Click(int Index);
    void tlbDemo_ButtonClick(const QString& Key);

    // Procedures.
    void NewBoundQuery();
    // The steps of a bound query after the connection properties dialog.
    Status StartBoundQuery();
    void OpenExistingQuery();
    void ShowHelpFile();
    void ExitDemo();
    Status AddCalcFunctions();
    void ResetConnectionSettings();

    // Controls, by their names.
    QToolBar* tlbDemo = nullptr;
    QLabel* lblSQL = nullptr;
    QPlainTextEdit* txtSQL = nullptr;
    ResultsGrid* dgrDemo = nullptr;
    ui::StatusBar* stbDemo = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuNew = nullptr;
    QAction* mnuBound = nullptr;
    QAction* mnuUnbound = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuHelp = nullptr;
    std::array<QAction*, 14> mnuOptionItems{};

public slots:
    // The control's events, connected by name.
    void TVLv3Example_QueryExecuted(qint32* ErrorNumber, QString* Error, QString* SQL,
                                    QSharedPointer<QObject> QueryResults);
    void TVLv3Example_TVLQueryUnload(qint16* Cancel, bool* QueryExecuted);
    // A run is starting: the grid lets the previous results go, so that their rows are freed
    // before the new ones are read instead of both being held at once.
    void TVLv3Example_BeforeQueryExecution();
    void TVLv3Example_OpenSavedQuery() { OpenExistingQuery(); }
    // Why a saved query could not be opened stays in the status bar once the designer has gone
    // (the designer told the user too), the whole message as its tip; an ordinary close puts the
    // status text back.
    void TVLv3Example_TVLUnloaded(QString* QueryLoadError);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    void buildMenus(QWidget* client);
    void buildToolbar(QWidget* client);
    bool createControl(QWidget* client);
    Status showUnboundSample();
    Status openExistingQuery();
    // The window that owns the program's message boxes: the open designer while there is one.
    QWidget* messageOwner();

    DemoContext& context_;
    QPointer<QWidget> control_;
    QString loadError_;
};

}  // namespace tvl::demo
