#include "demo/DemoProgram.h"

#include "demo/rules/DemoSettings.h"
#include "platform/runtime/InstallLayout.h"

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

void DemoProgram::Start() { start_->show(); }

}  // namespace tvl::demo
