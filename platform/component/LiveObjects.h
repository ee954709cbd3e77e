#pragma once
// Count of the library's live objects, which DllCanUnloadNow answers from.
// Every control and creatable object holds one LiveObjectToken for its lifetime.
namespace tvl::component {

class LiveObjectToken {
public:
    LiveObjectToken();
    ~LiveObjectToken();
    LiveObjectToken(const LiveObjectToken&);
    LiveObjectToken& operator=(const LiveObjectToken&) { return *this; }
};

// Objects alive in this library, on every thread.
int liveObjectCount();

}  // namespace tvl::component
