#pragma once
// Data that copies share until one of them changes it (copy on write), where the copies may
// belong to different threads.
//
// A copy may change the data in place only when no other copy reads it any more, and it must see
// everything those copies did with it before they let go. So the number of owners is read with
// acquire order, and an owner lets go with release order: an owner that finds itself alone has
// seen the last reads of the others. (std::shared_ptr::use_count() is a relaxed read that
// promises neither, so it cannot decide a change in place.)
//
// Threads: one SharedData object is used by one thread at a time, as any value; different copies
// may be used, read and changed on different threads at once.
#include <atomic>
#include <utility>

namespace tvl {

template <class T>
class SharedData {
    struct Box {
        template <class... Args>
        explicit Box(Args&&... args) : value(std::forward<Args>(args)...)
        {}
        std::atomic<long> owners{1};
        T value;
    };

public:
    SharedData() = default;
    template <class... Args>
    static SharedData make(Args&&... args)
    {
        SharedData s;
        s.box_ = new Box(std::forward<Args>(args)...);
        return s;
    }
    SharedData(const SharedData& other) : box_(other.box_)
    {
        if (box_) box_->owners.fetch_add(1, std::memory_order_relaxed);
    }
    SharedData(SharedData&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
    SharedData& operator=(const SharedData& other)
    {
        if (this != &other) SharedData(other).swap(*this);
        return *this;
    }
    SharedData& operator=(SharedData&& other) noexcept
    {
        SharedData(std::move(other)).swap(*this);
        return *this;
    }
    ~SharedData() { reset(); }

    void reset()
    {
        if (box_ && box_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) delete box_;
        box_ = nullptr;
    }
    void swap(SharedData& other) noexcept { std::swap(box_, other.box_); }

    explicit operator bool() const { return box_ != nullptr; }
    T& operator*() const { return box_->value; }
    T* operator->() const { return &box_->value; }
    // Whether this is the only owner (false without data): the data may then be changed in place.
    bool alone() const { return box_ && box_->owners.load(std::memory_order_acquire) == 1; }

private:
    Box* box_ = nullptr;
};

}  // namespace tvl
