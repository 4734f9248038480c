// The parsers take any bytes: a truncated, padded or hostile block is refused
// without reading outside it (the sanitizer build checks the reads).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resource/resource.h"
#include "platform/resource/resource_header.h"
#include "platform/resource/templates.h"

namespace {

std::vector<unsigned char> bytesOf(LPCSTR name, LPCSTR type) {
    HRSRC r = FindResourceA(nullptr, name, type);
    const auto* p = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, r)));
    return p ? std::vector<unsigned char>(p, p + SizeofResource(nullptr, r)) : std::vector<unsigned char>();
}

// Each parser accepts its resource whole and refuses every shorter prefix
// and the resource with a byte added. Each prefix is copied to a buffer of
// its own size so that an overread shows under the sanitizer.
template <typename Parse>
void refusesTruncatedAndPadded(const std::vector<unsigned char>& whole, Parse parse) {
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(parse(whole.data(), whole.size()));
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::vector<unsigned char> prefix(whole.begin(), whole.begin() + static_cast<long>(n));
        EXPECT_FALSE(parse(prefix.empty() ? nullptr : prefix.data(), n)) << "prefix of " << n << " bytes";
    }
    std::vector<unsigned char> padded = whole;
    padded.push_back(0);
    EXPECT_FALSE(parse(padded.data(), padded.size()));
}

TEST(ResourceParse, MenuAcceleratorsAndDialogRefuseTruncatedData) {
    refusesTruncatedAndPadded(bytesOf("MainMenu0", RT_MENU), [](const void* p, std::size_t n) {
        std::vector<MenuTemplateItem> bar;
        return resParseMenu(p, n, bar);
    });
    refusesTruncatedAndPadded(bytesOf("StandardHelpAccelerator", RT_ACCELERATOR), [](const void* p, std::size_t n) {
        std::vector<AccelTemplateEntry> t;
        return resParseAccelerators(p, n, t);
    });
    refusesTruncatedAndPadded(bytesOf(MAKEINTRESOURCEA(1022), RT_DIALOG), [](const void* p, std::size_t n) {
        DialogTemplate d;
        return resParseDialog(p, n, d);
    });
}

TEST(ResourceParse, HostileMenuNestingAndCountsAreRefused) {
    // Popups nested far deeper than any menu: each level one popup item.
    std::vector<unsigned char> deep;
    for (int i = 0; i < 10000; ++i) {
        const unsigned char level[] = {1, 0, 0x10, 0, 0, 0, 0, 0, 0, 0};  // count 1, MF_POPUP, id 0, no text
        deep.insert(deep.end(), std::begin(level), std::end(level));
    }
    deep.insert(deep.end(), {0, 0});
    std::vector<MenuTemplateItem> bar;
    EXPECT_FALSE(resParseMenu(deep.data(), deep.size(), bar));

    // Counts and lengths that promise more than there is.
    const unsigned char bigCount[] = {0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_FALSE(resParseMenu(bigCount, sizeof bigCount, bar));
    const unsigned char longText[] = {1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 'a'};
    EXPECT_FALSE(resParseMenu(longText, sizeof longText, bar));

    std::vector<AccelTemplateEntry> accel;
    const unsigned char accelCount[] = {2, 0, 1, 0x70, 0, 0x35, 0x4E};
    EXPECT_FALSE(resParseAccelerators(accelCount, sizeof accelCount, accel));
}

TEST(ResourceParse, CursorNeedsHotSpotAndPngSignature) {
    std::vector<unsigned char> cursor = bytesOf("ZOOMIN", RT_CURSOR);
    CursorTemplate t;
    ASSERT_TRUE(resParseCursor(cursor.data(), cursor.size(), t));
    for (std::size_t n : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{11}}) {
        std::vector<unsigned char> prefix(cursor.begin(), cursor.begin() + static_cast<long>(n));
        EXPECT_FALSE(resParseCursor(prefix.data(), n, t)) << n;
    }
    cursor[5] = 'X';  // inside the PNG signature
    EXPECT_FALSE(resParseCursor(cursor.data(), cursor.size(), t));
    EXPECT_EQ(t.png, nullptr);
}

TEST(ResourceParse, HeaderAndTextsStayInsideTheData) {
    std::vector<unsigned char> data = bytesOf(MAKEINTRESOURCEA(1002), "CUSTOMDIALOG");
    ResourceHeader h;
    EXPECT_FALSE(resReadHeader(data.data(), RESOURCE_HEADER_SIZE - 1, h));
    EXPECT_EQ(h.top, 0);
    EXPECT_FALSE(resReadHeader(nullptr, 100, h));
    EXPECT_TRUE(resReadHeader(data.data(), RESOURCE_HEADER_SIZE, h));

    // The title without its NUL: what is there, reported as unterminated.
    std::vector<unsigned char> cut(data.begin(), data.end() - 1);
    std::size_t offset = RESOURCE_HEADER_SIZE;
    std::string text;
    EXPECT_FALSE(resReadText(cut.data(), cut.size(), offset, text));
    EXPECT_EQ(text, "Edit Strip");
    EXPECT_EQ(offset, cut.size());
    EXPECT_FALSE(resReadText(cut.data(), cut.size(), offset, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(resHeaderText(cut.data(), cut.size(), 0), "Edit Strip");
    EXPECT_EQ(resHeaderText(cut.data(), cut.size(), 1), "");
    EXPECT_EQ(resHeaderText(data.data(), RESOURCE_HEADER_SIZE, 0), "");
    EXPECT_EQ(resHeaderText(data.data(), data.size(), -1), "");

    offset = RESOURCE_HEADER_SIZE;
    EXPECT_TRUE(resReadText(data.data(), data.size(), offset, text));
    EXPECT_EQ(text, "Edit Strip");
    EXPECT_EQ(offset, data.size());
}

}  // namespace
