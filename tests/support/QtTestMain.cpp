// Test main for widget tests: one QApplication on the offscreen platform for the whole run, in
// places of the process's own (OwnPlaces.h).
#include "OwnPlaces.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    tvltest::usePlacesOfItsOwn();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
