#pragma once
// The mouse pointer of the application (Screen.MousePointer).
//
// Setting vbHourglass shows the busy pointer; setting vbDefault takes it away, however many times
// the hourglass was set before: the pointer does not stack. HourglassGuard sets the hourglass and
// puts the default pointer back when it goes out of scope, on every exit path; a handler that must
// leave the hourglass up (a query still running) calls keep().
namespace tvl::ui {

inline constexpr int vbDefault = 0;
inline constexpr int vbHourglass = 11;

void setMousePointer(int pointer);  // vbDefault or vbHourglass; other values show the default
int mousePointer();

class HourglassGuard {
public:
    HourglassGuard() { setMousePointer(vbHourglass); }
    ~HourglassGuard()
    {
        if (!kept_) setMousePointer(vbDefault);
    }
    void keep() { kept_ = true; }
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;

private:
    bool kept_ = false;
};

}  // namespace tvl::ui
