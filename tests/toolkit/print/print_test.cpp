// Printing the graphics window to a PDF file, read back with the outside
// tools: the page size (pdfinfo), the extent of the printed picture
// (ghostscript's bbox device) and the scale legend's text (pdftotext).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "ui/common/shell_options.h"
#include "ui/files/file_filters.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "print_fixture.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/print/print.h"
#include "toolkit/toolkit.h"

namespace {

// Prints windows to a PDF file through a scripted Printing dialog and compares the file with the
// layout the print code worked out. Each test runs inside runPrinting and sets up idle steps
// before calling pnPrintWindow, because the dialog is answered while that call runs. An accepted
// dialog opens the job, drawing follows, and a second call for the same window ends it. The checks
// then read pnCurrentLayout, which is shared state that carries over from one print to the next
// within a test.
struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// The picture: the whole canvas of window 0 in black.
void drawPicture() {
    // The size query and the fill below name no window, so they depend on this selection.
    drSelectCanvas(0, -1);
    int w = 0, h = 0;
    drGetCanvasSize(&w, &h);
    const int xs[4] = {0, w, w, 0};
    const int ys[4] = {0, 0, h, h};
    const double black[3] = {-101.0, 0, 0};
    drFillPolygonInColor(4, xs, ys, black);
}

// One print of window 0 through the Printing dialog, answered by `steps`.
bool printWindow(std::vector<std::function<bool()>> steps) {
    zuvtest::IdleScript script(std::move(steps));
    int ok = 0;
    pnPrintWindow(&ok, 0, -1);
    // After Cancel there is no job, so nothing is drawn and there is nothing for the second call
    // to end.
    if (!ok) return false;
    drawPicture();
    pnPrintWindow(&ok, 0, -1);
    return true;
}

// Takes the size in points from pdfinfo's output: "595.28 x 841.89 pts" gives those two numbers.
// If the tool fails or the line is missing, it returns false and leaves width and height as they
// were.
bool pageSize(const std::string& file, double& width, double& height) {
    std::string out;
    if (!runTool("pdfinfo '" + file + "'", out)) return false;
    std::smatch m;
    const std::regex size(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)");
    if (!std::regex_search(out, m, size)) return false;
    width = std::stod(m[1]);
    height = std::stod(m[2]);
    return true;
}

// Ghostscript's bbox device reports on standard error, which works here because runTool collects
// both streams. The high-resolution line is used since the plain one holds whole points, too
// coarse for a tolerance of 0.5. With several pages the first box found is the one returned.
bool boundingBox(const std::string& file, Box& box) {
    std::string out;
    if (!runTool("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox '" + file + "'", out)) return false;
    std::smatch m;
    const std::regex hires(R"(%%HiResBoundingBox: ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+))");
    if (!std::regex_search(out, m, hires)) return false;
    box = Box{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
    return true;
}

// The picture's box in points from the page's bottom left, by the layout.
Box expectedPicture(const PrintLayout& l, double pageHeightPoints) {
    // The layout counts printer pixels down from the top of the page, while PDF points count up
    // from the bottom. At 300 pixels per inch k is 0.24, so a yOffset of 100 puts the picture's
    // top 24 points below the page's top edge.
    const double k = 72.0 / l.resolution;
    Box b;
    b.left = l.xOffset * k;
    b.right = (l.xOffset + l.canvasWidth * l.xScale) * k;
    b.top = pageHeightPoints - l.yOffset * k;
    b.bottom = pageHeightPoints - (l.yOffset + l.canvasHeight * l.yScale) * k;
    return b;
}

}  // namespace

TEST(Printing, TheGraphicsWindowOnAPdfPage) {
    for (const char* tool : {"pdfinfo", "pdftotext", "gs"}) {
        if (!haveTool(tool)) GTEST_SKIP() << tool << " is missing: install poppler-utils and ghostscript (tools/install-deps)";
    }
    runPrinting([] {
        // The world is 1000 units wide; the check of the printed scale further down relies on this
        // number.
        vwView.viewWindow = ViewWindow{0.0, 1000.0, 0.0, 1000.0};
        const std::string file = printedFile();

        // The frame takes its size when the first dialog shows; the print
        // after it refits to the grown window.
        zuvtest::IdleScript settle({whenShown(19, [] { clickItem(19, 2); })});
        int cancelled = 0;
        pnPrintWindow(&cancelled, 0, -1);
        // A failed ASSERT leaves only this lambda, so control still goes back to runPrinting.
        ASSERT_EQ(cancelled, 0);

        // Without the legend: the picture alone, fitted at 98 %.
        ASSERT_TRUE(printWindow({whenShown(19, [] { clickItem(19, 1); })}));
        ASSERT_TRUE(std::filesystem::exists(file));
        double pageWidth = 0, pageHeight = 0;
        ASSERT_TRUE(pageSize(file, pageWidth, pageHeight));
        EXPECT_NEAR(pageWidth, 595.28, 0.5) << "A4";
        EXPECT_NEAR(pageHeight, 841.89, 0.5);
        // This is a reference, so after each later print l shows the new layout. The scale check
        // in the legend part uses l.xScale in that sense.
        const PrintLayout& l = pnCurrentLayout;
        EXPECT_EQ(l.resolution, 300);
        EXPECT_DOUBLE_EQ(l.xScale, l.yScale);
        int cw = 0, ch = 0;
        drGetWindowCanvasSize(&cw, &ch, 0, -1);
        EXPECT_EQ(l.canvasWidth, cw);
        EXPECT_EQ(l.canvasHeight, ch);
        // The tighter axis takes 98 % of the page from its edge, the other is
        // centred.
        const double pagePixelsX = pageWidth / 72.0 * 300, pagePixelsY = pageHeight / 72.0 * 300;
        // The smaller ratio belongs to the tighter axis. A4 at 300 pixels per inch is about 2480
        // by 3508, so a canvas of 1000 by 800 gives 2.48 against 4.38 and the width decides: the
        // scale is about 2.43, xOffset is 0 and yOffset is about 782.
        if (pagePixelsX / cw < pagePixelsY / ch) {
            EXPECT_NEAR(cw * l.xScale, 0.98 * pagePixelsX, 1.0);
            EXPECT_EQ(l.xOffset, 0.0);
            EXPECT_NEAR(l.yOffset, (pagePixelsY - ch * l.yScale) / 2, 1.0);
        } else {
            EXPECT_NEAR(ch * l.yScale, 0.98 * pagePixelsY, 1.0);
            EXPECT_EQ(l.yOffset, 0.0);
            EXPECT_NEAR(l.xOffset, (pagePixelsX - cw * l.xScale) / 2, 1.0);
        }
        Box box;
        ASSERT_TRUE(boundingBox(file, box));
        const Box want = expectedPicture(l, pageHeight);
        EXPECT_NEAR(box.left, want.left, 0.5);
        EXPECT_NEAR(box.right, want.right, 0.5);
        EXPECT_NEAR(box.bottom, want.bottom, 0.5);
        EXPECT_NEAR(box.top, want.top, 0.5);
        std::string text;
        ASSERT_TRUE(runTool("pdftotext '" + file + "' -", text));
        EXPECT_EQ(text.find("1 inch"), std::string::npos) << "no legend asked for";

        // With the legend, switched on in the page layout.
        ASSERT_TRUE(printWindow({whenShown(19, [] { clickItem(19, 37); }),
                                 whenShown(149, [] { clickItem(149, 11); }),
                                 whenShown(149, [] { clickItem(149, 1); }),
                                 whenOnlyShown(19, 149, [] { clickItem(19, 1); })}));
        EXPECT_EQ(pnCurrentLayout.legendShown, 1);
        // World units per printed inch: the world width over the picture's
        // width in inches.
        EXPECT_NEAR(pnCurrentLayout.scale, 1000.0 / (cw * l.xScale / 300.0), 1e-4);
        const std::string legend = pnScaleLegendText(pnCurrentLayout);
        char expected[64];
        std::snprintf(expected, sizeof expected, "(1 inch = %1.2lf)", pnCurrentLayout.scale);
        EXPECT_EQ(legend, expected);
        // The second print went to the same path, so the text has to be extracted again; the
        // earlier result belongs to the first print.
        ASSERT_TRUE(runTool("pdftotext '" + file + "' -", text));
        EXPECT_NE(text.find(legend), std::string::npos) << text;

        // The legend stays switched on, but a picture that lost its
        // proportions gets none.
        ASSERT_TRUE(printWindow({whenShown(19, [] {
            // The working layout is changed while the dialog is up and before OK is clicked, so
            // the job takes it over. One legend figure can describe the picture only while both
            // axes have the same scale.
            pnWorkingLayout.yScale *= 1.05;
            clickItem(19, 1);
        })}));
        EXPECT_EQ(pnCurrentLayout.legendShown, 1);
        ASSERT_TRUE(runTool("pdftotext '" + file + "' -", text));
        EXPECT_EQ(text.find("1 inch"), std::string::npos) << text;
    });
}

TEST(Printing, CancelOpensNoJob) {
    runPrinting([] {
        const std::string file = printedFile();
        zuvtest::IdleScript script({whenShown(19, [] {
            EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(19), "printing-dialog").empty());
            clickItem(19, 2);
        })});
        // Starting from 7 shows that the call itself writes the 0.
        int ok = 7;
        pnPrintWindow(&ok, 0, -1);
        EXPECT_EQ(ok, 0);
        EXPECT_FALSE(pnPrinting());
        // With 0x4000 a canvas is found only while the window prints, so null means that none was
        // attached.
        EXPECT_EQ(tkGetCanvas(0, -1, 0x4000), nullptr);
        EXPECT_FALSE(std::filesystem::exists(file));
    });
}

TEST(Printing, TheLegendTextsByUnits) {
    PrintLayout l{};
    l.scale = 254.0;
    l.legendUnits = 0;
    EXPECT_EQ(pnScaleLegendText(l), "(1 inch = 254.00)");
    // With units 1 the scale per inch is divided by 2.54: 254 / 2.54 = 100.
    l.legendUnits = 1;
    EXPECT_EQ(pnScaleLegendText(l), "(1 cm = 100.00)");
}

TEST(Printing, DisplayOptionsChooseTheKindOfPicture) {
    runPrinting([] {
        // The option starts at 1 so that the change to 0 can be seen.
        printImageOption = 1;
        zuvtest::IdleScript script({whenShown(19, [] { clickItem(19, 48); }),
                                    whenShown(92, [] { pressRadio(92, 4); }),
                                    whenShown(92, [] { clickItem(92, 1); }),
                                    whenOnlyShown(19, 92, [] { clickItem(19, 2); })});
        int ok = 0;
        pnPrintWindow(&ok, 0, -1);
        EXPECT_EQ(ok, 0);
        // The Printing dialog was cancelled, yet the choice holds, because it was confirmed with
        // OK in its own dialog 92.
        EXPECT_EQ(printImageOption, 0) << "shaded";
        zuvtest::IdleScript cancel({whenShown(92, [] { clickItem(92, 2); })});
        EXPECT_EQ(ouSelectPostscriptImage(), 1);
        EXPECT_EQ(printImageOption, 0) << "Cancel keeps the choice";
    });
}

TEST(Printing, AnotherWindowIsRefittedAndGetsTheJob) {
    runPrinting([] {
        zuvtest::IdleScript first({whenShown(19, [] { clickItem(19, 2); })});
        int ok = 0;
        pnPrintWindow(&ok, 0, -1);
        // The layout stores the window number plus 1000: window 0 is 1000 and window 138 is 1138.
        ASSERT_EQ(pnCurrentLayout.printWindow, 1000);

        tkFindWindow(138, 0, 1);
        drSelectCanvas(138, -1);
        int w = 0, h = 0;
        drGetWindowCanvasSize(&w, &h, 138, -1);
        // These are filled in while the dialog is up. Read after the call, the layout could not
        // show whether the refit came before the dialog.
        int shownFor = -1, shownWidth = 0;
        zuvtest::IdleScript second({whenShown(19, [&] {
            shownFor = pnWorkingLayout.printWindow;
            shownWidth = pnWorkingLayout.canvasWidth;
            clickItem(19, 1);
        })});
        pnPrintWindow(&ok, 138, -1);
        ASSERT_EQ(ok, 1);
        EXPECT_EQ(shownFor, 1138) << "refitted before the dialog shows the layout";
        EXPECT_EQ(shownWidth, w);
        EXPECT_EQ(pnCurrentLayout.canvasHeight, h);
        EXPECT_NE(tkGetCanvas(138, -1, 0x4000), nullptr) << "the plot window prints";
        EXPECT_EQ(tkGetCanvas(0, -1, 0x4000), nullptr);
        pnPrintWindow(&ok, 138, -1);
        EXPECT_EQ(tkGetCanvas(138, -1, 0x4000), nullptr) << "detached after the second call";
        EXPECT_FALSE(pnPrinting());
    });
}

TEST(Printing, APrinterSetUpIsKeptWhenThePrintIsCancelled) {
    runPrinting([] {
        double widthBefore = 0, heightBefore = 0;
        zuvtest::IdleScript script({
            whenShown(19,
                      [&] {
                          // The page size is noted before the set-up opens, and the checks at the
                          // end expect the two lengths swapped.
                          widthBefore = pnCurrentLayout.pageWidth;
                          heightBefore = pnCurrentLayout.pageHeight;
                          clickItem(19, 47);
                      }),
            [] {
                HWND setup = zuvtest::findWindow(nullptr, "Print Setup");
                // Returning false makes the script try this step again later, so it waits until
                // the set-up window and its buttons exist.
                if (!setup || !IsWindowVisible(setup)) return false;
                HWND landscape = GetDlgItem(setup, 1081);
                HWND okButton = GetDlgItem(setup, 1);
                if (!landscape || !okButton) return false;
                // BM_SETCHECK changes one button only and does not clear the others in its group,
                // so portrait has to be unchecked by hand.
                SendMessageA(GetDlgItem(setup, 1080), BM_SETCHECK, BST_UNCHECKED, 0);
                SendMessageA(landscape, BM_SETCHECK, BST_CHECKED, 0);
                zuvtest::injectButton(okButton, 3, 3, zuvtest::kLeft, true);
                zuvtest::injectButton(okButton, 3, 3, zuvtest::kLeft, false);
                return true;
            },
            [] {
                HWND setup = zuvtest::findWindow(nullptr, "Print Setup");
                // Cancel must wait until the set-up is gone and the Printing dialog is back.
                if ((setup && IsWindowVisible(setup)) || !tkIsWindowShown(19)) return false;
                clickItem(19, 2);
                return true;
            },
        });
        int ok = 0;
        pnPrintWindow(&ok, 0, -1);
        EXPECT_EQ(ok, 0);
        EXPECT_GT(heightBefore, widthBefore) << "portrait at first";
        EXPECT_DOUBLE_EQ(pnCurrentLayout.pageWidth, heightBefore) << "landscape after the set-up";
        EXPECT_DOUBLE_EQ(pnCurrentLayout.pageHeight, widthBefore);
        EXPECT_EQ(pnCurrentLayout.printWindow, 1000);
    });
}
