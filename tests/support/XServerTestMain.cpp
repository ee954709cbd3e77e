// Test main for programs driven on a real X server (XServerPrograms.h): the xcb platform when a
// display is there; without one, the offscreen platform, and the tests skip themselves. The process
// has places of its own (OwnPlaces.h).
#include "OwnPlaces.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    tvltest::usePlacesOfItsOwn();
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
