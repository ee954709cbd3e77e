#include "demo/DemoProgram.h"

#include "demo/rules/DemoSettings.h"

namespace tvl::demo {

DemoProgram::DemoProgram(const QString& programFolder, const QString& settingsFile) : library_(programFolder)
{
    context_.settings = LoadDemoSettings(settingsFile, programFolder);
    context_.library = &library_;
    start_ = std::make_unique<frmTVLv3Main>(context_);
}

void DemoProgram::Start() { start_->show(); }

}  // namespace tvl::demo
