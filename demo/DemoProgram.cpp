#include "demo/DemoProgram.h"

#include "demo/rules/DemoSettings.h"
#include "platform/runtime/InstallLayout.h"
#include "platform/runtime/WorkFiles.h"

namespace tvl::demo {

// The library to register on the first start is the one installed with the program (beside it
// in the build).
DemoProgram::DemoProgram(const QString& programFolder, const QString& settingsFile)
    : library_(install::folderOf(install::Part::Library, install::Part::Programs, programFolder))
{
    context_.settings = LoadDemoSettings(settingsFile, programFolder);
    context_.library = &library_;
    start_ = std::make_unique<frmTVLv3Main>(context_);
}

void DemoProgram::Start()
{
    // What this program left when it was killed during a save, an open or an export (a hidden
    // work folder beside a workbook the user chose, say) goes as it starts again.
    (void)workfiles::RemoveStaleWork();
    start_->show();
}

}  // namespace tvl::demo
