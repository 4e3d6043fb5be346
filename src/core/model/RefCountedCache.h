// A small cache of shared, reference-counted records with a fixed number of slots:
// the photometric tables of a study's light points (15) and the road-surface tables
// of its zones (4). The cache owns the records; users hold plain pointers and give
// their reference back by key, so a record lives exactly as long as someone uses it.
// `T` must be copyable and have `key()` returning its key text.
#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace norvak {

template <typename T, int N> class RefCountedCache
{
public:
    static constexpr int kSlots = N;

    RefCountedCache() = default;
    RefCountedCache(RefCountedCache&&) noexcept = default;
    RefCountedCache& operator=(RefCountedCache&&) noexcept = default;
    // Users hold pointers into the cache: a copy must be made on purpose (clone()).
    RefCountedCache(const RefCountedCache&) = delete;
    RefCountedCache& operator=(const RefCountedCache&) = delete;

    // The held record with this key, or null.
    T* find(std::string_view key) const
    {
        const int i = indexOf(key);
        return i < 0 ? nullptr : slots_[static_cast<size_t>(i)].item.get();
    }

    // Takes one more reference to a held record; null when none has this key.
    T* acquire(std::string_view key)
    {
        const int i = indexOf(key);
        if (i < 0) {
            return nullptr;
        }
        Slot& s = slots_[static_cast<size_t>(i)];
        ++s.references;
        return s.item.get();
    }

    // Stores a new record with one reference in a free slot; null when all are taken.
    T* insert(std::unique_ptr<T> item)
    {
        for (Slot& s : slots_) {
            if (!s.item) {
                s.item = std::move(item);
                s.references = 1;
                return s.item.get();
            }
        }
        return nullptr;
    }

    // Gives one reference back; the last one destroys the record and frees its slot.
    // A key that is not held does nothing.
    void release(std::string_view key)
    {
        const int i = indexOf(key);
        if (i < 0) {
            return;
        }
        Slot& s = slots_[static_cast<size_t>(i)];
        if (--s.references <= 0) {
            s = Slot();
        }
    }

    // Destroys every record, whoever still points at it.
    void clear()
    {
        for (Slot& s : slots_) {
            s = Slot();
        }
    }

    // Number of records held.
    int count() const
    {
        int n = 0;
        for (const Slot& s : slots_) {
            n += s.item ? 1 : 0;
        }
        return n;
    }
    bool full() const { return count() == N; }

    // References held on the record with this key (0 when none is held).
    int references(std::string_view key) const
    {
        const int i = indexOf(key);
        return i < 0 ? 0 : slots_[static_cast<size_t>(i)].references;
    }

    // The record in slot i (null when the slot is free), for listing the cache.
    const T* slot(int i) const { return slots_[static_cast<size_t>(i)].item.get(); }

    // An independent copy with the same records and counts in the same slots. Users of
    // the copy must look their records up again by key.
    RefCountedCache clone() const
    {
        RefCountedCache c;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].item) {
                c.slots_[i].item = std::make_unique<T>(*slots_[i].item);
                c.slots_[i].references = slots_[i].references;
            }
        }
        return c;
    }

private:
    struct Slot
    {
        std::unique_ptr<T> item;
        int references = 0;
    };

    int indexOf(std::string_view key) const
    {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].item && slots_[i].item->key() == key) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::array<Slot, N> slots_;
};

} // namespace norvak
