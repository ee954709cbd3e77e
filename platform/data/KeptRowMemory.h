#pragma once
// Query results keep the memory of the rows they let go for the next results (StoreBlocks), which
// spares every later query its page faults. That is worth it only while queries are still to come:
// the designer holds a KeptRowMemory for as long as it lives, and once the last holder has gone the
// memory kept goes back to the system, and so does that of the results let go after it (a host
// that still shows the last results lets them go later).
#include "StoreBlocks.h"

namespace tvl {

class KeptRowMemory {
public:
    KeptRowMemory() { detail::StoreBlocks::hold(); }
    ~KeptRowMemory() { detail::StoreBlocks::release(); }
    KeptRowMemory(const KeptRowMemory&) = delete;
    KeptRowMemory& operator=(const KeptRowMemory&) = delete;
};

}  // namespace tvl
