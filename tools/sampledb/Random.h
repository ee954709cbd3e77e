#pragma once
// A tiny fixed-seed generator (splitmix64). The standard library's engines are portable but
// its distributions are not, and std::rand differs between C libraries; the sample database
// must come out the same everywhere, so every draw is plain integer arithmetic.
#include <cstdint>
#include <string>
#include <vector>

namespace sampledb {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [lo, hi] (both inclusive). The modulo bias is irrelevant for sample data.
    long long between(long long lo, long long hi)
    {
        return lo + static_cast<long long>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }

    // True with the given chance in percent.
    bool chance(int percent) { return between(0, 99) < percent; }

    template <class T>
    const T& pick(const std::vector<T>& from)
    {
        return from[static_cast<size_t>(between(0, static_cast<long long>(from.size()) - 1))];
    }

private:
    std::uint64_t state_;
};

}  // namespace sampledb
