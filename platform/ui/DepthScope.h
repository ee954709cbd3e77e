#pragma once
// A guard that counts itself into a depth while it lives; guards nest, and the owner of the depth
// reads it as "some code holds this state now". A list control holds one (QuietScope) while code
// changes its entries or selection and raises no user event (Click, Change) while the count is
// above 0; other owners count their own states the same way.
namespace tvl::ui {

class DepthScope {
public:
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};

using QuietScope = DepthScope;

}  // namespace tvl::ui
