#pragma once
// A stand-in for the designer window: it registers itself as the thread's designer like the
// real window does, and FakeDesignerHooks installs the hooks the control calls. Its close check
// and unload follow the real window's order: ask the host through the bridge (unless the unload
// is silent), then tell it through CloseTVL.
#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/bridge/clsBridge.h"

#include <QString>
#include <QWidget>
#include <vector>

namespace tvltest {

class FakeDesigner : public QWidget {
public:
    FakeDesigner()
    {
        setObjectName(QLatin1String(tvl::kDesignerObjectName));
        tvl::RegisterDesignerInstance(this);
    }
    ~FakeDesigner() override { tvl::UnregisterDesignerInstance(this); }

    int chosenKind = 0;  // by statement kind number
    QString texts[tvl::kStatementKindCount];
};

struct FakeDesignerHooks {
    FakeDesigner* window = nullptr;
    std::vector<bool> shows;       // modal flag of every show
    std::vector<int> chosenKinds;  // every chooseStatementKind call, by kind number
    int unloads = 0;
    int exports = 0;
    std::vector<std::pair<QString, bool>> saves;
    std::vector<QString> deletes;
    bool loadedDuringModalShow = false;

    FakeDesignerHooks()
    {
        tvl::DesignerHooks h;
        h.show = [this](bool modal) {
            shows.push_back(modal);
            window = new FakeDesigner;
            window->show();
            if (modal) {  // a modal show returns after the window closed again
                loadedDuringModalShow = tvl::IsDesignerLoaded();
                unload();
            }
        };
        h.unload = [this] {
            unload();
            return tvl::Status();
        };
        h.chooseStatementKind = [this](tvl::StatementKind k) {
            chosenKinds.push_back(tvl::indexOf(k));
            if (window) window->chosenKind = tvl::indexOf(k);
        };
        h.chosenStatementKind = [this]() -> std::optional<tvl::StatementKind> {
            return window ? tvl::statementKindAt(window->chosenKind) : std::nullopt;
        };
        h.statementText = [this](tvl::StatementKind k) { return window ? window->texts[tvl::indexOf(k)] : QString(); };
        h.showResultsExport = [this] { ++exports; };
        h.saveQuery = [this](const QString& name, bool dialog) {
            saves.emplace_back(name, dialog);
            return tvl::Status();
        };
        h.deleteQuery = [this](const QString& name) -> tvl::Result<QString> {
            deletes.push_back(name);
            return name;
        };
        tvl::SetDesignerHooks(std::move(h));
    }
    ~FakeDesignerHooks()
    {
        tvl::SetDesignerHooks({});
        delete window;
    }

    void unload()
    {
        ++unloads;
        if (!window) return;
        tvl::DesignerGlobalDeclarations& g = tvl::G();
        if (!g.gSilentUnload && g.gBridge) {
            qint16 cancel = 0;
            bool executed = g.gQueryExecuted;
            g.gBridge->RaiseQueryUnload(cancel, executed);
            g.gQueryExecuted = executed;
            if (cancel != 0) return;
        }
        if (g.gBridge) g.gBridge->CloseTVL(g.gQueryLoadError);
        delete window;
        window = nullptr;
    }
};

}  // namespace tvltest
