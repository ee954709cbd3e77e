#include "core/HostReference.h"

#include <atomic>

namespace tvl {

namespace {
std::atomic<int> gHostReferences{0};
}

HostReferenceToken::HostReferenceToken() { ++gHostReferences; }
HostReferenceToken::~HostReferenceToken() { --gHostReferences; }

int hostReferenceCount() { return gHostReferences.load(); }

}  // namespace tvl
