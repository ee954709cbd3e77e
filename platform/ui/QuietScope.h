#pragma once
// The guard a list control holds while code changes its entries or selection: the control counts
// the open guards and raises no user event (Click, Change) while the count is above 0. Guards nest.
namespace tvl::ui {

class QuietScope {
public:
    explicit QuietScope(int& depth) : depth_(depth) { ++depth_; }
    ~QuietScope() { --depth_; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    int& depth_;
};

}  // namespace tvl::ui
