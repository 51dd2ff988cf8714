#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

// Enabled lists
// Needs:   a system visits the items enabled now (scripts, animators, navigation agents) once per pass,
//          in enable order, and a callback of the pass may enable or disable any item, or destroy it.
//          A pass sees the list as it was when the pass began: an item enabled during the pass joins
//          from the next pass; one disabled or destroyed before the pass reaches it is skipped, unless it
//          was enabled again in the meantime, when it is visited where it stood.
// Assumes: every item keeps its place in the list in an int32_t member (-1 while it is in none) that only
//          the list writes, and leaves the list when it is disabled and before it is destroyed (the
//          destructors of Script, Animator and NavMeshAgent see to it).
// How:     an entry is the item's pointer with its handle; leaving empties the entry (a hole) and
//          compaction closes the holes later, keeping the order. So outside a pass the entries are the
//          dense record of who is alive and in: a full entry is a live item, and a pass reads the item
//          without asking the object registry. A pass walks the entries in place up to the size the list
//          had when it began, so nothing is copied; the entries of items that leave during a pass stay
//          (they are the pass's view of the list) and are emptied when it ends. Once one has left, the
//          rest of the pass checks each entry's handle against the registry's generation first, so an
//          item destroyed during the pass is never touched and a reused slot never passes for it.

namespace engine {

// The enabled items of one kind, in enable order, with add, remove (leaving a hole), compaction and the
// pass that visits them. The owning system decides when to compact (outside its passes).
template <class T>
class EnabledList {
public:
    // `place` is the member of T where the list keeps the item's index.
    explicit EnabledList(int32_t T::*place) : place_(place) {}
    EnabledList(const EnabledList&) = delete;
    EnabledList& operator=(const EnabledList&) = delete;

    // Appends the item (it takes part from the next pass); false when it is in the list already.
    bool Add(T& item) {
        if (item.*place_ >= 0) return false;
        item.*place_ = static_cast<int32_t>(entries_.size());
        entries_.push_back(Entry{&item, item.GetHandle()});
        return true;
    }

    // Takes the item out, leaving a hole until the next compaction; an item that is not in is ignored.
    void Remove(T& item) {
        const int32_t index = item.*place_;
        item.*place_ = -1;
        if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
        Entry& entry = entries_[static_cast<size_t>(index)];
        if (entry.handle != item.GetHandle()) return;
        ++holes_;
        if (passes_ > 0) {
            leftDuringPass_.push_back(static_cast<size_t>(index));  // the running pass still sees it
        } else {
            entry = Entry{};
        }
    }

    // Items in the list now.
    size_t Count() const { return entries_.size() - holes_; }

    // Calls `fn(T&)` for every item of the list as it was when the pass began, in enable order, skipping
    // those that left since and did not come back, and those destroyed. `fn` decides what else
    // disqualifies an item (not started yet, say).
    template <class Fn>
    void ForEach(Fn&& fn) {
        if (passes_ > 0) {
            // A pass started by a callback of another pass: it sees the list with the removals of the
            // running pass applied, so it copies (this is rare, and never on the frame's own path).
            std::vector<Entry> view = entries_;
            for (size_t index : leftDuringPass_)
                view[index] = Entry{};
            const PassScope scope(*this);
            for (const Entry& entry : view) {
                if (entry.Live() && entry.item->*place_ >= 0) fn(*entry.item);
            }
            return;
        }
        {
            const PassScope scope(*this);
            const size_t end = entries_.size();
            for (size_t i = 0; i < end; ++i) {
                // The items lie scattered in memory: asking for one a few entries ahead lets its memory
                // arrive while the ones before it run.
                if (i + kPrefetchAhead < end) Prefetch(entries_[i + kPrefetchAhead].item);
                // By value: a callback may append and so move the entries.
                const Entry entry = entries_[i];
                if (entry.item == nullptr) continue;
                // Until an item leaves during this pass, every entry is of an item in the list, and so
                // alive; from then on an entry may be one that stayed for a destroyed item.
                if (!leftDuringPass_.empty() && !entry.Live()) continue;
                if (entry.item->*place_ >= 0) fn(*entry.item);
            }
        }
        for (size_t index : leftDuringPass_)
            entries_[index] = Entry{};
        leftDuringPass_.clear();
    }

    // Closes the holes, keeping the order; does nothing during a pass. Items before the first hole keep
    // their places and are not touched.
    void Compact() {
        if (holes_ == 0 || passes_ > 0) return;
        size_t out = 0;
        while (out < entries_.size() && entries_[out].item != nullptr) {
            ++out;
        }
        for (size_t i = out; i < entries_.size(); ++i) {
            const Entry entry = entries_[i];
            if (entry.item == nullptr) continue;
            entry.item->*place_ = static_cast<int32_t>(out);
            entries_[out++] = entry;
        }
        entries_.resize(out);
        holes_ = 0;
    }

private:
    // Marks a pass as running for as long as it lives, also when a callback throws.
    struct PassScope {
        explicit PassScope(EnabledList& list) : list_(list) { ++list_.passes_; }
        ~PassScope() { --list_.passes_; }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;
        EnabledList& list_;
    };

    // The item and its handle, for telling whether an entry that stayed during a pass is still alive.
    struct Entry {
        T* item = nullptr;
        Handle handle;
        bool Live() const { return Object::Resolve(handle) != nullptr; }
    };

    static void Prefetch(const T* item) {
#if defined(__GNUC__)
        __builtin_prefetch(item);
#else
        (void)item;
#endif
    }
    static constexpr size_t kPrefetchAhead = 16;

    std::vector<Entry> entries_;          // in enable order; an empty entry is a hole
    std::vector<size_t> leftDuringPass_;  // entries of items that left during the running pass
    size_t holes_ = 0;
    int32_t passes_ = 0;  // passes running now (a callback of one may start another)
    int32_t T::*place_;
};

}  // namespace engine
