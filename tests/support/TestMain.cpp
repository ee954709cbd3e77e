// Test main for tests without widgets, in places of the process's own (OwnPlaces.h).
#include "OwnPlaces.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    tvltest::usePlacesOfItsOwn();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
