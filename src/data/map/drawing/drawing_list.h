// Link operations shared by the three drawing-object lists, whose records
// all begin with the same header (selected, attributes, next, prev).
#pragma once

namespace mwlist {

template <class T>
void unlink(T*& head, T* o) {
    if (o->prev)
        o->prev->next = o->next;
    else
        head = o->next;
    if (o->next) o->next->prev = o->prev;
    o->next = o->prev = nullptr;
}

// Puts `o` right after `after`, or at the head when `after` is null.
template <class T>
void insertAfter(T*& head, T* after, T* o) {
    if (!after) {
        o->prev = nullptr;
        o->next = head;
        if (head) head->prev = o;
        head = o;
        return;
    }
    o->prev = after;
    o->next = after->next;
    if (after->next) after->next->prev = o;
    after->next = o;
}

// Frees every object with `freeOne` and empties the list.
template <class T, class Free>
void freeAll(T*& head, Free freeOne) {
    for (T* o = head; o;) {
        T* following = o->next;
        freeOne(o);
        o = following;
    }
    head = nullptr;
}

}  // namespace mwlist
