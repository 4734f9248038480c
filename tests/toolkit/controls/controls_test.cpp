// Bound controls in a dialog (shown, edited by the user, read back on OK,
// restored on Cancel), the real-number text rule, limits, list selections,
// radio groups, the mixed state, bitmap buttons, menus by position, cursors,
// text measurement and subclassing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/toolkit_paint.h"

namespace {

// Texts handed to the message presenter. It stands at namespace scope because the presenter
// lambdas have no capture and could not reach a local. It outlives a single test body, so a test
// that counts messages clears it first or compares sizes before and after.
std::vector<std::string> told;

// The body runs as the program's main function, which ends as the
// program's own end does, so each test starts afresh.
void run(const std::function<void()>& body) { zuvtest::runAsProgram(body); }

// Controls the tests use in this dialog: 1 is OK and 2 Cancel, 10 takes a long, 11 a real, 12 a
// text, 13 is a check box, 14 a list box, 15 the marker of the radio group with the buttons 16 to
// 18, and 20 a scroll bar tied to the edit field 21.
constexpr int kDialog = 40;

// Looks the handle up anew on each call and does not make the dialog. Before some toolkit call has
// made it the window handle is null, and so is the result.
HWND item(int n, int id) { return GetDlgItem(tkGetWindowHandle(n), id); }

// The buffer starts zeroed, so a window without text gives an empty string. A text of more than
// 255 characters comes back cut.
std::string textOf(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// Presses and releases at the middle of the control. A client rectangle starts at 0,0, so half of
// right and bottom is the centre. The click goes in as injected mouse input, so it can move the
// focus, which the checks made on leaving a field depend on.
void clickItem(int n, int id) {
    RECT r{};
    HWND hwnd = item(n, id);
    GetClientRect(hwnd, &r);
    zuvtest::injectButton(hwnd, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
    zuvtest::injectButton(hwnd, r.right / 2, r.bottom / 2, zuvtest::kLeft, false);
}

// Declared ahead of its definition because typeInto builds its steps with it.
std::function<bool()> act(std::function<void()> f);

// Script steps: a click into an edit field, then its text replaced by typed
// characters.
std::vector<std::function<bool()>> typeInto(int n, int id, const char* text) {
    // Copied because the steps run later, inside the wait, when the caller's characters may be
    // gone. The copy is then captured by value.
    std::string typed = text;
    return {act([n, id] { clickItem(n, id); }), act([n, id, typed] {
                // Selecting from 0 to -1 marks the whole text, so the first typed character
                // replaces the old content instead of adding to it.
                SendMessageA(item(n, id), EM_SETSEL, 0, -1);
                for (char ch : typed) platform::wmInputChar(static_cast<unsigned char>(ch));
            })};
}

// A click on a check box as the styled box reports it: toggled, then a press
// for its dialog.
void clickCheck(int n, int id) {
    // A box that reports anything but 0 is cleared, otherwise it is checked. The new state is set
    // before the press is sent, so that a reader woken by the press finds the box already toggled.
    HWND box = item(n, id);
    SendMessageA(box, BM_SETCHECK, SendMessageA(box, BM_GETCHECK, 0, 0) ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageA(tkGetWindowHandle(n), TKM_PRESS, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(box));
}

// Joins the parts in the order given, so that multi-step helpers such as typeInto can stand next
// to single steps in one flat script.
std::vector<std::function<bool()>> steps(std::initializer_list<std::vector<std::function<bool()>>> parts) {
    std::vector<std::function<bool()>> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Turns a plain action into a step that counts as done after one run. A step that has to wait for
// something is written by hand and returns false until it is ready, as the one for the warning box
// in the Binding test does.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}

// Waits on the dialog alone until OK or Cancel.
int waitForEnd(int n) {
    // The dialog number goes in as a list of one, with no second list. Other events are dropped
    // and the wait is entered again, so a script must end by clicking OK or Cancel or this loop
    // goes on.
    int code;
    do {
        int x, y, d, w, mods[6];
        code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &d, &w, mods);
    } while (code != EV_ENTER && code != EV_CANCEL);
    return code;
}

// The last argument 0 looks without making, so a control that has no record yet gives null.
// Passing 1 instead makes the record, as the link test does for control 21.
ControlRecord* record(int n, int id) { return tkFindWindowControl(n, id, 0); }

// Variables bound by address: the toolkit writes into them during the wait, so the object must
// live as long as the bindings are used. The types are those the binders take, and each start
// value lies inside the limits that bindAll sets.
struct Values {
    std::int32_t count = 4;
    double ratio = 0.25;
    char name[255] = "first";
    std::int8_t check = 1;
    // Counts the buttons of the group from 0, so 1 means control 17.
    std::int32_t choice = 1;
    // Holds item data, not a row number: 9 belongs to the second row.
    std::int32_t item = 9;
    std::int32_t level = 50;
};

// Rows are 255 bytes wide because that is the row type tkFillListBox takes and tkGetListBoxStrings
// gives back.
const char kRows[3][255] = {"five", "nine", "twelve"};

// The dialog function pattern: bind, wait, restore on Cancel, close.
void bindAll(Values& v) {
    // The binders answer 1 on success, while the calls that fill a list or set limits answer 0, so
    // the expected values differ from line to line. A failed ASSERT leaves this function but not
    // the calling test, which would go on with a half-bound dialog.
    ASSERT_EQ(tkBindLong(kDialog, 10, &v.count), 1);
    ASSERT_EQ(tkBindReal(kDialog, 11, &v.ratio, 3), 1);
    ASSERT_EQ(tkBindString(kDialog, 12, v.name, sizeof v.name), 1);
    ASSERT_EQ(tkBindCheck(kDialog, 13, &v.check), 1);
    // The group is bound through its marker 15, not through one of its buttons.
    ASSERT_EQ(tkBindSelection(kDialog, 15, &v.choice), 1);
    ASSERT_EQ(tkFillListBox(kDialog, 14, 3, kRows), 0);
    // Item data 5, 9 and 12: the index names an item by its data.
    for (int i = 0; i < 3; ++i) SendMessageA(item(kDialog, 14), LB_SETITEMDATA, i, (i == 0 ? 5 : i == 1 ? 9 : 12));
    // Bound after the item data is in place, because binding shows the value at once by looking
    // for the row that carries it. With v.item at 9 this selects row 1; without the data there
    // would be no such row to find.
    ASSERT_EQ(tkBindSelection(kDialog, 14, &v.item), 1);
    ASSERT_EQ(tkSetLongLimits(kDialog, 20, 0, 100), 0);
    // Ties the edit field 21 to the scroll bar, so the level bound to 20 also appears as text in
    // 21.
    ASSERT_EQ(tkLinkScrollEdit(kDialog, 20, 21), 1);
    ASSERT_EQ(tkBindLong(kDialog, 20, &v.level), 1);
    ASSERT_EQ(tkSetLongLimits(kDialog, 10, 1, 10), 0);
}

}  // namespace

// Follows one dialog from binding to OK: the controls must show the start values, the script edits
// them while the wait runs, and the variables must then hold the edits, except the refused 25.
TEST(BoundDialog, ValuesAreShownEditedAndReadBackOnOk) {
    run([] {
        told.clear();
        // Collects messages in told instead of showing them. It stays installed until it is taken
        // out again below, once the messages are checked, so that later ones do not land there.
        gnSetMessagePresenter([](int, const char* text) { told.push_back(text); });
        Values v;
        bindAll(v);
        EXPECT_EQ(textOf(item(kDialog, 10)), "4");
        EXPECT_EQ(textOf(item(kDialog, 11)), "0.250");
        EXPECT_EQ(textOf(item(kDialog, 12)), "first");
        EXPECT_EQ(zuvtest::checkState(item(kDialog, 13)), 1);
        // A choice of 1 checks the second button, 16 + 1 = 17.
        EXPECT_EQ(zuvtest::checkState(item(kDialog, 17)), 1);
        EXPECT_EQ(SendMessageA(item(kDialog, 14), LB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(textOf(item(kDialog, 21)), "50");

        // Built before the wait because the wait blocks: the steps run from inside it, one after
        // another, and the last one clicks OK to end it.
        zuvtest::IdleScript script(steps({
            typeInto(kDialog, 10, "25"),  // above the limit of 10: refused
            // Leaving the field tells the user, and the focus comes back to
            // it: the next field takes a second click.
            {act([] { clickItem(kDialog, 11); })},
            typeInto(kDialog, 11, "0.005"),
            typeInto(kDialog, 12, "second"),
            {act([] { clickCheck(kDialog, 13); }),
            act([] {
                // A styled radio button reports its click as a press.
                SendMessageA(item(kDialog, 17), BM_SETCHECK, BST_UNCHECKED, 0);
                // BM_SETCHECK changes one button and leaves its neighbours as they are, so 17 had
                // to be cleared separately. Otherwise two buttons of the group would be checked
                // when it is read.
                SendMessageA(item(kDialog, 18), BM_SETCHECK, BST_CHECKED, 0);
                // The press names the button 18, not the marker 15 that holds the binding, so the
                // toolkit has to find the group from the button.
                SendMessageA(tkGetWindowHandle(kDialog), TKM_PRESS, 18, reinterpret_cast<LPARAM>(item(kDialog, 18)));
            }),
            act([] {
                SendMessageA(item(kDialog, 14), LB_SETCURSEL, 2, 0);
                // LB_SETCURSEL sends no notification to the parent, so the script sends it. The
                // low word is the control and the high word 1 is LBN_SELCHANGE.
                SendMessageA(tkGetWindowHandle(kDialog), WM_COMMAND, MAKEWPARAM(14, 1),
                             reinterpret_cast<LPARAM>(item(kDialog, 14)));
            }),
            act([] { clickItem(kDialog, 1); })},
        }));
        EXPECT_EQ(waitForEnd(kDialog), EV_ENTER);
        EXPECT_EQ(v.count, 4);
        EXPECT_EQ(textOf(item(kDialog, 10)), "4");
        // One message, though the field is left twice: after the refusal it shows 4 again, and 4
        // lies within 1 to 10.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], "\"25\" is outside the range 1 to 10. The previous value is kept.");
        gnSetMessagePresenter(nullptr);
        EXPECT_DOUBLE_EQ(v.ratio, 0.005);
        // The size of digits gives the decimal places and the minus sign marks exponent form. With
        // 3 digits the switch lies at 0.01, so 0.005 turns 3 into -3.
        EXPECT_EQ(record(kDialog, 11)->digits, -3) << "a small value switches to exponent form";
        EXPECT_STREQ(v.name, "second");
        EXPECT_EQ(v.check, 0);
        // Button 18 is two places after 16, the first of the group.
        EXPECT_EQ(v.choice, 2);
        // Row 2 was selected, but the variable receives the data of that row, 12.
        EXPECT_EQ(v.item, 12);
        tkCloseWindow(kDialog);
    });
}

// A record whose text field is smaller than an edit line, with a field
// right behind it that a longer write would overrun.
struct SmallRecord {
    char name[31] = "well";
    // Arrays of char need no padding between them, so this one starts right after byte 30 of name,
    // and a single byte written too far changes its first letter.
    char neighbour[9] = "intact";
};

TEST(BoundDialog, ABoundTextIsCutToItsFieldAndSparesTheNextField) {
    run([] {
        SmallRecord r;
        EXPECT_EQ(tkBindControl(kDialog, 12, BT_STRING, r.name, 0), 0) << "a text without its size is refused";
        ASSERT_EQ(tkBindString(kDialog, 12, r.name, sizeof r.name), 1);
        // Forty characters do not fit a field of 31 bytes. Thirty remain, since the last byte is
        // kept for the terminating zero.
        const std::string forty(40, 'x');
        const std::string thirty(30, 'x');
        zuvtest::IdleScript script(steps({typeInto(kDialog, 12, forty.c_str()), {act([] { clickItem(kDialog, 1); })}}));
        EXPECT_EQ(waitForEnd(kDialog), EV_ENTER);
        EXPECT_EQ(std::string(r.name), thirty);
        EXPECT_STREQ(r.neighbour, "intact");

        // Put in by the program the text is cut alike; Cancel puts back the
        // text of the first wait.
        EXPECT_EQ(tkSetText(kDialog, 12, std::string(60, 'y').c_str()), 0);
        EXPECT_EQ(std::string(r.name), std::string(30, 'y'));
        EXPECT_STREQ(r.neighbour, "intact");
        // The variable has been changed twice by now, by the user and by tkSetText, yet both it
        // and the field must return to "well", the text held when the wait began.
        EXPECT_EQ(tkRestoreBoundValues(kDialog), 0);
        EXPECT_STREQ(r.name, "well");
        EXPECT_EQ(textOf(item(kDialog, 12)), "well");
        EXPECT_STREQ(r.neighbour, "intact");

        // A read into a small buffer keeps to it.
        SetWindowTextA(item(kDialog, 12), forty.c_str());
        SmallRecord guard;
        // Fills every byte, the last one too, so there is no terminator until the read below
        // writes one, and each byte it leaves alone still shows as #.
        std::memset(guard.name, '#', sizeof guard.name);
        EXPECT_EQ(tkGetString(kDialog, 12, guard.name, 5), 1);
        // Compared by length, since a comparison as C strings would stop at the zero. A size of 5
        // leaves room for four characters and the terminator, so the sixth byte must still be the
        // filler.
        EXPECT_EQ(std::string(guard.name, 6), std::string("xxxx\0#", 6)) << "bytes past the size are left alone";
        tkCloseWindow(kDialog);
    });
}

// The wait ends with OK on purpose: the edits must first be seen in the variables, so that the
// restore afterwards has something to undo.
TEST(BoundDialog, CancelRestoresTheValuesOfTheFirstWait) {
    run([] {
        Values v;
        bindAll(v);
        zuvtest::IdleScript script(steps({
            typeInto(kDialog, 10, "7"),
            typeInto(kDialog, 12, "changed"),
            {act([] { clickCheck(kDialog, 13); }),
            act([] {
                // Row 0 carries the data 5, which is what v.item must hold after OK.
                SendMessageA(item(kDialog, 14), LB_SETCURSEL, 0, 0);
                SendMessageA(tkGetWindowHandle(kDialog), WM_COMMAND, MAKEWPARAM(14, 1),
                             reinterpret_cast<LPARAM>(item(kDialog, 14)));
            }),
            act([] { clickItem(kDialog, 1); })},
        }));
        EXPECT_EQ(waitForEnd(kDialog), EV_ENTER);
        EXPECT_EQ(v.count, 7);
        EXPECT_EQ(v.item, 5);
        EXPECT_EQ(v.check, 0);
        // The dialog's Cancel: every variable and control as at the first wait.
        EXPECT_EQ(tkRestoreBoundValues(kDialog), 0);
        EXPECT_EQ(v.count, 4);
        EXPECT_STREQ(v.name, "first");
        EXPECT_EQ(v.check, 1);
        EXPECT_EQ(v.item, 9);
        EXPECT_EQ(textOf(item(kDialog, 10)), "4");
        EXPECT_EQ(textOf(item(kDialog, 12)), "first");
        EXPECT_EQ(zuvtest::checkState(item(kDialog, 13)), 1);
        EXPECT_EQ(SendMessageA(item(kDialog, 14), LB_GETCURSEL, 0, 0), 1);
    });
}

// Each case binds a value with a number of digits and checks both the text and the digits left in
// the record. Magnitude decides, not sign: -0.05 with 2 digits lies below 0.1 and switches. So
// does 2e13 with 2 digits, because 14 places before the point and 2 after make 16, more than 15.
// Zero and the tiny 1e-31 stay in plain form.
TEST(RealText, DigitsAndTheSwitchToExponentForm) {
    run([] {
        struct Case {
            double value;
            // Negative digits ask for exponent form from the start, as in the last case, where 1.5
            // with -2 gives 1.50e+00.
            int digits;
            const char* text;
            int digitsAfter;
        } cases[] = {
            {12.5, 3, "12.500", 3},          {0.005, 3, "5.000e-03", -3},    // below 0.1^2
            {0.01, 3, "0.010", 3},           {2e13, 2, "2.00e+13", -2},      // more than 15 digits
            {1e6, 2, "1000000.00", 2},       {0.0, 2, "0.00", 2},
            {2e6, 2, "2000000.00", 2},       {4500000.0, 6, "4500000.000000", 6},  // a UTM northing
            {1e-31, 3, "0.000", 3},          {123.456, 0, "123", 0},         // 0 digits never switch
            {1e9, 0, "1000000000", 0},       {-0.05, 2, "-5.00e-02", -2},
            {1.5, -2, "1.50e+00", -2},
        };
        for (const Case& c : cases) {
            double value = c.value;
            ASSERT_EQ(tkBindReal(kDialog, 11, &value, c.digits), 1);
            EXPECT_EQ(textOf(item(kDialog, 11)), c.text) << c.value << " " << c.digits;
            EXPECT_EQ(record(kDialog, 11)->digits, c.digitsAfter) << c.value << " " << c.digits;
            // The bound variable ends with this turn of the loop, so the record must let go of it
            // before then.
            tkUnlinkControl(kDialog, 11);
            // Clears the digits the case left behind, perhaps negative, so that the next case does
            // not start in exponent form.
            record(kDialog, 11)->digits = 0;
        }
        // Once read back in exponent form, a small value stays there until
        // the program passes digits again.
        double value = 1.0;
        tkBindReal(kDialog, 11, &value, 2);
        SetWindowTextA(item(kDialog, 11), "5e13");
        // 5e13 has 14 places before the point, and with 2 decimals that makes 16, so the read
        // itself turns 2 into -2.
        EXPECT_EQ(tkReadBoundValue(record(kDialog, 11), 0), 1);
        EXPECT_EQ(record(kDialog, 11)->digits, -2);
        SetWindowTextA(item(kDialog, 11), "3");
        tkReadBoundValue(record(kDialog, 11), 0);
        // 3 would fit the plain form, but the record's digits are still -2 and the field follows
        // them.
        EXPECT_EQ(textOf(item(kDialog, 11)), "3.00e+00");
        tkSetReal(kDialog, 11, 3.0, 2);
        EXPECT_EQ(textOf(item(kDialog, 11)), "3.00");
    });
}

// The cases build on each other: a refused text must leave the value of the last accepted one, so
// "12" and "-7" still show 2.5. The limits themselves are allowed, as "10" shows, and an empty
// text, nan and an overflowing 1e999 are refused like any other text that is no number.
TEST(RealText, ParsingAndLimits) {
    run([] {
        double value = 5.0;
        tkBindReal(kDialog, 11, &value, 1);
        ASSERT_EQ(tkSetRealLimits(kDialog, 11, -1.0, 10.0), 0);
        struct Case {
            const char* typed;
            double stored;
            const char* shown;
            int read;
        } cases[] = {
            {"2.5", 2.5, "2.5", 1},
            // Outside the limits or not a number as a whole: the value
            // stays, the field shows it again and the user is told.
            {"12", 2.5, "2.5", 0},        {"-7", 2.5, "2.5", 0},     {"3.25xyz", 2.5, "2.5", 0},
            {" 2e0 ", 2.0, "2.0", 1},     {"abc", 2.0, "2.0", 0},    {"", 2.0, "2.0", 0},
            {"nan", 2.0, "2.0", 0},       {"1e999", 2.0, "2.0", 0},  {"10", 10.0, "10.0", 1},
        };
        told.clear();
        gnSetMessagePresenter([](int, const char* text) { told.push_back(text); });
        for (const Case& c : cases) {
            // Messages pile up over all cases, so each case looks at the growth alone: none for an
            // accepted text, exactly one for a refused one.
            const std::size_t before = told.size();
            SetWindowTextA(item(kDialog, 11), c.typed);
            EXPECT_EQ(tkReadBoundValue(record(kDialog, 11), 1), c.read) << c.typed;
            EXPECT_DOUBLE_EQ(value, c.stored) << c.typed;
            EXPECT_EQ(textOf(item(kDialog, 11)), c.shown) << c.typed;
            EXPECT_EQ(told.size() - before, c.read ? 0u : 1u) << c.typed;
        }
        gnSetMessagePresenter(nullptr);
        EXPECT_EQ(told[0], "\"12\" is outside the range -1 to 10. The previous value is kept.");
        // Index 2 because "12" and "-7" were refused before it. Digits followed by letters are
        // refused as a whole; the leading 3.25 is not taken.
        EXPECT_EQ(told[2], "\"3.25xyz\" is not a number. The previous value is kept.");
        // Limits set on a bound value clamp it at once.
        value = 50.0;
        tkSetRealLimits(kDialog, 11, 0.0, 20.0);
        // The variable was put to 50 behind the toolkit's back. Setting the limits pulls it down
        // to the upper one without a read of the field.
        EXPECT_DOUBLE_EQ(value, 20.0);
        EXPECT_EQ(tkSetControlLimits(kDialog, 13, BT_LONG, &value, &value), 0) << "a check box takes no limits";
        double out = -1;
        EXPECT_EQ(tkGetReal(kDialog, 11, &out), 0);
        EXPECT_DOUBLE_EQ(out, 20.0);
        std::int32_t whole = -1;
        EXPECT_EQ(tkGetLong(kDialog, 11, &whole), 1) << "a real field is not a long";
        // The failed call still writes to its output: the -1 set above has become 0, so a caller
        // must go by the return value and not by the number.
        EXPECT_EQ(whole, 0);
        // A long without a variable: typed by tkSetLong, read through out.
        tkSetLong(kDialog, 10, 6);
        EXPECT_EQ(textOf(item(kDialog, 10)), "6");
        SetWindowTextA(item(kDialog, 10), "8");
        EXPECT_EQ(tkGetLong(kDialog, 10, &whole), 0);
        EXPECT_EQ(whole, 8);
        // The read gave its 8 through the output argument and left no binding to the local
        // variable behind.
        EXPECT_EQ(record(kDialog, 10)->variable, nullptr);
    });
}

// A limit finer than the field's digits: the field shows a text that reads
// back inside the limits, so that leaving it unchanged is never refused.
TEST(RealText, ALimitFinerThanTheDigitsStillReadsBack) {
    // With 0.12345 as value and lower limit, 3 digits would show 0.123, which reads back below the
    // limit, so the field goes over to 1.235e-01. In the last case both limits are 0.12344 and
    // 1.23e-01 would still be too low, so the text takes 17 significant digits, enough to give
    // back the same double.
    run([] {
        struct Case {
            double value, low, high;
            int digits;
            const char* shown;
        } cases[] = {
            {0.0, 0.0001, 1e37, 3, "1.000e-04"},        // the thickness of a flat map
            {5.0, -1.0, 10.0, 1, "5.0"},                // the digits do
            {10.0004, 0.0, 10.0004, 3, "10.000"},       // rounded, still inside
            {0.12345, 0.12345, 1.0, 3, "1.235e-01"},    // rounded below the limit
            {0.12344, 0.12344, 0.12344, 2, "1.2343999999999999e-01"},
        };
        double value = 0.0;
        for (const Case& c : cases) {
            value = c.value;
            tkBindReal(kDialog, 11, &value, c.digits);
            ASSERT_EQ(tkSetRealLimits(kDialog, 11, c.low, c.high), 0);
            EXPECT_EQ(textOf(item(kDialog, 11)), c.shown) << c.value;
            told.clear();
            gnSetMessagePresenter([](int, const char* text) { told.push_back(text); });
            EXPECT_EQ(tkReadBoundValue(record(kDialog, 11), 1), 1) << c.value;
            gnSetMessagePresenter(nullptr);
            EXPECT_TRUE(told.empty()) << c.value;
            // The value is held against the limits, not against its start, since a rounded text
            // such as 1.235e-01 need not give 0.12345 again.
            EXPECT_GE(value, c.low);
            EXPECT_LE(value, c.high);
        }
    });
}

// The refused field is told once and takes the focus back; what it then
// shows is taken without a word, whichever field the user goes to.
TEST(RangeWarning, TheFieldIsToldOnceAndTakesTheFocusBack) {
    run([] {
        // Lies below the lower limit set next, which lifts it to 0.0001. That is why the field
        // shows 1.000e-04 before anything is typed.
        double thickness = 0.0;
        std::int32_t count = 4;
        ASSERT_EQ(tkBindReal(kDialog, 11, &thickness, 3), 1);
        ASSERT_EQ(tkSetRealLimits(kDialog, 11, 0.0001, 1e37), 0);
        ASSERT_EQ(tkBindLong(kDialog, 10, &count), 1);
        told.clear();
        gnSetMessagePresenter([](int, const char* text) { told.push_back(text); });
        // 99 is a count no step would record, so a script that stopped early fails the checks
        // below.
        std::size_t afterFirstClick = 99, afterRefusal = 99;
        bool focusBack = false;
        std::string shownBack;
        // The steps capture by reference, which holds because the wait that runs them ends before
        // these locals do.
        zuvtest::IdleScript script({act([] { clickItem(kDialog, 11); }), act([&] {
                                        afterFirstClick = told.size();
                                        SetWindowTextA(item(kDialog, 11), "0");
                                        clickItem(kDialog, 10);
                                    }),
                                    act([&] {
                                        // Looked at in the step after the click and not right
                                        // behind it, so that the warning and the return of the
                                        // focus have been handled by then. The second click on 10
                                        // leaves the field with its restored text, which must pass
                                        // without another message.
                                        afterRefusal = told.size();
                                        focusBack = GetFocus() == item(kDialog, 11);
                                        shownBack = textOf(item(kDialog, 11));
                                        clickItem(kDialog, 10);
                                    }),
                                    act([] { clickItem(kDialog, 1); })});
        EXPECT_EQ(waitForEnd(kDialog), EV_ENTER);
        gnSetMessagePresenter(nullptr);
        EXPECT_EQ(afterFirstClick, 0u);
        EXPECT_EQ(afterRefusal, 1u);
        EXPECT_EQ(told.size(), 1u);
        EXPECT_TRUE(focusBack);
        EXPECT_EQ(shownBack, "1.000e-04");
        EXPECT_DOUBLE_EQ(thickness, 0.0001);
        tkCloseWindow(kDialog);
    });
}

TEST(ListBoxes, SelectionByDataByPositionAndNone) {
    run([] {
        tkFillListBox(kDialog, 14, 3, kRows);
        HWND list = item(kDialog, 14);
        // Unbound: by position.
        EXPECT_EQ(tkSetSelection(kDialog, 14, 2), 0);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(tkSetSelection(kDialog, 14, -1), 1);
        // LB_ERR is what the list box answers when no row is selected, so -1 has cleared the
        // selection even though the call returned 1.
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
        // Nothing selected reads as no selection, not as item 65535.
        std::int32_t index = 77;
        EXPECT_EQ(tkGetSelection(kDialog, 14, &index), 1);
        EXPECT_EQ(index, -1);
        // Bound: by item data.
        for (int i = 0; i < 3; ++i) SendMessageA(list, LB_SETITEMDATA, i, 10 * (i + 1));
        // The rows now carry 10, 20 and 30, so 20 stands for row 1. From the binding on,
        // tkSetSelection looks for data instead of a position, and a number no row carries leaves
        // the selection as it was.
        std::int32_t bound = 20;
        tkBindSelection(kDialog, 14, &bound);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
        tkSetSelection(kDialog, 14, 4);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "no item carries data 4";
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        // Put to a number that a row does carry, so that the -1 below can come from nothing but
        // the read.
        bound = 30;
        EXPECT_EQ(tkReadBoundValue(record(kDialog, 14), 1), 1);
        EXPECT_EQ(bound, -1);
        int count = 0;
        char(*rows)[255] = nullptr;
        EXPECT_EQ(tkGetListBoxStrings(kDialog, 14, &count, &rows), 0);
        ASSERT_EQ(count, 3);
        EXPECT_STREQ(rows[2], "twelve");
        // The string array comes from the call and belongs to the caller, who frees it as an
        // array.
        delete[] rows;
        // No rows and a null pointer are allowed and leave the list empty.
        EXPECT_EQ(tkFillListBox(kDialog, 14, 0, nullptr), 0);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    });
}

TEST(RadioGroups, ShowReadDisableAndEnable) {
    run([] {
        // Positions run from 0 for button 16 to 2 for button 18.
        std::int32_t choice = 2;
        tkBindSelection(kDialog, 15, &choice);
        EXPECT_EQ(zuvtest::checkState(item(kDialog, 18)), 1);
        EXPECT_EQ(zuvtest::checkState(item(kDialog, 16)), 0);
        choice = 5;
        // A choice of 5 has no button. The call returns 0 and the old button stays checked, so the
        // screen and the variable differ until a valid choice is shown or the group is read.
        EXPECT_EQ(tkShowBoundValue(record(kDialog, 15), 0), 0) << "outside the buttons";
        EXPECT_EQ(zuvtest::checkState(item(kDialog, 18)), 1);
        SendMessageA(item(kDialog, 18), BM_SETCHECK, BST_UNCHECKED, 0);
        SendMessageA(item(kDialog, 16), BM_SETCHECK, BST_CHECKED, 0);
        // The read goes the other way: it finds the checked button and stores its place in the
        // group, 0 for control 16.
        EXPECT_EQ(tkReadBoundValue(record(kDialog, 15), 0), 1);
        EXPECT_EQ(choice, 0);
        tkDisableControl(kDialog, 15);
        EXPECT_FALSE(zuvtest::enabled(item(kDialog, 16)));
        EXPECT_FALSE(zuvtest::enabled(item(kDialog, 18)));
        EXPECT_TRUE(zuvtest::enabled(item(kDialog, 15))) << "the group marker itself is not touched";
        // Changed while the group is disabled and not shown by hand: enabling the group must show
        // the bound value again, so 17 ends up checked.
        choice = 1;
        tkEnableControl(kDialog, 15);
        EXPECT_TRUE(zuvtest::enabled(item(kDialog, 17)));
        EXPECT_EQ(zuvtest::checkState(item(kDialog, 17)), 1);
        // The marker has a type of its own, 13, apart from the 12 of the buttons it stands for.
        EXPECT_EQ(tkGetControlType(kDialog, 15), 13);
        EXPECT_EQ(tkGetControlType(kDialog, 16), 12);
        EXPECT_EQ(tkGetControlType(kDialog, 20), 2);
        EXPECT_EQ(tkGetControlType(kDialog, -1), 7);
    });
}

// A dialog retitled and relabelled before it is first shown keeps the texts
// when it appears: a template may serve two dialogs.
TEST(Texts, TitleAndLabelOfADialogNotYetShown) {
    run([] {
        // Proves the starting point: no window exists yet. The two calls that follow must make it
        // themselves, and it stays hidden until the wait shows it.
        ASSERT_EQ(tkGetWindowHandle(kDialog), nullptr);
        EXPECT_EQ(tkSetWindowTitle(kDialog, "Other Values", 7), 0);
        EXPECT_EQ(tkSetLabel(kDialog, 13, "Another check"), 0);
        HWND dialog = tkGetWindowHandle(kDialog);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(IsWindowVisible(dialog));
        std::string shownTitle, shownLabel;
        // The texts are read inside the wait, since that is when the dialog has appeared and could
        // have gone back to its template's texts.
        zuvtest::IdleScript script({act([&] {
            shownTitle = textOf(tkGetWindowHandle(kDialog));
            shownLabel = textOf(item(kDialog, 13));
            EXPECT_TRUE(IsWindowVisible(tkGetWindowHandle(kDialog)));
            clickItem(kDialog, 2);
        })});
        waitForEnd(kDialog);
        // Without this, a script that never ran would show up merely as two empty texts.
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(shownTitle, "Other Values");
        EXPECT_EQ(shownLabel, "Another check");
        tkCloseWindow(kDialog);
    });
}

TEST(MixedState, OnOffAndTheToolkitsDisabledMark) {
    run([] {
        double value = 1.0;
        tkBindReal(kDialog, 11, &value, 2);
        int mixed = -1;
        EXPECT_EQ(tkSetMixedState(kDialog, 11, 1), 0);
        EXPECT_EQ(tkIsMixedState(kDialog, 11, &mixed), 0);
        EXPECT_EQ(mixed, 1);
        // The mixed state disables an edit field while it lasts, and taking it off enables the
        // field again, unless the toolkit's own disabled mark is set.
        EXPECT_FALSE(zuvtest::enabled(item(kDialog, 11)));
        tkSetMixedState(kDialog, 11, 0);
        EXPECT_TRUE(zuvtest::enabled(item(kDialog, 11)));
        // Disabled by the toolkit, a field stays disabled through the state.
        tkDisableControl(kDialog, 11);
        // The second call is there to show that marks do not add up: a single enable below must
        // undo both.
        tkDisableControl(kDialog, 11);
        tkSetMixedState(kDialog, 11, 1);
        tkSetMixedState(kDialog, 11, 0);
        EXPECT_FALSE(zuvtest::enabled(item(kDialog, 11)));
        EXPECT_EQ(tkEnableControl(kDialog, 11), 0);
        EXPECT_TRUE(zuvtest::enabled(item(kDialog, 11))) << "the mark is a flag, not a count";
        // A check box in the mixed state shows checked; a radio group shows
        // none of its buttons checked.
        tkSetCheck(kDialog, 13, 0);
        tkSetMixedState(kDialog, 13, 1);
        // The box was unchecked just before, so the check comes from the mixed state.
        EXPECT_EQ(zuvtest::checkState(item(kDialog, 13)), 1);
        std::int32_t choice = 1;
        tkBindSelection(kDialog, 15, &choice);
        tkSetMixedState(kDialog, 15, 1);
        // Every button is marked mixed (its check bit set, shown unchecked:
        // see the styling tests).
        for (int id = 16; id <= 18; ++id) {
            ControlRecord* b = tkFindWindowControl(kDialog, id, 0);
            ASSERT_NE(b, nullptr) << id;
            EXPECT_EQ(b->mixed, 2) << id;
        }
        tkSetMixedState(kDialog, 15, 0);
        EXPECT_EQ(zuvtest::checkState(item(kDialog, 16)), 1);
        EXPECT_EQ(tkSetMixedState(kDialog, 20, 1), 1) << "scroll bars take no mixed state";
        mixed = 5;
        EXPECT_EQ(tkIsMixedState(kDialog, 99, &mixed), 1);
        // The call fails for a control that does not exist, yet it overwrites the 5 with 0, so the
        // output never keeps a stale answer.
        EXPECT_EQ(mixed, 0);
    });
}

TEST(Binding, LinksAndRefusals) {
    run([] {
        EXPECT_EQ(tkBindLong(kDialog, 10, nullptr), 0);
        // A link takes the other control's record where other bindings take a variable. The record
        // is looked up first and made if there is none.
        EXPECT_EQ(tkBindControl(kDialog, 10, BF_LINK, record(kDialog, 21) ? record(kDialog, 21) : tkFindWindowControl(kDialog, 21, 1), 0), 1);
        EXPECT_EQ(tkLinkScrollEdit(kDialog, 10, 21), 1) << "the same link twice";
        // The warning box is answered by the user.
        std::string warning;
        // The link call below does not return until its box is answered, so the answer has to come
        // from a script set up beforehand. The title is a window of its own inside the box, and
        // the OK button is found as a window with the same parent.
        zuvtest::IdleScript script({[&] {
            for (HWND w : zuvtest::allWindows()) {
                if (zuvtest::text(w) != "Multiple Binding") continue;
                warning = zuvtest::text(w);
                for (HWND b : zuvtest::allWindows())
                    if (GetParent(b) == GetParent(w) && zuvtest::text(b) == "OK") {
                        RECT r{};
                        GetClientRect(b, &r);
                        zuvtest::injectButton(b, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
                        zuvtest::injectButton(b, r.right / 2, r.bottom / 2, zuvtest::kLeft, false);
                        return true;
                    }
            }
            // The box is not up yet, so the step is not done.
            return false;
        }});
        EXPECT_EQ(tkLinkScrollEdit(kDialog, 10, 12), 0);
        EXPECT_EQ(warning, "Multiple Binding");
        // The refused second link has left the first one in place.
        EXPECT_EQ(record(kDialog, 10)->link, record(kDialog, 21));
        // A temporary read leaves the control's own binding alone.
        char text[255] = {};
        SetWindowTextA(item(kDialog, 12), "temporary");
        EXPECT_EQ(tkGetString(kDialog, 12, text, sizeof text), 1);
        EXPECT_STREQ(text, "temporary");
        EXPECT_EQ(record(kDialog, 12)->variable, nullptr);
        // Reading into a buffer of the caller's binds it for the length of the call at most:
        // afterwards the record has neither variable nor binding.
        EXPECT_EQ(record(kDialog, 12)->binding, 0);
        EXPECT_EQ(tkGetCheck(-321, 13, nullptr), 1) << "no such window";
    });
}

TEST(BitmapButtons, PressDragOutAndReleaseInside) {
    run([] {
        const int n = 41;
        ASSERT_EQ(tkSetIconBitmap(n, 3, 98, -9999, -9999, 0), 0);
        ControlRecord* c = record(n, 3);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->bitmap, nullptr);
        EXPECT_EQ(c->binding, BT_BITMAP);
        EXPECT_EQ(c->minimum.i, -9999);
        EXPECT_TRUE(c->options & 0x80000000u);
        HWND button = c->window;
        tkShowWindow(tkFindWindow(n, 1, 0));
        // The button's own messages, as the window manager delivers them
        // while the button holds the capture.
        auto send = [&](UINT msg, int x, int y) { SendMessageA(button, msg, 0, MAKELPARAM(x, y)); };
        // No wait runs here, so the flag is set by hand for the button's messages to count as
        // input during one, and it goes back to 0 at the end.
        tkWaiting = 1;
        // Empties the queue, so that an event found at its head later must come from the clicks
        // below.
        tkFreeQueuedEvents();
        // The button keeps its look in its user data: 1 while it is shown pressed, 0 while it is
        // up.
        auto held = [&] { return GetWindowLongPtrA(button, GWLP_USERDATA); };
        send(WM_LBUTTONDOWN, 10, 10);
        EXPECT_EQ(held(), 1);
        // The capture is what brings moves and the release to the button when the mouse is outside
        // it, as at 60,60. It must be given up on release, or other windows would get no mouse
        // input.
        EXPECT_EQ(GetCapture(), button);
        EXPECT_EQ(tkQueueHead(), nullptr) << "a press makes no event yet";
        send(WM_MOUSEMOVE, 60, 60);
        EXPECT_EQ(held(), 0) << "dragged out, the button shows up";
        send(WM_LBUTTONUP, 60, 60);
        EXPECT_EQ(tkQueueHead(), nullptr) << "released outside: no click";
        EXPECT_EQ(GetCapture(), nullptr);
        send(WM_LBUTTONDOWN, 10, 10);
        send(WM_MOUSEMOVE, 60, 60);
        send(WM_MOUSEMOVE, 12, 12);
        EXPECT_EQ(held(), 1) << "back inside, down again";
        send(WM_LBUTTONUP, 12, 12);
        ASSERT_NE(tkQueueHead(), nullptr);
        // The event carries the control number 3 as its code.
        EXPECT_EQ(tkQueueHead()->code, 3);
        EXPECT_EQ(held(), 0);
        zuvtest::savePng(tkGetWindowHandle(n), "bitmap_button");
        // A number without bitmaps leaves the button with its frame only.
        EXPECT_EQ(tkSetIconButtonState(n, 3, 0), 0);
        EXPECT_EQ(tkSetIconBitmap(n, 3, 4242, -9999, -9999, 1), 0);
        EXPECT_EQ(c->bitmap, nullptr);
        EXPECT_EQ(tkClearControlBitmap(n, 3), 0);
        EXPECT_EQ(c->binding, 0);
        EXPECT_EQ(tkSetIconBitmap(n, -1, 98, 0, 0, 0), 1);
        tkWaiting = 0;
    });
}

TEST(Menus, ByPositionByCommandAndMnemonics) {
    run([] {
        ASSERT_EQ(tkLoadMainMenu(0), 0);
        HMENU bar = GetMenu(tkFrame);
        ASSERT_EQ(GetMenuItemCount(bar), 4) << "two module popups, Window and Help";
        // Popup and item are both counted from 0: this is the second item of the first popup.
        EXPECT_EQ(tkDisableMenuItem(0, 1), 0);
        EXPECT_NE(GetMenuState(GetSubMenu(bar, 0), 1, MF_BYPOSITION) & MF_GRAYED, 0u);
        EXPECT_EQ(tkEnableMenuItem(0, 1), 0);
        EXPECT_EQ(GetMenuState(GetSubMenu(bar, 0), 1, MF_BYPOSITION) & MF_GRAYED, 0u);
        EXPECT_EQ(tkEnableMenuItem(2, 0), 1) << "the Window popup is not the module's";
        // The letter is matched without regard to case: 'o' marks the capital O of Options. A
        // letter that is not in the text, such as 'x', makes the call fail.
        EXPECT_EQ(tkSetMenuItemText(0, 2, "Display Options", 'o'), 0);
        char text[64] = {};
        // Read back by command number to show that position 2 of popup 0 and command 103 are the
        // same item.
        GetMenuStringA(bar, 103, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, "Display &Options");
        EXPECT_EQ(tkSetMenuItemText(0, 2, "Display Options", 'x'), 1);
        tkCheckMenuItem(1, 0, 1);
        EXPECT_NE(GetMenuState(bar, 201, MF_BYCOMMAND) & MF_CHECKED, 0u);
        EXPECT_EQ(tkLoadMainMenu(7), 1) << "no such module menu";
        ASSERT_EQ(tkLoadMainMenu(1), 0);
        // Loading another menu puts a new bar on the frame, so the handle must be fetched again.
        // This module has one popup of its own, which moves the Window popup to position 1.
        bar = GetMenu(tkFrame);
        EXPECT_EQ(GetMenuItemCount(bar), 3);
        EXPECT_EQ(GetSubMenu(bar, 1), tkWindowPopup);
    });
}

TEST(Cursors, TypesAndOurOwnPictures) {
    run([] {
        // Handles can be compared because the system's cursors are shared: loading the same one
        // again gives the same handle.
        EXPECT_EQ(tkCursorOfType(0), LoadCursorA(nullptr, IDC_ARROW));
        EXPECT_EQ(tkCursorOfType(10), LoadCursorA(nullptr, IDC_ARROW));
        EXPECT_EQ(tkCursorOfType(2), LoadCursorA(nullptr, IDC_CROSS));
        HCURSOR zoom = tkCursorOfType(5);
        EXPECT_NE(zoom, LoadCursorA(nullptr, IDC_ARROW)) << "ZOOMIN is one of the program's cursors";
        tkSetWindowCursor(kDialog, 0, 5);
        EXPECT_EQ(tkFindWindow(kDialog, 1, 0)->cursor, zoom);
        // 77 has no window. The call still succeeds, sets the cursor of the dialog that exists and
        // makes nothing for the other.
        const int dialogs[] = {kDialog, 77};
        EXPECT_EQ(tkSetWindowsCursor(3, 0, dialogs, 2, nullptr, 0), 0);
        EXPECT_EQ(tkFindWindow(kDialog, 1, 0)->cursor, LoadCursorA(nullptr, IDC_WAIT));
        EXPECT_EQ(tkFindWindow(77, 1, 0), nullptr) << "listed windows are not made";
    });
}

TEST(TextAndPainting, MeasureOutcodesAndSwatches) {
    run([] {
        int width = 0, ascent = 0, descent = 0;
        // The font argument is a small number put in a pointer's place, or null, not an address to
        // read from.
        EXPECT_EQ(tkMeasureText("", reinterpret_cast<const void*>(1), &width, &ascent, &descent), 0);
        EXPECT_EQ(width, 9);
        // The two measuring calls differ on an empty text: 9 above, 0 here.
        EXPECT_EQ(tkGetTextWidth("", reinterpret_cast<const void*>(1)), 0);
        EXPECT_GT(tkGetTextWidth("Wide text", reinterpret_cast<const void*>(2)), tkGetTextWidth("W", nullptr));
        EXPECT_EQ(tkOutcode(5, 5, 0, 0, 10, 10), 0);
        // Each side has a bit of its own. A point on the low edges already counts as outside: 0,0
        // sets 8 and 1. The point 12,11 lies past the other two sides and sets 4 and 2.
        EXPECT_EQ(tkOutcode(0, 0, 0, 0, 10, 10), 9);
        EXPECT_EQ(tkOutcode(12, 11, 0, 0, 10, 10), 6);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(20, 20, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT pressed{0, 0, 20, 20}, raised{0, 0, 20, 20};
        tkDrawColorSwatch(nullptr, dc, RGB(255, 0, 0), 0, &pressed);
        tkDrawColorSwatch(nullptr, dc, RGB(255, 0, 0), 1, &raised);
        // The call narrows the rectangle it is given to what is left inside the frame: 2 off each
        // checked side with flag 0, and 3 off the left and 4 off the right with flag 1.
        EXPECT_EQ(pressed.left, 2);
        EXPECT_EQ(pressed.bottom, 18);
        EXPECT_EQ(raised.left, 3);
        EXPECT_EQ(raised.right, 16);
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    });
}

namespace {
int gFirstCalls, gSecondCalls;
WNDPROC gClassProc;
// Counts the message and passes it on, so the window goes on working. The two procedures differ in
// their counters alone, which shows which of them is installed.
LRESULT firstProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    ++gFirstCalls;
    return tkCallOriginalProc(h, m, w, l);
}
LRESULT secondProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    ++gSecondCalls;
    return tkCallOriginalProc(h, m, w, l);
}
}  // namespace

TEST(Subclassing, TheFirstPreviousProcedureIsKept) {
    run([] {
        // An edit of its own: the dialog's fields are already restyled.
        HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 12,
                                    tkFindWindow(kDialog, 1, 1)->window, nullptr, nullptr, nullptr);
        // Taken before any subclassing, to be compared with what is in place after it is undone.
        gClassProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
        EXPECT_EQ(tkSubclassWindow(edit, firstProc), 1);
        // The second procedure is turned away and not chained, so its counter must stay at 0.
        EXPECT_EQ(tkSubclassWindow(edit, secondProc), 0);
        SetWindowTextA(edit, "abc");
        // Setting the text sends WM_SETTEXT through the window procedure, so the counter has moved
        // by now.
        EXPECT_GT(gFirstCalls, 0);
        EXPECT_EQ(gSecondCalls, 0);
        EXPECT_EQ(textOf(edit), "abc") << "the class procedure still runs";
        tkUnsubclassWindow(edit);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC)), gClassProc);
        // Undoing the subclassing puts the procedure back but leaves this property on the window,
        // and the window is refused from then on.
        EXPECT_NE(GetPropA(edit, "schi"), nullptr) << "the property stays";
        EXPECT_EQ(tkSubclassWindow(edit, secondProc), 0) << "once subclassed, always refused";
    });
}
