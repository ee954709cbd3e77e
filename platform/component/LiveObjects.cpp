/*
 * Keeps one process-wide atomic count of tokens: construction and copy construction add one,
 * destruction subtracts one, and assignment changes nothing.
 */
#include "platform/component/LiveObjects.h"

#include <atomic>

namespace tvl::component {

namespace {
std::atomic<int> gLiveObjects{0};
}

LiveObjectToken::LiveObjectToken() { ++gLiveObjects; }
LiveObjectToken::LiveObjectToken(const LiveObjectToken&) { ++gLiveObjects; }
LiveObjectToken::~LiveObjectToken() { --gLiveObjects; }

int liveObjectCount() { return gLiveObjects.load(); }

}  // namespace tvl::component
