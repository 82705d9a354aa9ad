// RuntimeArray: growable, bounds-checked arrays of numbers, integers or records with up to
// four dimensions, the first index varying fastest.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "errors.h"

// Ends the program with error 9 (index outside its array); the newer build first sends
// the bounds report to the debugger.
[[noreturn]] void array_bounds_failure(const char* name, const int32_t extents[4], int count,
                                       const int64_t indices[4]);
// Ends the program with error 7 (storage cannot be allocated).
[[noreturn]] void array_out_of_memory(const char* name, int64_t records);
// Ends the program with error 8 (append to an array with a second dimension).
[[noreturn]] void array_append_multidim(const char* name);

// Largest number of elements one array may hold; beyond it allocation counts as out of memory.
constexpr int64_t kArrayMaxRecords = int64_t(1) << 32;

// The arrays' storage allocator: records a vector adds when it is resized are made as their
// type's default constructor makes them, so numbers are left unset and the memory untouched
// until written. Each array zeroes the records a new shape takes in itself.
template <class T>
struct LeaveUnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = LeaveUnsetAllocator<U>;
    };
    LeaveUnsetAllocator() = default;
    template <class U>
    LeaveUnsetAllocator(const LeaveUnsetAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T>
class RuntimeArray {
public:
    explicit RuntimeArray(const char* name = "array") : name_(name) {}

    const char* name() const { return name_; }

    // Extent of dimension d (0 to 3); 0 for an absent dimension and any other d.
    int32_t bound(int d) const { return (d >= 0 && d < 4) ? ext_[d] : 0; }
    // Number of records of the current shape.
    int64_t count() const { return count_; }
    // Number of records the storage holds room for.
    int64_t capacity() const { return static_cast<int64_t>(store_.size()); }
    T* data() { return store_.data(); }
    const T* data() const { return store_.data(); }

    // Dimension with zero records, reusing storage that is already big enough.
    void dim(int32_t s0, int32_t s1 = 0, int32_t s2 = 0, int32_t s3 = 0) {
        int64_t n = shape_count(s0, s1, s2, s3);
        if (capacity() < n || s0 < 1) {
            decltype(store_)().swap(store_);
            if (n > 0) allocate(n);
        } else {
            std::fill(store_.begin(), store_.begin() + n, T());
        }
        set_shape(s0, s1, s2, s3, n);
    }

    // Re-dimension keeping every element whose indices lie within both shapes. A first
    // size below 1 empties the array and keeps its storage for later appends.
    void redim(int32_t s0, int32_t s1 = 0, int32_t s2 = 0, int32_t s3 = 0) {
        if (s0 < 1) {
            ext_[0] = ext_[1] = ext_[2] = ext_[3] = 0;
            count_ = 0;
            return;
        }
        if (reshapes_in_place(s0, s1, s2, s3)) {
            reshape(s0, s1, s2, s3);
            return;
        }
        RuntimeArray fresh(name_);
        fresh.dim(s0, s1, s2, s3);
        move_overlap(fresh);
        store_.swap(fresh.store_);
        std::copy(fresh.ext_, fresh.ext_ + 4, ext_);
        count_ = fresh.count_;
    }

    // Re-dimensions as redim does and hands `write` the records whose last index is the new
    // shape's last, one run since the first index varies fastest (write(first, count)), for
    // it to set every one of them. When they are added in place they are not zeroed first,
    // so that nothing is written twice; if `write` throws, they are zeroed before the
    // exception goes on.
    template <class Write>
    void redim_and_write_last(int32_t s0, int32_t s1, int32_t s2, int32_t s3, Write write) {
        const int64_t n = shape_count(s0, s1, s2, s3);
        // The run is the product of the extents before the last given one; a zero or
        // negative extent among them leaves no records to write.
        const int32_t f[4] = {s0, s1, s2, s3};
        int last = 3;
        while (last > 0 && f[last] < 1) --last;
        int64_t run = n <= kArrayMaxRecords && f[last] >= 1 ? 1 : 0;
        for (int d = 0; d < last; ++d) run *= std::max(f[d], 0);
        if (s0 >= 1 && run > 0 && count_ <= n - run && reshapes_in_place(s0, s1, s2, s3)) {
            reshape(s0, s1, s2, s3, n - run);
        } else {
            redim(s0, s1, s2, s3);
        }
        if (run == 0 || count_ != n) return;
        T* first = store_.data() + (n - run);
        try {
            write(first, run);
        } catch (...) {
            std::fill(first, first + run, T());
            throw;
        }
    }

    // Room for n elements to come, for an array that holds no storage yet (else nothing
    // happens): re-dimensioning up to n elements then fills the room without moving
    // anything. The room is only reserved: memory that is never filled is never touched.
    // Best effort: without the memory, later re-dimensions allocate as usual.
    void reserve(int64_t n) {
        if (count_ != 0 || !store_.empty() || n < 1 || n > kArrayMaxRecords) return;
        try {
            store_.reserve(static_cast<size_t>(n - (n % 64) + 64));
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
    }

    // Appends a copy of the record to a one-dimensional array.
    void push(const T& record) {
        if (ext_[1] != 0) array_append_multidim(name_);
        int32_t k = ext_[0];
        if (k + int64_t(1) < capacity()) {
            ext_[0] = k + 1;
            count_ = k + 1;
        } else {
            redim(k + 1);
        }
        store_[k] = record;
    }

    T& operator()(int64_t i) { return store_[offset(1, i, 0, 0, 0)]; }
    T& operator()(int64_t i, int64_t j) { return store_[offset(2, i, j, 0, 0)]; }
    T& operator()(int64_t i, int64_t j, int64_t k) { return store_[offset(3, i, j, k, 0)]; }
    T& operator()(int64_t i, int64_t j, int64_t k, int64_t l) { return store_[offset(4, i, j, k, l)]; }
    const T& operator()(int64_t i) const { return store_[offset(1, i, 0, 0, 0)]; }
    const T& operator()(int64_t i, int64_t j) const { return store_[offset(2, i, j, 0, 0)]; }
    const T& operator()(int64_t i, int64_t j, int64_t k) const { return store_[offset(3, i, j, k, 0)]; }
    T& operator[](int64_t i) { return (*this)(i); }
    const T& operator[](int64_t i) const { return (*this)(i); }

    // True when the indices name an element (after the negative first-index rule).
    bool contains(int64_t i, int64_t j = 0, int64_t k = 0, int64_t l = 0) const {
        int64_t idx[4] = {i, j, k, l};
        return resolve(idx) >= 0;
    }

private:
    static int64_t shape_count(int32_t s0, int32_t s1, int32_t s2, int32_t s3) {
        // Each factor is below 2^31, so the product of the first two fits; stop early
        // once it passes the limit so that no product overflows.
        int64_t n = std::max<int64_t>(s0, 0) * std::max<int64_t>(s1, 1);
        if (n > kArrayMaxRecords) return kArrayMaxRecords + 1;
        n *= std::max<int64_t>(s2, 1);
        if (n > kArrayMaxRecords) return kArrayMaxRecords + 1;
        n *= std::max<int64_t>(s3, 1);
        return std::min(n, kArrayMaxRecords + 1);
    }

    void allocate(int64_t n) {
        int64_t cap = n - (n % 64) + 64;
        if (n > kArrayMaxRecords) array_out_of_memory(name_, n);
        try {
            store_.assign(static_cast<size_t>(cap), T());
        } catch (const std::bad_alloc&) {
            array_out_of_memory(name_, n);
        } catch (const std::length_error&) {
            array_out_of_memory(name_, n);
        }
    }

    void set_shape(int32_t s0, int32_t s1, int32_t s2, int32_t s3, int64_t n) {
        ext_[0] = std::max(s0, 0);
        ext_[1] = std::max(s1, 0);
        ext_[2] = std::max(s2, 0);
        ext_[3] = std::max(s3, 0);
        count_ = n;
    }

    int dims() const {
        for (int d = 3; d >= 0; --d)
            if (ext_[d] > 0) return d + 1;
        return 0;
    }

    // Storage offset of the element, or -1 when an index lies outside the array. An index
    // into a dimension beyond the array's last must be 0.
    int64_t resolve(int64_t idx[4]) const {
        if (count_ == 0) return -1;
        if (idx[0] < 0) idx[0] += ext_[0];
        const int nd = dims();
        int64_t off = 0, stride = 1;
        for (int d = 0; d < 4; ++d) {
            if (d < nd) {
                // One unsigned test catches both a negative index and one past the extent.
                if (static_cast<uint64_t>(idx[d]) >= static_cast<uint64_t>(ext_[d])) return -1;
                off += idx[d] * stride;
                stride *= ext_[d];
            } else if (idx[d] != 0) {
                return -1;
            }
        }
        return off;
    }

    size_t offset(int count, int64_t i, int64_t j, int64_t k, int64_t l) const {
        int64_t idx[4] = {i, j, k, l};
        int64_t off = resolve(idx);
        if (off < 0) {
            int64_t asked[4] = {i, j, k, l};
            array_bounds_failure(name_, ext_, count, asked);
        }
        return static_cast<size_t>(off);
    }

    // True when the new shape keeps every element both shapes share at its storage offset:
    // all extents agree except the new shape's last (layers or records added or dropped at
    // the end).
    bool reshapes_in_place(int32_t s0, int32_t s1, int32_t s2, int32_t s3) const {
        if (count_ == 0) {
            // Only an empty array's reserved room is filled in place.
            int64_t n = shape_count(s0, s1, s2, s3);
            return store_.empty() && n <= kArrayMaxRecords &&
                   static_cast<int64_t>(store_.capacity()) >= n - (n % 64) + 64;
        }
        const int32_t f[4] = {s0, s1, s2, s3};
        int nd = 0;
        for (int d = 0; d < 4; ++d)
            if (f[d] > 0) nd = d + 1;
        int old_nd = dims();
        if (old_nd > nd) return false;
        for (int d = 0; d < nd; ++d) {
            int32_t old_extent = d < old_nd ? ext_[d] : 1;
            if (f[d] < 1) return false;
            if (d < nd - 1 && f[d] != old_extent) return false;
        }
        return true;
    }

    // Re-dimension in place: the records up to the smaller of the two counts stay where
    // they are, added ones become zero records, and dropped ones leave their storage to be
    // reused (as a re-dimension to more records or a new shape of the same size would). The
    // storage grows geometrically underneath, so a run of appends or added layers moves
    // each record a bounded number of times.
    // Records from `unset_from` on are left as they are, for the caller to set.
    void reshape(int32_t s0, int32_t s1, int32_t s2, int32_t s3, int64_t unset_from = INT64_MAX) {
        int64_t n = shape_count(s0, s1, s2, s3);
        if (n > kArrayMaxRecords) array_out_of_memory(name_, n);
        if (n > count_) {
            const int64_t room = n - (n % 64) + 64;
            try {
                if (room > capacity()) store_.resize(static_cast<size_t>(room));
            } catch (const std::bad_alloc&) {
                array_out_of_memory(name_, n);
            } catch (const std::length_error&) {
                array_out_of_memory(name_, n);
            }
            // Storage beyond the old count is unset or holds what an earlier shape left there.
            std::fill(store_.begin() + count_, store_.begin() + std::max(count_, std::min(n, unset_from)), T());
        }
        set_shape(s0, s1, s2, s3, n);
    }

    // Moves the elements both shapes share into `to`, one run along the first index at a
    // time; the old storage is released right after, so nothing needs a copy of its own.
    void move_overlap(RuntimeArray& to) {
        if (count_ == 0) return;
        int64_t e[4], f[4], m[4];
        for (int d = 0; d < 4; ++d) {
            e[d] = std::max<int32_t>(ext_[d], 1);
            f[d] = std::max<int32_t>(to.ext_[d], 1);
            m[d] = std::min(ext_[d] == 0 && d > 0 ? 1 : ext_[d], to.ext_[d] == 0 && d > 0 ? 1 : to.ext_[d]);
        }
        for (int64_t l = 0; l < m[3]; ++l)
            for (int64_t k = 0; k < m[2]; ++k)
                for (int64_t j = 0; j < m[1]; ++j) {
                    T* src = store_.data() + ((l * e[2] + k) * e[1] + j) * e[0];
                    T* dst = to.store_.data() + ((l * f[2] + k) * f[1] + j) * f[0];
                    std::move(src, src + m[0], dst);
                }
    }

    const char* name_;
    // Its size is the capacity; the records from count_ on may be unset.
    std::vector<T, LeaveUnsetAllocator<T>> store_;
    int32_t ext_[4] = {0, 0, 0, 0};
    int64_t count_ = 0;
};

// The named array operations the program uses, for numbers and integers.
using NumberArray = RuntimeArray<double>;
using IntegerArray = RuntimeArray<int32_t>;

inline void number_array_redim(NumberArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3) { a.redim(s0, s1, s2, s3); }
inline int32_t number_array_bound(const NumberArray& a, int d) { return a.bound(d); }
inline void integer_array_redim(IntegerArray& a, int32_t s0, int32_t s1, int32_t s2, int32_t s3) { a.redim(s0, s1, s2, s3); }
inline int32_t integer_array_bound(const IntegerArray& a, int d) { return a.bound(d); }
inline void integer_array_assign(IntegerArray& to, const IntegerArray& from) { to = from; }
