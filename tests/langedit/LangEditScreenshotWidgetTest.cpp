// Renders the editor's window with the default language file, one picture per view, into the
// folder named by TVL_SCREENSHOT_DIR (skipped without it): a look at the layout, not a check of it.
#include "LangEditFixture.h"

#include "platform/ui/OptionButton.h"

#include <QCoreApplication>
#include <QPixmap>

using tvltest::LangEdit;

TEST_F(LangEdit, ScreenshotOfEachView)
{
    const QString shots = qEnvironmentVariable("TVL_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    QDir().mkpath(shots);

    load(QString());  // the window as it starts when the open dialog is cancelled
    form->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->grab().save(QDir(shots).filePath("langedit-empty.png")));

    answerOpen(path);
    form->cmdOpenDat_Click();
    const char* names[] = {"langedit-uitext.png", "langedit-messages.png"};
    for (int view = 0; view < 2; ++view) {
        form->ui().optUIMsg[size_t(view)]->setValue(true);
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->grab().save(QDir(shots).filePath(names[view])));
    }
}
