/*
 * Tests the window helpers: the hourglass pointer and its guard, the single window lock, twip
 * conversion, status bar panels, the progress bar's range, right-to-left alignment and the three
 * ways a wait loop ends. The hourglass checks read the application's override-cursor stack through
 * overrideDepth, which empties and refills that stack, to show that the pointer helpers push at
 * most one override.
 */
#include "platform/ui/Hourglass.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RightToLeft.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitLoop.h"
#include "platform/ui/WindowLock.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace tvl::ui;

namespace {

// Pops each override cursor, saving and counting it, then pushes the saved cursors back in reverse
// so the stack ends as it began. Returns 0 when there is none.
int overrideDepth()
{
    int n = 0;
    // Count our overrides by popping and pushing them back.
    std::vector<QCursor> seen;
    while (QGuiApplication::overrideCursor()) {
        seen.push_back(*QGuiApplication::overrideCursor());
        QGuiApplication::restoreOverrideCursor();
        ++n;
    }
    for (auto it = seen.rbegin(); it != seen.rend(); ++it) QGuiApplication::setOverrideCursor(*it);
    return n;
}

TEST(Hourglass, DoesNotStackAndTheGuardRestoresOnEveryExit)
{
    setMousePointer(vbHourglass);
    // Setting the hourglass a second time adds no second override; the depth stays 1.
    setMousePointer(vbHourglass);
    EXPECT_EQ(overrideDepth(), 1);
    setMousePointer(vbDefault);
    EXPECT_EQ(overrideDepth(), 0);
    EXPECT_EQ(mousePointer(), vbDefault);

    // The guard's destructor restores the default pointer on an early return.
    auto failing = [] {
        HourglassGuard busy;
        EXPECT_EQ(mousePointer(), vbHourglass);
        return false;  // an early return
    };
    failing();
    EXPECT_EQ(mousePointer(), vbDefault);
    {
        // Guards keep no count: when the inner one ends, the pointer returns to default while the
        // outer guard is still alive.
        HourglassGuard outer;
        {
            HourglassGuard inner;
        }
        EXPECT_EQ(mousePointer(), vbDefault);  // "default" clears it
    }
    {
        HourglassGuard running;
        // keep() makes the guard leave the hourglass in place when it ends, so the caller must
        // clear it afterwards.
        running.keep();
    }
    EXPECT_EQ(mousePointer(), vbHourglass);
    setMousePointer(vbDefault);
    EXPECT_EQ(overrideDepth(), 0);
}

TEST(LockWindow, DoesNotNestAndLocksOneWindow)
{
    QWidget a, b;
    EXPECT_TRUE(LockWindow(&a, true));
    EXPECT_TRUE(LockWindow(&a, true));
    EXPECT_FALSE(a.updatesEnabled());
    // Only one window is locked at a time: locking another fails and leaves its updates on.
    EXPECT_FALSE(LockWindow(&b, true));
    EXPECT_TRUE(b.updatesEnabled());
    EXPECT_TRUE(LockWindow(&a, false));  // one release ends both locks
    EXPECT_TRUE(a.updatesEnabled());
    EXPECT_EQ(lockedWindow(), nullptr);
    {
        auto c = std::make_unique<QWidget>();
        // The widget is destroyed while still locked, and lockedWindow() reports nullptr
        // afterwards.
        LockWindow(c.get(), true);
    }
    EXPECT_EQ(lockedWindow(), nullptr);  // a destroyed window ends the freeze
    EXPECT_TRUE(LockWindow(&b, true));
    // Unlocking with nullptr releases whichever window is locked.
    LockWindow(nullptr, false);
    EXPECT_TRUE(b.updatesEnabled());
}

TEST(Twips, FifteenTwipsAPixelAt96Dpi)
{
    QWidget w;
    const double dpi = w.logicalDpiX();
    // 1440 twips make an inch, so 1440 twips come to the DPI in pixels. At 96 DPI that is 15 twips
    // a pixel: 11865 / 15 = 791, and 100 × 15 = 1500.
    EXPECT_EQ(twipsToPixelsX(1440, &w), qRound(dpi));
    if (qFuzzyCompare(dpi, 96.0)) {
        EXPECT_EQ(twipsToPixelsX(15, &w), 1);
        EXPECT_EQ(twipsToPixelsY(11865, &w), 791);
        EXPECT_EQ(pixelsToTwipsX(100, &w), 1500);
    }
    EXPECT_EQ(pixelsToTwipsX(twipsToPixelsX(3000, &w), &w), 3000);
}

TEST(StatusBar, PanelsFromOneAndTextShownAtOnce)
{
    StatusBar stb;
    stb.addPanel(0, " Ready ..");
    stb.addPanel(1500);
    EXPECT_EQ(stb.PanelCount(), 2);
    stb.show();
    stb.setPanelText(1, " Executing Query");
    EXPECT_EQ(stb.PanelText(1), " Executing Query");
    // Panels count from 1. A panel that does not exist reads as empty, and writing to it is
    // ignored without error.
    EXPECT_EQ(stb.PanelText(3), "");
    stb.setPanelText(3, "ignored");
}

TEST(ProgressBar, ValueOutsideTheRangeFails)
{
    ProgressBar prgb;
    prgb.setMin(0);
    prgb.setMax(10);
    EXPECT_TRUE(prgb.setValue(10).isOk());
    EXPECT_FALSE(prgb.setValue(11).isOk());
    // A rejected value leaves the previous value in place.
    EXPECT_EQ(prgb.Value(), 10);
}

TEST(RightToLeft, PerControl)
{
    QLabel lbl("Text");
    setRightToLeft(&lbl, true);
    EXPECT_TRUE(rightToLeft(&lbl));
    // Turning right-to-left on also right-aligns the label's text.
    EXPECT_TRUE(lbl.alignment() & Qt::AlignRight);
    setRightToLeft(&lbl, false);
    EXPECT_TRUE(lbl.alignment() & Qt::AlignLeft);
}

TEST(WaitLoop, EndsOnConditionCancelOrWindowGone)
{
    {
        WaitLoop wait(nullptr, 5);
        int ticks = 0;
        // run calls the tick each round until the condition holds, so three ticks end with Done.
        EXPECT_EQ(wait.run([&] { return ticks >= 3; }, [&] { ++ticks; }), WaitOutcome::Done);
        EXPECT_EQ(ticks, 3);
    }
    {
        WaitLoop wait(nullptr, 5);
        // A cancel made from a timer while run is waiting ends the loop with Cancelled.
        QTimer::singleShot(10, [&] { wait.cancel(); });  // the Stop button's handler
        EXPECT_EQ(wait.run([] { return false; }), WaitOutcome::Cancelled);
    }
    {
        auto* window = new QWidget;
        WaitLoop wait(window, 5);
        QTimer::singleShot(10, [&] { delete window; });  // the designer closed during the wait
        // Deleting the watched window during the wait ends it with WindowGone, and guardAlive()
        // turns false.
        EXPECT_EQ(wait.run([] { return false; }), WaitOutcome::WindowGone);
        EXPECT_FALSE(wait.guardAlive());
    }
}

}  // namespace
