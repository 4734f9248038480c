// The items and the selection of a list box, without any window: what the
// list box messages and the user's clicks and keys do to them.
//
// Indices are 0-based; -1 means "none" (the list messages answer it as
// LB_ERR). Every index that comes from outside is checked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ctl {

class ListModel {
public:
    enum class Mode { Single, Multiple, Extended };

    struct Item {
        std::string text;
        std::intptr_t data = 0;
        bool selected = false;
    };

    explicit ListModel(Mode mode = Mode::Single, bool sorted = false) : mode_(mode), sorted_(sorted) {}

    Mode mode() const { return mode_; }
    bool sorted() const { return sorted_; }
    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    const Item& item(int i) const { return items_[static_cast<std::size_t>(i)]; }
    bool setData(int i, std::intptr_t data);

    // Adds at the end, or in order (without regard to case) when sorted;
    // returns the index.
    int add(std::string_view text);
    // index -1 appends; the sort order is not applied. -1 when index is out
    // of range.
    int insert(int index, std::string_view text);
    // Returns the remaining count, or -1 for a bad index.
    int remove(int index);
    void clear();

    // Searches from the item after `after` (-1: from the first), wrapping
    // round, for an item that begins with (or, exact, equals) the text
    // without regard to case. -1 when none.
    int find(int after, std::string_view text, bool exact) const;

    // Single selection: the selected item, or -1. In the other modes the
    // caret item.
    int curSel() const;
    // Single selection only: selects i (-1 clears). False for a bad index or
    // in the other modes.
    bool setCurSel(int i);
    // Multiple selection modes: selects or clears i (-1: every item).
    bool setSel(bool on, int i);
    bool isSelected(int i) const { return valid(i) && item(i).selected; }
    int selCount() const;
    std::vector<int> selItems() const;
    // Extended mode: selects the items from first to last (either order),
    // clearing every other item unless keepOthers.
    void selectRange(int first, int last, bool keepOthers);

    int caret() const { return caret_; }
    bool setCaret(int i);
    int anchor() const { return anchor_; }
    void setAnchor(int i) { anchor_ = valid(i) ? i : -1; }
    int top() const { return top_; }
    void setTop(int i);

    // The top index that shows item i in a view of `visible` rows.
    int topToShow(int i, int visible) const;

    static int compareNoCase(std::string_view a, std::string_view b);

private:
    void clearSelection();

    Mode mode_;
    bool sorted_;
    std::vector<Item> items_;
    int caret_ = -1;
    int anchor_ = -1;
    int top_ = 0;
};

}  // namespace platform::ctl
