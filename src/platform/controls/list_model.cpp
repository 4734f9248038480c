/*
 * Keeps the items of a list together with the caret, anchor and top row, which are plain indices
 * and have to be corrected as items come and go. A sorted add finds its place and then goes
 * through insert, so that the correction for new items is made in one spot. The selection is a
 * flag in each item; in Single mode setCurSel clears every flag before it sets one. Scrolling,
 * painting and notifying are left to the caller.
 */
#include "platform/controls/list_model.h"

#include <algorithm>
#include <cctype>

namespace platform::ctl {

namespace {

// tolower is undefined for negative values other than EOF, and a plain char above 127 can be
// negative.
int lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (prefix.size() > s.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(s[i]) != lower(prefix[i])) return false;
    return true;
}

}  // namespace

// When one text is the beginning of the other, the shorter comes first: "Arial" before "Arial
// Black".
int ListModel::compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d = lower(a[i]) - lower(b[i]);
        if (d != 0) return d < 0 ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool ListModel::setData(int i, std::intptr_t data) {
    if (!valid(i)) return false;
    items_[static_cast<std::size_t>(i)].data = data;
    return true;
}

int ListModel::add(std::string_view text) {
    int at = count();
    if (sorted_) {
        // After any equal items, so items added in order keep that order.
        auto it = std::upper_bound(items_.begin(), items_.end(), text, [](std::string_view t, const Item& item) {
            return compareNoCase(t, item.text) < 0;
        });
        at = static_cast<int>(it - items_.begin());
    }
    return insert(at, text);
}

int ListModel::insert(int index, std::string_view text) {
    if (index == -1) index = count();
    if (index < 0 || index > count()) return -1;
    items_.insert(items_.begin() + index, Item{std::string(text), 0, false});
    // The item at index moves down by one and the caret goes with it. A caret of -1 stays, because
    // index is at least 0 here.
    if (caret_ >= index) ++caret_;
    if (anchor_ >= index) ++anchor_;
    return index;
}

int ListModel::remove(int index) {
    if (!valid(index)) return -1;
    items_.erase(items_.begin() + index);
    auto shift = [&](int& v) {
        // The item is already erased, so count() is the new count. Outside Single mode, removing
        // index 4 of five items moves the caret to 3, and removing the only item gives -1.
        if (v == index) v = mode_ == Mode::Single ? -1 : std::min(index, count() - 1);
        else if (v > index) --v;
    };
    shift(caret_);
    shift(anchor_);
    if (top_ > 0 && top_ >= count()) top_ = std::max(0, count() - 1);
    return count();
}

void ListModel::clear() {
    items_.clear();
    caret_ = anchor_ = -1;
    top_ = 0;
}

int ListModel::find(int after, std::string_view text, bool exact) const {
    const int n = count();
    if (n == 0) return -1;
    // With after at n - 1 this is n, which the % below turns into 0. The item at `after` itself is
    // tried last, so it is found again when nothing else matches.
    int start = (after < -1 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const std::string& t = item(i).text;
        if (exact ? compareNoCase(t, text) == 0 : startsWithNoCase(t, text)) return i;
    }
    return -1;
}

int ListModel::curSel() const {
    if (mode_ != Mode::Single) return caret_;
    for (int i = 0; i < count(); ++i)
        if (item(i).selected) return i;
    return -1;
}

void ListModel::clearSelection() {
    for (auto& it : items_) it.selected = false;
}

bool ListModel::setCurSel(int i) {
    if (mode_ != Mode::Single) return false;
    if (i != -1 && !valid(i)) return false;
    clearSelection();
    // An index of -1 clears the selection but leaves the caret and anchor where they were.
    if (i >= 0) {
        items_[static_cast<std::size_t>(i)].selected = true;
        caret_ = anchor_ = i;
    }
    return true;
}

bool ListModel::setSel(bool on, int i) {
    if (mode_ == Mode::Single) return false;
    if (i == -1) {
        for (auto& it : items_) it.selected = on;
        return true;
    }
    if (!valid(i)) return false;
    items_[static_cast<std::size_t>(i)].selected = on;
    return true;
}

int ListModel::selCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& it) { return it.selected; }));
}

std::vector<int> ListModel::selItems() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (item(i).selected) out.push_back(i);
    return out;
}

void ListModel::selectRange(int first, int last, bool keepOthers) {
    if (!keepOthers) clearSelection();
    if (first > last) std::swap(first, last);
    // On an empty list last becomes -1, and the loop does not run.
    first = std::max(first, 0);
    last = std::min(last, count() - 1);
    for (int i = first; i <= last; ++i) items_[static_cast<std::size_t>(i)].selected = true;
}

bool ListModel::setCaret(int i) {
    if (!valid(i)) return false;
    caret_ = i;
    return true;
}

void ListModel::setTop(int i) {
    if (count() == 0) {
        top_ = 0;
        return;
    }
    top_ = std::clamp(i, 0, count() - 1);
}

// Moves the view as little as possible: with top 0 and 5 visible rows, item 7 gives 7 - 5 + 1 = 3.
int ListModel::topToShow(int i, int visible) const {
    if (visible < 1) visible = 1;
    if (!valid(i)) return top_;
    if (i < top_) return i;
    if (i >= top_ + visible) return i - visible + 1;
    return top_;
}

}  // namespace platform::ctl
