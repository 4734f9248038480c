// The standard dialogs answered by injected keys and clicks: messages and
// their line layout, inquiries, number, text and name input, the option
// choice, the object list and the replace question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/geology/boreholes/borehole.h"
#include "data/mesh/mesh_options.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "ui/select/selection/selection_lists.h"
#include "services_fixture.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "support/scratch.h"
#include "data/common/module_codes.h"
#include "ui/common/object_dialogs.h"

namespace {

// A text of `n` words of `w` characters.
std::string words(int n, int w) {
    std::string t;
    for (int i = 0; i < n; ++i) {
        if (i) t += ' ';
        // Each word repeats one letter, so words(3, 4) is "aaaa bbbb cccc". The modulus starts
        // again at 'a' after 'z', which the 40-word case below reaches.
        t += std::string(static_cast<std::size_t>(w), static_cast<char>('a' + i % 26));
    }
    return t;
}

}  // namespace

// Static 4 is expected to show in every case, with static 3 added for a second line and static 5
// for a third. The three statics are read while the message is up, since the dialog is hidden
// again by the time gnMessage returns.
TEST(MessageBox, LinesFollowTheWidthOfTheText) {
    runServices([] {
        struct Case {
            std::string text;
            bool top, bottom;  // statics 3 and 5 shown
        };
        // The dialog is looked up first because its static 3 serves as the measuring control
        // before any message has been shown.
        tkFindWindow(16, 1, 1);
        HWND firstLine = dialogItem(16, 3);
        const int width = gniLineWidth(16, 3, 380);
        EXPECT_LE(width, 380);
        // The text grows until one more x would pass the limit, so it is the longest run that
        // still fits. Measuring it in the control itself keeps the case at the edge whatever font
        // the static uses. The blank added afterwards gives the layout a place to break.
        std::string oneWide;
        while (gniMeasureInControl((oneWide + "x").c_str(), firstLine) <= width) oneWide += "x";
        oneWide += " xx";  // just over: the wrapped layout, two lines
        // The flags follow from the number of lines: one line leaves both outer statics hidden,
        // two lines show the top one, and three lines show both.
        const Case cases[] = {
            {"Short.", false, false},
            {oneWide, true, false},
            {words(3, 4), false, false},
            {words(40, 6), true, true},
            // A long word with no blank is cut after the overflowing character.
            {std::string(2000, 'w'), true, true},
        };
        for (const Case& c : cases) {
            std::string seen[3];
            bool shown[3] = {};
            // The step has to be in place before gnMessage is called, because the call returns
            // only after the dialog has been answered.
            zuvtest::IdleScript script({whenShown(16, [&] {
                for (int i = 0; i < 3; ++i) {
                    seen[i] = itemText(16, 3 + i);
                    shown[i] = itemVisible(16, 3 + i);
                }
                EXPECT_EQ(zuvtest::text(tkGetWindowHandle(16)), "Stop");
                typeKey(VK_RETURN);
            })});
            gnMessage(mkStop, c.text.c_str());
            EXPECT_EQ(shown[0], c.top) << c.text.size();
            EXPECT_TRUE(shown[1]);
            EXPECT_EQ(shown[2], c.bottom) << c.text.size();
            for (const std::string& line : seen) {
                // A line stays within 254 characters. It may be wider than the limit by one
                // character, because a word without blanks is cut after the character that
                // overflows; for the long case that character is a "w". Three such lines hold at
                // most 762 characters, so the text of 2000 is not shown whole, and only the size
                // of its lines is checked.
                EXPECT_LE(line.size(), 254u);
                EXPECT_LE(gniMeasureInControl(line.c_str(), firstLine), width + gniMeasureInControl("w", firstLine));
            }
            // Without a top line the text was not wrapped, so the middle static must hold it
            // unchanged.
            if (!c.top) {
                EXPECT_EQ(seen[1], c.text);
            }
            // Each answer must hide the dialog again, as the step of the next case waits for the
            // same dialog 16 to be shown.
            EXPECT_FALSE(tkIsWindowShown(16));
        }
    });
}

// Both steps wait for the same dialog, and the second can run only if Escape left it open. Had
// Escape closed it, gnMessage would return with steps at 1 instead of 2.
TEST(MessageBox, OnlyOkClosesAMessage) {
    runServices([] {
        int steps = 0;
        zuvtest::IdleScript script({whenShown(16, [&] { ++steps, typeKey(VK_ESCAPE); }),
                                    whenShown(16, [&] { ++steps, clickItem(16, 1); })});
        gnMessage(mkInformation, "Done.");
        EXPECT_EQ(steps, 2);
    });
}

// Each kind shows its picture in control 10 beside the text (the sign's own
// colour is there), whichever of the three message dialogs asks; a kind of
// no known picture shows none.
TEST(MessageBox, EachKindShowsItsPicture) {
    runServices([] {
        struct Case {
            int kind;
            std::uint32_t colour;  // 0: no picture
        } cases[] = {{mkStop, 0xE00000}, {mkInformation, 0x0000A0}, {mkInquiry, 0x0000A0}, {mkWarning, 0xFFE000},
                     {7, 0}};
        // How many pixels of the colour control 10 of dialog n shows.
        auto count = [](int n, std::uint32_t colour) {
            // The picture is counted from the composed pixels of the control, so the test sees
            // what is drawn and not which picture was asked for.
            platform::Surface s;
            EXPECT_TRUE(platform::wmComposeWindow(dialogItem(n, 10), s));
            int k = 0;
            // The mask drops the top byte of a pixel, leaving the 24 bits in which the colours of
            // the table are written.
            for (std::uint32_t p : s.pixels) k += (p & 0xFFFFFF) == colour;
            return k;
        };
        for (const Case& c : cases) {
            // A step that never ran leaves -1, which fails the check for a picture as well as the
            // check for none.
            int seen = -1;
            // The kind without a picture is searched for the colour of the stop sign. Searching
            // for 0 itself would count black pixels, which text or lines could supply.
            const std::uint32_t colour = c.colour ? c.colour : 0xE00000;
            zuvtest::IdleScript script({whenShown(16, [&] {
                seen = count(16, colour);
                typeKey(VK_RETURN);
            })});
            gnMessage(c.kind, "A message.");
            if (c.colour)
                EXPECT_GT(seen, 20) << c.kind;
            else
                EXPECT_EQ(seen, 0);
        }
        unsigned char answer = 0;
        int inquiry = -1, three = -1;
        // One script serves two calls, so its steps stand in the order in which the dialogs open:
        // 17 for the first inquiry, then 31 for the one with three buttons.
        zuvtest::IdleScript script({whenShown(17, [&] {
                                        inquiry = count(17, 0x0000A0);
                                        typeKey(VK_RETURN);
                                    }),
                                    whenShown(31, [&] {
                                        three = count(31, 0xFFE000);
                                        clickItem(31, 2);
                                    })});
        gnInquiry(mkInquiry, "Go on?", &answer);
        // The result is not looked at here, since only the picture matters; the three null
        // captions leave the dialog its default ones.
        gnInquiryYesNoCancel(mkWarning, "Save?", nullptr, nullptr, nullptr);
        EXPECT_GT(inquiry, 20);
        EXPECT_GT(three, 20);
    });
}

TEST(MessageBox, TheStopMessagePicture) {
    runServices([] {
        zuvtest::IdleScript script({whenShown(16, [] {
            // The picture is saved while the dialog is still up; the Return below ends the
            // message.
            const std::string path = zuvtest::savePng(tkGetWindowHandle(16), "stop-message");
            EXPECT_FALSE(path.empty());
            // The copy is made only when the variable is set, as getenv gives null otherwise.
            // Overwriting has to be asked for, because copy_file reports an error when the target
            // exists.
            if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
                std::filesystem::copy_file(path, std::string(docs) + "/stop-message.png",
                                           std::filesystem::copy_options::overwrite_existing);
            typeKey(VK_RETURN);
        })});
        gnOutOfMemory("trBuildTriangles");
    });
}

TEST(Inquiry, AnswersComeFromTheButtons) {
    runServices([] {
        // The start value 9 is neither of the two answers, so the first check also proves that the
        // inquiry wrote its result.
        unsigned char answer = 9;
        {
            // Return stands for OK and gives 1, while a click on button 2 in the next block gives
            // 0.
            zuvtest::IdleScript script({whenShown(17, [] { typeKey(VK_RETURN); })});
            gnInquiry(mkInquiry, "Go on?", &answer);
            EXPECT_EQ(answer, 1);
        }
        {
            zuvtest::IdleScript script({whenShown(17, [] { clickItem(17, 2); })});
            gnInquiry(mkWarning, "Go on?", &answer);
            EXPECT_EQ(answer, 0);
        }
        {
            std::string yes, no;
            // The captions are collected in the step, while they are in force; the checks after
            // the call find the standard ones in the same controls.
            zuvtest::IdleScript script({whenShown(17, [&] {
                yes = itemText(17, 1);
                no = itemText(17, 2);
                clickItem(17, 1);
            })});
            gnInquiryYesNo(mkInquiry, "Keep it?", &answer);
            EXPECT_EQ(answer, 1);
            EXPECT_EQ(yes, "Yes");
            EXPECT_EQ(no, "No");
            // The captions are back for the next inquiry.
            EXPECT_EQ(itemText(17, 1), "OK");
            EXPECT_EQ(itemText(17, 2), "Cancel");
        }
        // The button ids do not follow the order of the results: button 1 gives 1 for Yes, button
        // 3 gives 0 for No, and button 2 gives -1 for Cancel. Reading the captions in the order 1,
        // 3, 2 therefore yields "Yes|No|Cancel".
        const struct {
            int button;
            int result;
        } three[] = {{1, 1}, {3, 0}, {2, -1}};
        for (const auto& c : three) {
            std::string captions;
            zuvtest::IdleScript script({whenShown(31, [&] {
                captions = itemText(31, 1) + "|" + itemText(31, 3) + "|" + itemText(31, 2);
                clickItem(31, c.button);
            })});
            EXPECT_EQ(gnInquiryYesNoCancel(mkInquiry, "Save first?", nullptr, nullptr, nullptr), c.result);
            EXPECT_EQ(captions, "Yes|No|Cancel");
        }
    });
}

TEST(InputDialogs, NumbersRefuseTextThatIsNotANumber) {
    runServices([] {
        std::vector<std::string> messages;
        double value = 2.5;
        // All five steps belong to one call of gnInputReal. A refused entry opens message 16 and
        // then leads back to dialog 23, so "12abc" and the empty text each cost a message before "
        // 7.25 " is taken, with the blanks around it ignored.
        zuvtest::IdleScript script({
            whenShown(23, [] {
                SetWindowTextA(dialogItem(23, 3), "12abc");
                clickItem(23, 1);
            }),
            whenShown(16, [&] {
                // The message fits on one line, so its whole text is in the middle static.
                messages.push_back(itemText(16, 4));
                typeKey(VK_RETURN);
            }),
            whenShown(23, [] {
                SetWindowTextA(dialogItem(23, 3), "");
                clickItem(23, 1);
            }),
            whenShown(16, [&] {
                messages.push_back(itemText(16, 4));
                typeKey(VK_RETURN);
            }),
            whenShown(23, [] {
                SetWindowTextA(dialogItem(23, 3), " 7.25 ");
                clickItem(23, 1);
            }),
        });
        EXPECT_TRUE(gnInputReal(&value, 2, 0.0, 10.0, "Elevation:", "Set Elevation"));
        EXPECT_DOUBLE_EQ(value, 7.25);
        // This stops the test when a message is missing, because indexing an empty vector would be
        // undefined.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0], "\"12abc\" is not a number.  Please enter a number.");

        // Limits clamp; Cancel leaves the value alone.
        {
            zuvtest::IdleScript s({whenShown(23, [] {
                SetWindowTextA(dialogItem(23, 3), "99");
                clickItem(23, 1);
            })});
            // An entry beyond the limit opens no message: 99 comes back as 10, and the call still
            // reports success.
            EXPECT_TRUE(gnInputReal(&value, 2, 0.0, 10.0, "Elevation:", "Set Elevation"));
            EXPECT_DOUBLE_EQ(value, 10.0);
        }
        {
            zuvtest::IdleScript s({whenShown(23, [] {
                SetWindowTextA(dialogItem(23, 3), "3");
                clickItem(23, 2);
            })});
            // The value stays at the 10 left by the clamped entry, not the 3 that was typed before
            // Cancel.
            EXPECT_FALSE(gnInputReal(&value, 2, 0.0, 10.0, "Elevation:", "Set Elevation"));
            EXPECT_DOUBLE_EQ(value, 10.0);
        }
        long count = 4;
        {
            // The whole-number dialog refuses 3.5 with a message although it is a valid real
            // number, then accepts 12.
            zuvtest::IdleScript s({whenShown(48, [] {
                                       SetWindowTextA(dialogItem(48, 3), "3.5");
                                       clickItem(48, 1);
                                   }),
                                   whenShown(16, [] { typeKey(VK_RETURN); }),
                                   whenShown(48, [] {
                                       SetWindowTextA(dialogItem(48, 3), "12");
                                       clickItem(48, 1);
                                   })});
            EXPECT_TRUE(gnInputLong(&count, 1, 100, "Count:", "Copies"));
            EXPECT_EQ(count, 12);
        }
    });
}

TEST(InputDialogs, ReservedNamesAreRefusedCaseSensitively) {
    runServices([] {
        char name[256] = "";
        std::string warning;
        unsigned char cancelled = 9;
        // The two entries differ only in their first letter. "elevation" is refused and the dialog
        // is shown again; "Elevation" passes and is stored as typed.
        zuvtest::IdleScript script({
            whenShown(49, [] {
                SetWindowTextA(dialogItem(49, 3), "elevation");
                clickItem(49, 1);
            }),
            whenShown(16, [&] {
                // This warning takes two lines, so it is put together from statics 3 and 4. The
                // break swallowed a blank, which is added again to match the full sentence.
                warning = zuvtest::text(tkGetWindowHandle(16)) + ": " + itemText(16, 3) + " " + itemText(16, 4);
                typeKey(VK_RETURN);
            }),
            whenShown(49, [] {
                SetWindowTextA(dialogItem(49, 3), "Elevation");
                clickItem(49, 1);
            }),
        });
        gnInputName("Name:", name, &cancelled);
        EXPECT_EQ(cancelled, 0);
        EXPECT_STREQ(name, "Elevation");
        EXPECT_EQ(warning, "Warning: The name \"elevation\" is reserved by ZUV for internal use.  Please choose "
                           "another name.");
    });
}

// Shift held as OK is pressed changes nothing: the choice is the option
// checked (a caller taking 0 or 1 got option 2 for option 1, and 2 for
// option 2).
TEST(OptionDialog, ShiftLeavesTheCheckedOption) {
    runServices([] {
        for (const int option : {0, 1}) {
            SCOPED_TRACE(option);
            // The selection starts at the other option, so a dialog that ignored the buttons and
            // returned its input would fail.
            int selection = 1 - option;
            std::string help;
            // A styled radio button checks itself and reports its press.
            const int id = 4 + option, other = 5 - option;
            zuvtest::IdleScript script({whenShown(92, [&] {
                                            // BM_SETCHECK changes only the button it is sent to,
                                            // so the other one is cleared by hand before this one
                                            // is checked. The press is then reported to the dialog
                                            // as the button itself would do it.
                                            SendMessageA(dialogItem(92, other), BM_SETCHECK, BST_UNCHECKED, 0);
                                            SendMessageA(dialogItem(92, id), BM_SETCHECK, BST_CHECKED, 0);
                                            SendMessageA(tkGetWindowHandle(92), TKM_PRESS, id,
                                                         reinterpret_cast<LPARAM>(dialogItem(92, id)));
                                        }),
                                        whenShown(92, [&] {
                                            // The help text is read while the dialog is open.
                                            // Control 5 is the second option in both passes, so
                                            // the expected text is "Lines only" whichever option
                                            // is checked.
                                            help = tkFindWindowControl(92, 5, 0) ? tkFindWindowControl(92, 5, 0)->helpText
                                                                                 : "";
                                            platform::wmInputKey(VK_SHIFT, true);
                                            clickItem(92, 1);
                                        })});
            // The result tells whether the dialog was cancelled: false after OK and true after
            // Cancel, the reverse of gnInputReal.
            EXPECT_FALSE(gnSelectOption("Print", "Shaded", "Wireframe", "Shade it", "Lines only", &selection));
            // Shift is released only after the dialog has ended, so it is held through the whole
            // click on OK. Draining the messages keeps the key from reaching the next dialog.
            platform::wmInputKey(VK_SHIFT, false);
            tkDrainMessages();
            EXPECT_EQ(selection, option);
            EXPECT_EQ(help, "Lines only");
            zuvtest::IdleScript cancel({whenShown(92, [] { clickItem(92, 2); })});
            // Cancel must leave the selection at the option chosen just before.
            EXPECT_TRUE(gnSelectOption("Print", "Shaded", "Wireframe", "", "", &selection));
            EXPECT_EQ(selection, option);
        }
    });
}

TEST(OptionDialog, ClickedOptionsAreChosen) {
    runServices([] {
        // Clicks on the radio buttons themselves, as the user makes them.
        int selection = 0;
        // The selection goes from 0 to 1, back to 0 and to 1 again, so the result shows that the
        // last click counts and that each option can be chosen again.
        zuvtest::IdleScript script({whenShown(92, [] { clickItem(92, 5); }),
                                    whenShown(92, [] { clickItem(92, 4); }),
                                    whenShown(92, [] { clickItem(92, 5); }),
                                    whenShown(92, [] { clickItem(92, 1); })});
        EXPECT_FALSE(gnSelectOption("Print", "Shaded", "Wireframe", "", "", &selection));
        EXPECT_EQ(selection, 1);
        // This run starts from the 1 left by the first, so it also covers moving away from a
        // second option that was checked at the start.
        zuvtest::IdleScript back({whenShown(92, [] { clickItem(92, 4); }), whenShown(92, [] { clickItem(92, 1); })});
        EXPECT_FALSE(gnSelectOption("Print", "Shaded", "Wireframe", "", "", &selection));
        EXPECT_EQ(selection, 0);
    });
}

TEST(DuplicateNodes, TheClickedActionIsKeptOnOkAndRestoredOnCancel) {
    runServices([] {
        // The dialog edits this global directly, so the test fixes its start value; control 7
        // stands for the value 1.
        mesh2DOptions.removeDuplicateOption = 0;
        unsigned char cancelled = 9;
        // The same click on control 7 is made in both runs, and only the closing button differs: 2
        // must put the 0 back, and 1 must keep the 1.
        zuvtest::IdleScript script({whenShown(60, [] { clickItem(60, 7); }), whenShown(60, [] { clickItem(60, 2); })});
        gnDuplicateNodeOptions(&cancelled);
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(mesh2DOptions.removeDuplicateOption, 0);
        zuvtest::IdleScript again({whenShown(60, [] { clickItem(60, 7); }), whenShown(60, [] { clickItem(60, 1); })});
        gnDuplicateNodeOptions(&cancelled);
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(mesh2DOptions.removeDuplicateOption, 1);
    });
}

TEST(ObjectList, OkSelectsExactlyTheMarkedObjects) {
    runServices([] {
        Borehole b[3] = {};
        BoreholeContact top[3] = {};
        // Each borehole gets a single contact that points back to it, and the boreholes are
        // chained through next. The selection works with contacts, while the names come from the
        // boreholes.
        for (int i = 0; i < 3; ++i) {
            std::snprintf(b[i].name, sizeof b[i].name, "well %d", i + 1);
            top[i].borehole = &b[i];
            b[i].contacts = &top[i];
            b[i].next = i < 2 ? &b[i + 1] : nullptr;
        }
        // The global list now points at local objects, so it has to be reset before this body
        // returns.
        boreholeList = &b[0];
        ModuleCode = 4;
        // The first well is selected beforehand. That gives the list a marked entry to show, and
        // gives OK something to deselect.
        seInsertBoreholeIntoSelectedBoreholes(&seSelectedBoreholes, &top[0], 0);
        std::string shown;
        unsigned char cancelled = 9;
        zuvtest::IdleScript script({whenShown(30, [&] {
                                        HWND list = dialogItem(30, 3);
                                        char text[64];
                                        // LB_GETTEXT takes no buffer size, so the buffer must be
                                        // large enough for the entry and its mark; "** well 1"
                                        // needs 10 bytes.
                                        SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
                                        shown = text;
                                        // Single mode: a click leaves only the clicked item marked.
                                        SendMessageA(list, LB_SETCURSEL, 2, 0);
                                        // LB_SETCURSEL sends no notification to the parent, so the
                                        // LBN_SELCHANGE that a real click would cause is sent by
                                        // hand.
                                        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(3, LBN_SELCHANGE),
                                                     reinterpret_cast<LPARAM>(list));
                                    }),
                                    whenShown(30, [] { clickItem(30, 1); })});
        gnWinListDialog(&cancelled, 0);
        EXPECT_EQ(shown, "** well 1");
        EXPECT_EQ(cancelled, 0);
        // The mark moved from entry 0 to entry 2, so OK has to remove the first well from the
        // selection as well as add the third.
        EXPECT_FALSE(seInSelection(&seSelectedBoreholes, &top[0]));
        EXPECT_TRUE(seInSelection(&seSelectedBoreholes, &top[2]));
        // The selection refers to contacts on the stack and is emptied while they still exist.
        seClearAllSelections(0);
        boreholeList = nullptr;

        // Nothing of the module's kind: nothing is shown, the flag unwritten.
        ModuleCode = 5;
        cancelled = 9;
        gnWinListDialog(&cancelled, 0);
        EXPECT_EQ(cancelled, 9);
    });
}

TEST(ReplaceCheck, ExistingFilesAreNamedInReverseOrder) {
    runServices([] {
        const zuvtest::ScratchDir scratch;
        const std::filesystem::path dir = scratch.path() / "replace";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "a.dat") << "a";
        std::ofstream(dir / "c.dat") << "c";
        // The middle name must be absent, so that the question has a file to leave out.
        std::filesystem::remove(dir / "b.dat");
        std::string middle;
        // The flag starts as true, so the check for a hidden top line fails if the step never ran.
        bool top = true;
        zuvtest::IdleScript script({whenShown(11, [&] {
            middle = itemText(11, 5);
            top = itemVisible(11, 3);
            clickItem(11, 2);
        })});
        // The names are passed in one string with tabs between them, together with their count. Of
        // the three, only a.dat and c.dat exist, and the question names the later one first.
        // Button 2 agrees to the replacement, which gives 1.
        EXPECT_EQ(ouCheckFile(dir.c_str(), "a.dat\tb.dat\tc.dat", 3), 1);
        EXPECT_EQ(middle, "The following files already exist: c.dat and a.dat");
        EXPECT_FALSE(top);
        zuvtest::IdleScript cancel({whenShown(11, [] { typeKey(VK_ESCAPE); })});
        // Escape refuses the replacement and gives 0.
        EXPECT_EQ(ouCheckFile(dir.c_str(), "a.dat", 1), 0);
        // A file that does not exist needs no question, so the answer is 1 with no step left in
        // the script to give it.
        EXPECT_EQ(ouCheckFile(dir.c_str(), "b.dat", 1), 1);
        std::filesystem::remove_all(dir);
    });
}
