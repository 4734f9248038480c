// A vertex's or node's chain of incident records read as two streams at
// once, for the walks over large TINs and meshes: they wait on the chain
// links, each of which names the next, so two independent streams halve
// the wait. One reads from the chain's head; the other from the link of
// the record being walked from onwards, where a record made next to it,
// often linked next to it, comes at once. The second runs ahead only a few
// links until the first has met the walked record's link, which proves it
// part of the chain; from then on the two together are the whole chain,
// each link taken once.
#pragma once

#include <cstdint>

// Fetch asks for the memory that testing a link will read (a hint; null
// asks for nothing); a template argument, so that it is inlined. A record
// not linked into chains (own null) is read from the head alone.
template <class Link, void (*Fetch)(const Link*)>
class GmChainStreams {
public:
    GmChainStreams(const Link* head, const Link* own) : head_(head), own_(own), after_(own ? own->next : nullptr) {
        Fetch(head_);
        Fetch(after_);
    }
    // Every link of the chain has been taken.
    bool through() const { return met_ ? !after_ : !head_; }
    // The next link of each stream, or null when it has none to give now.
    const Link* nextFromHead() {
        if (met_ || !head_) return nullptr;
        if (head_ == own_) {
            met_ = true;
            return nullptr;
        }
        const Link* link = head_;
        head_ = head_->next;
        if (head_ != own_) Fetch(head_);
        return link;
    }
    const Link* nextFromOwn() {
        if (!after_ || (!met_ && ahead_ >= kAhead)) return nullptr;
        ++ahead_;
        const Link* link = after_;
        after_ = after_->next;
        Fetch(after_);
        return link;
    }

private:
    static constexpr int kAhead = 4;
    const Link* head_;
    const Link* own_;
    const Link* after_;
    bool met_ = false;
    int ahead_ = 0;
};

// A walk along a long list of records made one after another (a TIN's
// vertices or triangles): they lie one step apart, a step the list shows
// between a record and the next, so the record `ahead` steps on is asked
// for while this one is read, and the walk does not wait on memory at every
// record. A wrong guess costs only the fetch, which never faults.
template <class Record>
inline void gmFetchAheadAlongList(const Record* record, std::uintptr_t ahead = 16) {
    if (!record->next) return;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(record->next);
    const std::uintptr_t step = at - reinterpret_cast<std::uintptr_t>(record);
    __builtin_prefetch(reinterpret_cast<const void*>(at + ahead * step));
}
