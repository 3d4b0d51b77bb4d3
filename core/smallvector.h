/*
 * Holds up to N elements in inline_ and moves them to a heap array once more are needed. data_
 * points at whichever storage is in use, and capacity_ is its size. Capacity only grows: resize
 * and erase never go back to inline storage. A copy copies the elements. A move takes the source's
 * heap array or copies its inline elements, and leaves the source empty on its inline storage.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>

// A vector of plain values that keeps its first N in place and goes to the heap only beyond them:
// for numbers that are almost always a few words long and are made by the thousand.
template <class T, size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    SmallVector() = default;
    SmallVector(size_t n, T value) { resize(n, value); }
    SmallVector(const SmallVector& o) { assign(o); }
    SmallVector(SmallVector&& o) noexcept { take(o); }
    SmallVector& operator=(const SmallVector& o)
    {
        if (this != &o) assign(o);
        return *this;
    }
    SmallVector& operator=(SmallVector&& o) noexcept
    {
        if (this != &o) {
            // Goes back to inline storage first, because take fills inline_ only when the source
            // has no heap array.
            heap_.reset();
            data_ = inline_;
            capacity_ = N;
            take(o);
        }
        return *this;
    }

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    void push_back(T value)
    {
        reserve(size_ + 1);
        data_[size_++] = value;
    }
    // Needs a non-empty vector, as back does.
    void pop_back() { --size_; }
    void resize(size_t n, T value = T())
    {
        reserve(n);
        if (n > size_) std::fill(data_ + size_, data_ + n, value);
        size_ = n;
    }
    void erase(T* first, T* last)
    {
        // The tail moves down over the erased range; capacity stays as it was.
        std::copy(last, end(), first);
        size_ -= size_t(last - first);
    }
    void insert(T* position, size_t count, T value)
    {
        const size_t at = size_t(position - data_);  // before the storage may move
        reserve(size_ + count);
        // Copies backward because the ranges overlap when elements shift right.
        std::copy_backward(data_ + at, data_ + size_, data_ + size_ + count);
        std::fill(data_ + at, data_ + at + count, value);
        size_ += count;
    }
    bool operator==(const SmallVector& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

private:
    void reserve(size_t n)
    {
        if (n <= capacity_) return;
        // At least doubles: with N of 4, the fifth push_back gives capacity max(5, 8) = 8.
        const size_t capacity = std::max(n, capacity_ * 2);
        auto heap = std::make_unique<T[]>(capacity);
        std::copy(data_, data_ + size_, heap.get());
        heap_ = std::move(heap);
        data_ = heap_.get();
        capacity_ = capacity;
    }
    void assign(const SmallVector& o)
    {
        // Size is set to zero first, so reserve copies none of the old elements into a new array.
        size_ = 0;
        reserve(o.size_);
        std::copy(o.begin(), o.end(), data_);
        size_ = o.size_;
    }
    void take(SmallVector& o)
    {
        if (o.heap_) {
            heap_ = std::move(o.heap_);
            data_ = heap_.get();
            capacity_ = o.capacity_;
        } else {
            std::copy(o.data_, o.data_ + o.size_, inline_);
        }
        size_ = o.size_;
        o.data_ = o.inline_;
        o.capacity_ = N;
        o.size_ = 0;
    }

    T inline_[N];
    std::unique_ptr<T[]> heap_;
    T* data_ = inline_;
    size_t size_ = 0;
    size_t capacity_ = N;
};
