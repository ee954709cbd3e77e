#pragma once
// Shows a help file. The real viewer opens the file with the desktop opener (the help file is an
// HTML page or a document the desktop knows how to show); a missing file is an error, not a silent
// nothing.
#include "platform/runtime/Error.h"

#include <QString>
#include <vector>

namespace tvl::ui {

class HelpViewerService {
public:
    virtual ~HelpViewerService() = default;
    virtual Status showHelp(const QString& helpFile) = 0;
};

class RealHelpViewer : public HelpViewerService {
public:
    Status showHelp(const QString& helpFile) override;
};

class RecordingHelpViewer : public HelpViewerService {
public:
    Status showHelp(const QString& helpFile) override
    {
        shown.push_back(helpFile);
        return {};
    }
    std::vector<QString> shown;
};

// Asks the current thread's help viewer.
Status ShowHelp(const QString& helpFile);

// The text of the box that reports a help file ShowHelp could not show: the file exists but the
// desktop's opener is missing, could not start or failed (OpenFailureText, with its reason), or
// the file could not be found.
QString HelpFailureText(const Status& failure, const QString& helpFile);

}  // namespace tvl::ui
