// The window-free parts of the controls: edit text, list items and
// selection, scroll bar arithmetic, file filters and folder reading, print
// queue parsing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/controls/edit_text.h"
#include "platform/controls/file_filter.h"
#include "platform/controls/list_model.h"
#include "platform/controls/printers.h"
#include "platform/controls/scroll_math.h"
#include "platform/controls/text_clipboard.h"

using namespace platform::ctl;

namespace {

// ---- Edit text ---------------------------------------------------------------

TEST(EditText, SelectionMessageFollowsItsRules) {
    // start and end are what setSel receives; the rest is what must come out for "hello", whose
    // length is 5. Ends outside the text are clamped: 2 to 99 becomes 2 to 5, and 7 to 8 becomes
    // an empty selection at 5.
    struct Case {
        int start, end;
        int wantStart, wantEnd, wantCaret;
    } cases[] = {
        {0, -1, 0, 5, 5},    // everything
        {1, 3, 1, 3, 3},
        {3, 1, 1, 3, 1},     // reversed: the caret stays at the end given
        {2, 99, 2, 5, 5},    // past the end
        {-5, 2, 0, 2, 2},    // below the start
        {7, 8, 5, 5, 5},
    };
    for (const auto& c : cases) {
        // A new object for each case keeps the caret and selection of the case before from
        // affecting the result.
        EditText e;
        e.setText("hello");
        e.setSel(c.start, c.end);
        EXPECT_EQ(e.selStart(), c.wantStart) << c.start << "," << c.end;
        EXPECT_EQ(e.selEnd(), c.wantEnd) << c.start << "," << c.end;
        EXPECT_EQ(e.caret(), c.wantCaret) << c.start << "," << c.end;
    }
    EditText e;
    e.setText("hello");
    e.setSel(1, 4);
    // A start of -1 is a command and not a position: the end given, 0, is ignored and the caret
    // stays at 4, where the selection 1 to 4 left it.
    e.setSel(-1, 0);  // drops the selection, the caret stays
    EXPECT_FALSE(e.hasSelection());
    EXPECT_EQ(e.caret(), 4);
}

TEST(EditText, TypingRespectsTheLimitButSettingTextDoesNot) {
    EditText e;
    e.setLimit(5);
    e.setText("abcdefgh");  // the limit only stops the user
    EXPECT_EQ(e.text(), "abcdefgh");
    e.setText("abc");
    // With the caret at the end and nothing selected, three of the five places are taken. Two
    // characters of "XYZ" fit, so the call still succeeds, but reports through cut that it dropped
    // the Z.
    e.moveCaret(3, false);
    bool cut = false;
    EXPECT_TRUE(e.replaceSel("XYZ", true, &cut));
    EXPECT_TRUE(cut);
    EXPECT_EQ(e.text(), "abcXY");
    // With no room at all nothing is inserted: the result is false and the text stays as it was,
    // which the check of "12cXY" below relies on.
    EXPECT_FALSE(e.replaceSel("Q", true, &cut));  // full
    EXPECT_TRUE(cut);
    // Replacing a selection frees its room first.
    e.setSel(0, 2);
    // Taking out "ab" leaves three characters, so "12" just fits the limit of five. cut was true
    // before this call, so the check also shows that the call resets it.
    EXPECT_TRUE(e.replaceSel("12", true, &cut));
    EXPECT_FALSE(cut);
    EXPECT_EQ(e.text(), "12cXY");
    // Limit 0 is the largest limit.
    e.setLimit(0);
    EXPECT_EQ(e.limit(), EditText::kMaxLimit);
}

TEST(EditText, KeysMoveAndDeleteWholeCharacters) {
    EditText e;
    // Positions are byte offsets: a is at 0, the accented letter takes 1 and 2, z is at 3 and the
    // text ends at 4.
    e.setText("a\xC3\xA9z");  // a, e-acute (two bytes), z
    e.moveCaret(1, false);
    EXPECT_EQ(e.nextChar(1), 3);
    EXPECT_EQ(e.prevChar(3), 1);
    e.moveCaret(2, false);  // inside the character: lands before it
    EXPECT_EQ(e.caret(), 1);
    e.moveCaret(3, false);
    // Both bytes of the accented letter must go, or a broken half would stay in the text. The
    // caret ends up at 1, so the deletion forward that follows takes the z.
    EXPECT_TRUE(e.deleteBack());
    EXPECT_EQ(e.text(), "az");
    EXPECT_TRUE(e.deleteForward());
    EXPECT_EQ(e.text(), "a");
    EXPECT_FALSE(e.deleteForward());
    e.moveCaret(0, false);
    EXPECT_FALSE(e.deleteBack());

    // A stray high byte of a Western code page is a character of its own.
    e.setText("x\xE9y");
    // In UTF-8 the byte E9 would open a sequence of three bytes, but the y after it can't continue
    // one, so the step is a single byte.
    EXPECT_EQ(e.nextChar(1), 2);

    // The limit never cuts inside a character.
    e.setText("");
    e.setLimit(2);
    bool cut = false;
    // The text needs three bytes and the limit is two. Cutting at two would keep half of the
    // accented letter, so the whole letter is dropped and one byte of room stays unused.
    e.replaceSel("a\xC3\xA9", true, &cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(e.text(), "a");
}

TEST(EditText, WordsAndShiftSelection) {
    EditText e;
    e.setText("one two  three");
    // Word moves stop at the starts of words, here 0, 4 and 9, and a run of blanks counts as one
    // gap: from 4 the move right passes both blanks at 7 and 8.
    EXPECT_EQ(e.wordRight(0), 4);
    EXPECT_EQ(e.wordRight(4), 9);
    EXPECT_EQ(e.wordLeft(14), 9);
    EXPECT_EQ(e.wordLeft(9), 4);
    e.moveCaret(4, false);
    e.moveCaret(7, true);
    EXPECT_EQ(e.selectedText(), "two");
    // The anchor stays at 4, where the move without selection put it. Moving the caret from 7 to 0
    // therefore flips the selection to 0 to 4 and doesn't extend it to 7.
    e.moveCaret(0, true);  // across the anchor
    EXPECT_EQ(e.selectedText(), "one ");
    EXPECT_EQ(firstLine("first\r\nsecond"), "first");
    EXPECT_EQ(firstLine("only"), "only");
}

// ---- List model --------------------------------------------------------------

TEST(ListModel, SortedInsertAndSearch) {
    // The order ignores case, and equal texts keep the order in which they were added: "Apple"
    // came before "apple", so it stays ahead of it.
    ListModel m(ListModel::Mode::Single, true);
    for (const char* s : {"pear", "Apple", "banana", "apple", "Cherry"}) m.add(s);
    ASSERT_EQ(m.count(), 5);
    const char* order[] = {"Apple", "apple", "banana", "Cherry", "pear"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.item(i).text, order[i]);

    // The search begins at the item behind after and wraps round at the end. With after at 1,
    // "app" is tried on 2, 3 and 4 and then found at 0. Without exact a matching beginning is
    // enough, so an empty text finds item 0; with exact the whole text must match, though case
    // still doesn't count.
    struct Case {
        int after;
        const char* text;
        bool exact;
        int want;
    } cases[] = {
        {-1, "APP", false, 0}, {0, "app", false, 1}, {1, "app", false, 0},  // wraps round
        {-1, "ch", false, 3},  {-1, "cherr", true, -1}, {-1, "CHERRY", true, 3},
        {-1, "", false, 0},    {99, "pear", true, 4},   {-1, "zzz", false, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(m.find(c.after, c.text, c.exact), c.want) << c.text;
    ListModel empty;
    EXPECT_EQ(empty.find(-1, "a", false), -1);
}

TEST(ListModel, SingleSelectionSurvivesInsertAndDelete) {
    // A model made without arguments has single selection and isn't sorted, so insert puts an item
    // just where it is told.
    ListModel m;
    for (const char* s : {"a", "b", "c", "d"}) m.add(s);
    EXPECT_EQ(m.curSel(), -1);
    EXPECT_TRUE(m.setCurSel(2));
    EXPECT_EQ(m.curSel(), 2);
    // The selection belongs to the item and not to its index: an insert in front moves it from 2
    // to 3, and the removal moves it back. remove returns the number of items left, here 4.
    m.insert(0, "first");
    EXPECT_EQ(m.curSel(), 3);
    EXPECT_EQ(m.remove(0), 4);
    EXPECT_EQ(m.curSel(), 2);
    m.remove(2);  // the selected item goes: nothing is selected
    EXPECT_EQ(m.curSel(), -1);
    EXPECT_FALSE(m.setCurSel(9));
    EXPECT_EQ(m.remove(9), -1);
    // Three items are left by now, so 7 is beyond any place to insert and the list stays
    // unchanged.
    EXPECT_EQ(m.insert(7, "x"), -1);
    // Unlike an index out of range, -1 is a valid request that clears the selection, so it reports
    // success.
    EXPECT_TRUE(m.setCurSel(-1));
    EXPECT_FALSE(m.setSel(true, 0));  // only for multiple selection
}

TEST(ListModel, MultipleAndExtendedSelection) {
    ListModel m(ListModel::Mode::Extended);
    for (int i = 0; i < 6; ++i) m.add(std::string(1, static_cast<char>('a' + i)));
    // The two ends may come in either order. The last argument tells whether the range is added to
    // the selection or replaces it: adding item 0 to items 1 to 4 gives five, and the range 5 to 5
    // without it leaves one.
    m.selectRange(4, 1, false);
    EXPECT_EQ(m.selItems(), (std::vector<int>{1, 2, 3, 4}));
    m.selectRange(0, 0, true);
    EXPECT_EQ(m.selCount(), 5);
    m.selectRange(5, 5, false);
    EXPECT_EQ(m.selItems(), (std::vector<int>{5}));
    // Index -1 stands for all items; 6 is one past the last and is refused.
    EXPECT_TRUE(m.setSel(true, -1));
    EXPECT_EQ(m.selCount(), 6);
    EXPECT_FALSE(m.setSel(true, 6));
    EXPECT_FALSE(m.setCurSel(1));
}

TEST(ListModel, TopIndexKeepsTheItemInView) {
    ListModel m;
    for (int i = 0; i < 20; ++i) m.add(std::to_string(i));
    EXPECT_EQ(m.topToShow(3, 5), 0);
    // The list moves no further than needed: item 12 becomes the last of five rows, so the top is
    // 12 - 5 + 1 = 8.
    EXPECT_EQ(m.topToShow(12, 5), 8);
    m.setTop(10);
    EXPECT_EQ(m.topToShow(4, 5), 4);
    // From top 10 the rows are 10 to 14, so item 12 is in view already and nothing moves. This
    // also shows that topToShow just returns a value, since the call before it answered 4 without
    // changing the top.
    EXPECT_EQ(m.topToShow(12, 5), 10);
    m.setTop(99);
    // The top is clamped to the last item, not to the last full page, and to 0 in an empty list.
    EXPECT_EQ(m.top(), 19);
    m.clear();
    m.setTop(3);
    EXPECT_EQ(m.top(), 0);
}

// ---- Scroll arithmetic -------------------------------------------------------

TEST(ScrollMath, PositionStaysInTheRangeThePageAllows) {
    // With a page, the highest position is max - page + 1, so that the last page ends at max: 100
    // - 10 + 1 = 91. The page itself is cut to the size of the range, 101 for 0 to 100, which
    // leaves 0 as the sole position. When max is below min, the position falls back to min.
    struct Case {
        int min, max, page, pos;
        int wantPos, wantPage;
    } cases[] = {
        {0, 100, 0, 50, 50, 0},     {0, 100, 0, 150, 100, 0},  {0, 100, 10, 100, 91, 10},
        {0, 100, 500, 40, 0, 101},  {10, 5, 0, 0, 10, 0},       {0, 10001, 0, 10001, 10001, 0},
        {-50, 50, 0, -99, -50, 0},
    };
    for (const auto& c : cases) {
        ScrollValues v;
        v.min = c.min;
        v.max = c.max;
        v.page = c.page;
        v.pos = c.pos;
        scrollNormalize(v);
        EXPECT_EQ(v.pos, c.wantPos) << c.min << ".." << c.max << " page " << c.page;
        EXPECT_EQ(v.page, c.wantPage);
    }
}

TEST(ScrollMath, ThumbFollowsThePositionAndBack) {
    ScrollValues v;
    v.max = 100;
    // Two arrows of 16 leave a track of 168 pixels. Without a page the thumb is as long as an
    // arrow, so it has 152 pixels to travel for 100 steps.
    const ScrollGeometry g0 = scrollGeometry(v, 200, 16);
    ASSERT_TRUE(g0.hasThumb);
    EXPECT_EQ(g0.arrow, 16);
    EXPECT_EQ(g0.thumbStart, 16);
    EXPECT_EQ(g0.thumbLength, 16);
    v.pos = 100;
    const ScrollGeometry g1 = scrollGeometry(v, 200, 16);
    EXPECT_EQ(g1.thumbStart + g1.thumbLength, g1.trackEnd);
    for (int pos : {0, 13, 50, 99, 100}) {
        v.pos = pos;
        const ScrollGeometry g = scrollGeometry(v, 200, 16);
        // There are more pixels of travel than steps, so turning a position into a thumb place and
        // back can give the same position despite rounding.
        EXPECT_EQ(scrollPosFromThumb(v, g, g.thumbStart), pos);
    }
    // A page makes the thumb proportional.
    v.page = 50;
    v.pos = 0;
    const ScrollGeometry gp = scrollGeometry(v, 216, 16);
    // The track is 216 - 32 = 184 pixels and the range 0 to 100 holds 101 positions, so a page of
    // 50 gives 91 pixels after integer division.
    EXPECT_EQ(gp.thumbLength, 184 * 50 / 101);
    // Nothing to scroll, or no room: no thumb, no page areas.
    v.max = 0;
    EXPECT_FALSE(scrollGeometry(v, 200, 16).hasThumb);
    v.max = 100;
    const ScrollGeometry tiny = scrollGeometry(v, 20, 16);
    // Two arrows of 16 don't fit into 20 pixels, so they share the length at 10 each and no track
    // is left for a thumb.
    EXPECT_EQ(tiny.arrow, 10);
    EXPECT_FALSE(tiny.hasThumb);
}

TEST(ScrollMath, HitTestAlongTheBar) {
    ScrollValues v;
    v.max = 100;
    v.pos = 50;
    const ScrollGeometry g = scrollGeometry(v, 200, 16);
    // The arrows cover 0 to 15 and 184 to 199. So 20 and 180 lie on the track at either side of
    // the thumb, and 200 is the first place past the bar.
    EXPECT_EQ(scrollHitTest(g, 200, 3), ScrollPart::ArrowBack);
    EXPECT_EQ(scrollHitTest(g, 200, 20), ScrollPart::PageBack);
    EXPECT_EQ(scrollHitTest(g, 200, g.thumbStart + 2), ScrollPart::Thumb);
    EXPECT_EQ(scrollHitTest(g, 200, 180), ScrollPart::PageForward);
    EXPECT_EQ(scrollHitTest(g, 200, 190), ScrollPart::ArrowForward);
    EXPECT_EQ(scrollHitTest(g, 200, 200), ScrollPart::None);
    EXPECT_EQ(scrollHitTest(g, 200, -1), ScrollPart::None);
}

// ---- File filters and folders ------------------------------------------------

TEST(FileFilter, FilterListPairsAndPatterns) {
    // Descriptions and patterns alternate, each closed by a null. The last written null and the
    // one the compiler adds to the literal together form the empty string that ends the list.
    const char list[] = "TIN Files (*.tin)\0*.tin\0Data (*.dat;*.txt)\0*.dat; *.TXT\0All Files (*.*)\0*.*\0";
    const auto filters = parseFilterList(list);
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].description, "TIN Files (*.tin)");
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.dat", "*.TXT"}));
    EXPECT_TRUE(parseFilterList(nullptr).empty());
    EXPECT_TRUE(parseFilterList("").empty());
    // A description without its patterns ends the list.
    const char cut[] = "Only a description\0";
    // The literal holds the description and then an empty string where its patterns should be, so
    // no half pair is returned.
    EXPECT_TRUE(parseFilterList(cut).empty());
    EXPECT_TRUE(splitPatterns(" ; ;").empty());
}

TEST(FileFilter, PatternsMatchWithoutRegardToCase) {
    // "*.*" matches names without a dot too, as README shows, while "?" stands for exactly one
    // character. The long row of a's fails only at its last letter: a matcher that retried all
    // stars in all combinations would take extremely long on it.
    struct Case {
        const char* name;
        const char* pattern;
        bool want;
    } cases[] = {
        {"wells.TIN", "*.tin", true}, {"wells.tin.bak", "*.tin", false}, {"README", "*.*", true},
        {"a.b", "?.b", true},         {"ab.b", "?.b", false},             {"x", "*", true},
        {"grid2d.dat", "grid*.d?t", true}, {"grid.dat", "*grid*dat*", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
    };
    for (const auto& c : cases) EXPECT_EQ(matchPattern(c.name, c.pattern), c.want) << c.name << " " << c.pattern;
    EXPECT_TRUE(matchAnyPattern("m.MFS", {"*.tin", "*.mfs"}));
    // An empty pattern list matches nothing; it doesn't mean that there is no filter.
    EXPECT_FALSE(matchAnyPattern("m.mfs", {}));
    EXPECT_TRUE(hasWildcards("*.dxf"));
    EXPECT_FALSE(hasWildcards("plain.dxf"));
}

TEST(FileFilter, FoldersAndPaths) {
    // mkdtemp writes the final name over the X's, so this must be a writable array, and the path
    // is copied from it after the call.
    char tmpl[] = "/tmp/zuvctlXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    std::filesystem::create_directory(dir + "/Sub");
    std::filesystem::create_directory(dir + "/.hidden");
    // The unnamed stream is closed at the end of its statement, so the files are written before
    // the folder is listed.
    for (const char* n : {"b.tin", "A.TIN", "c.dat", ".secret.tin"}) std::ofstream(dir + "/" + n) << "x";

    const FolderListing l = listFolder(dir, {"*.tin"});
    EXPECT_TRUE(l.readable);
    // The patterns apply to files and not to folders, so Sub is listed although it doesn't match
    // "*.tin". Names that begin with a dot are left out of both lists.
    EXPECT_EQ(l.folders, (std::vector<std::string>{"Sub"}));
    EXPECT_EQ(l.files, (std::vector<std::string>{"A.TIN", "b.tin"}));
    const FolderListing missing = listFolder(dir + "/nope", {"*.*"});
    // The readable flag tells a folder that can't be read from one that has no matching files, as
    // the file list is empty in both cases.
    EXPECT_FALSE(missing.readable);
    EXPECT_TRUE(missing.files.empty());

    EXPECT_EQ(resolvePath(dir, "Sub/../b.tin"), dir + "/b.tin");
    // Backslashes count as separators, and the path need not exist. An absolute path, as in the
    // next check, replaces the base folder.
    EXPECT_EQ(resolvePath(dir, "Sub\\x.dat"), dir + "/Sub/x.dat");
    EXPECT_EQ(resolvePath(dir, "/etc/"), "/etc");
    EXPECT_EQ(parentFolder("/a/b/c"), "/a/b");
    EXPECT_EQ(parentFolder("/a"), "/");
    EXPECT_EQ(parentFolder("/"), "/");
    EXPECT_EQ(folderChain("/a/b"), (std::vector<std::string>{"/", "/a", "/a/b"}));
    EXPECT_EQ(baseName("/x/y.tin"), "y.tin");
    // The offset is that of the first letter after the dot: in "/x/y.tin" the dot is at 4, so the
    // answer is 5. A dot in a folder name or at the start of a file name begins no extension.
    EXPECT_EQ(extensionOffset("/x/y.tin"), 5u);
    EXPECT_EQ(extensionOffset("/x.d/y"), std::string::npos);
    EXPECT_EQ(extensionOffset("/x/.profile"), std::string::npos);
    EXPECT_TRUE(isFolder(dir + "/Sub"));
    EXPECT_TRUE(isFile(dir + "/c.dat"));
    EXPECT_FALSE(isFile(dir + "/Sub"));
    std::filesystem::remove_all(dir);
}

// ---- Printers and the text clipboard ----------------------------------------

TEST(Printers, QueueListAndDefault) {
    // The carriage return is stripped, and the blank line, the line with spaces and the second
    // "office" are dropped, which leaves two queues.
    auto q = parsePrintQueues("office\nplotter\r\n\nno queue here\noffice\n", "system default destination: plotter\n");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FALSE(q[0].isDefault);
    EXPECT_TRUE(q[1].isDefault);
    q = parsePrintQueues("office\n", "no system default destination\n");
    ASSERT_EQ(q.size(), 1u);
    // When the system names no default, the first queue takes that place, so callers can count on
    // finding one.
    EXPECT_TRUE(q[0].isDefault);
    EXPECT_TRUE(parsePrintQueues("", "").empty());
    // Whatever the system has, there is always one printer and one default.
    const auto all = listPrinters();
    ASSERT_FALSE(all.empty());
    int defaults = 0;
    for (const auto& p : all) defaults += p.isDefault ? 1 : 0;
    EXPECT_EQ(defaults, 1);
}

TEST(TextClipboard, InProcessBufferAndReplacement) {
    std::string got;
    EXPECT_TRUE(platform::ctlPutClipboardText(nullptr, "copied"));
    EXPECT_TRUE(platform::ctlGetClipboardText(nullptr, got));
    EXPECT_EQ(got, "copied");
    // Static storage lets both functions below use the string without capturing it.
    static std::string other;
    platform::ctlSetTextClipboard({[](HWND, const std::string& t) {
                                       other = "[" + t + "]";
                                       return true;
                                   },
                                   [](HWND, std::string& t) {
                                       t = other;
                                       return true;
                                   }});
    platform::ctlPutClipboardText(nullptr, "x");
    platform::ctlGetClipboardText(nullptr, got);
    EXPECT_EQ(got, "[x]");
    platform::ctlSetTextClipboard({});
    platform::ctlGetClipboardText(nullptr, got);
    // The earlier text is back, so the "x" went to the replacement alone and didn't touch the
    // in-process buffer. Setting an empty pair brings that buffer into use again.
    EXPECT_EQ(got, "copied");
}

}  // namespace
