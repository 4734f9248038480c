// Lists, deletion, templates and the "Map Draw Tools" settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/settings/settings_keys.h"
#include "foundation/settings_registry.h"
#include "drawing_fixture.h"
#include "data/map/drawing/drawing_objects.h"
#include "support/scratch.h"
#include "foundation/font_record.h"

using namespace zuvtest;

namespace {

using DrawingLists = DrawingObjects;

// With x 0 and x 2 selected, the vertex at x 1 has to become the head of the chain with both links
// null, so the deletion must move the head and also cut the link to the old tail.
TEST_F(DrawingLists, DeletingTheEndsOfAThreeVertexLineLeavesOneVertexInTheList) {
    MapLine* line = addLine({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 3);
    line->vertices->selected = 1;
    line->vertices->next->next->selected = 1;
    mwDeleteSelectedLineVertices();
    ASSERT_EQ(mwLineList, line);
    EXPECT_EQ(line->vertexCount, 1);
    ASSERT_NE(line->vertices, nullptr);
    EXPECT_EQ(line->vertices->x, 1);
    EXPECT_EQ(line->vertices->next, nullptr);
    EXPECT_EQ(line->vertices->prev, nullptr);
    // The one-vertex line is kept; even every vertex gone leaves it there.
    line->vertices->selected = 1;
    mwDeleteSelectedLineVertices();
    EXPECT_EQ(mwLineList, line);
    EXPECT_EQ(line->vertexCount, 0);
    EXPECT_EQ(line->vertices, nullptr);
}

// Which objects of a list of three are selected, and what is left in order.
struct DeleteCase {
    bool selected[3];
    const char* left;  // indices of the objects left, head first
};
// The cases cover the head, the middle, the tail, both ends, all and none. For example, {true,
// false, true} deletes objects 0 and 2 and leaves "1", which is then head and tail at once.
const DeleteCase kDeleteCases[] = {
    {{true, false, false}, "12"}, {{false, true, false}, "02"}, {{false, false, true}, "01"},
    {{true, false, true}, "1"},   {{true, true, true}, ""},     {{false, false, false}, "012"},
};

// T appears in no parameter, so the caller names it while Add and Head are deduced. The head comes
// from a callable and not as a pointer, because remove() can change it and it has to be read again
// afterwards.
template <class T, class Add, class Head>
void runDeleteCases(Add add, Head head, void (*remove)()) {
    for (const DeleteCase& c : kDeleteCases) {
        T* objects[3];
        // Inserted at the head: add in reverse so that object 0 is the head.
        for (int i = 2; i >= 0; --i) objects[i] = add();
        for (int i = 0; i < 3; ++i) objects[i]->selected = c.selected[i];
        remove();
        // The survivors are spelled by index in list order, so a wrong order fails as well as a
        // wrong set. Deleted objects are compared by address alone and not read; listOf checks the
        // prev links on the way.
        std::string left;
        for (T* o : listOf(head()))
            for (int i = 0; i < 3; ++i)
                if (o == objects[i]) left += char('0' + i);
        EXPECT_EQ(left, c.left) << c.selected[0] << c.selected[1] << c.selected[2];
        // Clears what this case left, up to three objects, so that the next one starts with empty
        // lists.
        mwDeleteAllMapObjects();
    }
}

TEST_F(DrawingLists, DeletingSelectedObjectsRelinksEveryListAndMovesTheHead) {
    runDeleteCases<MapLine>([] { return addLine({{0, 0, 0}, {1, 1, 0}}); }, [] { return mwLineList; },
                            mwDeleteSelectedMapLines);
    runDeleteCases<MapShape>([] { return addShape(1, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}); },
                             [] { return mwShapeList; }, mwDeleteSelectedMapShapes);
    runDeleteCases<MapText>([] { return addText("a", {0, 0, 0}); }, [] { return mwTextList; },
                            mwDeleteSelectedMapTexts);
}

TEST_F(DrawingLists, DeleteAllEmptiesEveryListAndDoesNothingOnEmptyOnes) {
    // The lists are still empty here, so this call covers the case with nothing to delete.
    mwDeleteAllMapObjects();
    EXPECT_FALSE(mwHasMapObjects());
    addLine({{0, 0, 0}, {1, 0, 0}});
    addShape(2, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
    addText("t", {0, 0, 0});
    EXPECT_TRUE(mwHasMapObjects());
    mwDeleteAllMapObjects();
    EXPECT_EQ(mwLineList, nullptr);
    EXPECT_EQ(mwShapeList, nullptr);
    EXPECT_EQ(mwTextList, nullptr);
}

TEST_F(DrawingLists, StringsAreCutAt254Characters) {
    // The temporary string ends with this statement, so the length below is read from the text's
    // own storage.
    MapText* t = addText(std::string(300, 'x').c_str(), {0, 0, 0});
    EXPECT_EQ(std::strlen(t->string), 254u);
}

// Texts once shared font records that nobody owned; each copy now owns its
// own, so freeing one text leaves every other font intact.
TEST_F(DrawingLists, EachTextOwnsACopyOfItsFont) {
    // A font value stands either for a stock number or for a FontRecord; ouFontRecordOf gives the
    // record, or null for a stock number.
    FontRecord* loose = new FontRecord;
    loose->height = 17;
    std::strcpy(loose->faceName, "Serif");
    MapText* a = addText("a", {0, 0, 0});
    a->font.set(ouFontValueOf(loose));
    delete loose;  // the text keeps its own copy
    ASSERT_NE(ouFontRecordOf(a->font.value), nullptr);
    EXPECT_EQ(ouFontRecordOf(a->font.value)->height, 17);

    MapText* b = new MapText(*a);
    // The links are cleared before the insertion so that the copy does not bring along a's place
    // in the list.
    b->next = b->prev = nullptr;
    mwInsertMapText(b);
    // The values must differ because each stands for the record of its own text; equal ones would
    // mean that b still uses the font of a, which is deleted below.
    EXPECT_NE(b->font.value, a->font.value);
    EXPECT_STREQ(ouFontRecordOf(b->font.value)->faceName, "Serif");
    a->selected = 1;
    mwDeleteSelectedMapTexts();
    EXPECT_EQ(ouFontRecordOf(b->font.value)->height, 17);

    // Stock fonts are kept as numbers.
    b->font.set(1);
    EXPECT_EQ(b->font.value, 1);
    // Copying a stock font must not make a record: the copy holds the number 1 as well.
    EXPECT_EQ(ouFontRecordOf(MapTextFont(b->font).value), nullptr);
}

TEST(DrawToolSettings, AFileWithoutTheSectionGivesTheBuiltInTemplates) {
    ScratchDir dir;
    const std::string file = dir.write("none.ini", "[Other]\nKey=1\n");
    // Four settings are moved off their defaults first, so the read has to put them back itself:
    // width 9 to 1, fill pattern 3 to 999, font 0 to 2 and the ovals from hidden to shown.
    mwDefaultLine.line.width = 9;
    mwDefaultShape.fillPattern = 3;
    mwDefaultText.font.value = 0;
    mwShowOvals = 0;
    stReadBlock(stMapDrawToolsBlock(), file.c_str(), StMode::Defaults);
    const MapLine& l = mwDefaultLine;
    EXPECT_EQ(l.line.kind, 0);
    EXPECT_EQ(l.line.colour, 1);
    EXPECT_EQ(l.line.width, 1);
    EXPECT_EQ(l.line.style, 0);
    EXPECT_EQ(l.arrowType, 0);
    EXPECT_EQ(l.arrowLength, 18);
    EXPECT_EQ(l.arrowWidth, 8);
    const MapShape& s = mwDefaultShape;
    EXPECT_EQ(s.line.kind, 1);
    EXPECT_EQ(s.line.colour, 1);
    EXPECT_EQ(s.line.width, 1);
    EXPECT_EQ(s.line.style, 0);
    EXPECT_EQ(s.fillPattern, 999);
    EXPECT_EQ(s.fillColour, 1);
    const MapText& t = mwDefaultText;
    EXPECT_EQ(t.line.kind, 3);
    EXPECT_EQ(t.line.colour, 1);
    EXPECT_EQ(t.font.value, 2);
    EXPECT_EQ(t.filled, 0);
    EXPECT_EQ(t.fillColour, 2);
    EXPECT_STREQ(t.string, "text");
    for (BYTE shown : {mwShowLines, mwShowRectangles, mwShowOvals, mwShowTexts}) EXPECT_EQ(shown, 1);
}

TEST(DrawToolSettings, ATemplateWidthSavedAsDefaultsComesBackAtTheNextStart) {
    ScratchDir dir;
    const std::string file = dir.file("zuv.ini");
    // The templates are globals shared by the tests, so the line template is kept here and put
    // back at the end.
    const MapLine saved = mwDefaultLine;
    mwDefaultLine.line.width = 3;
    stWriteBlock(stMapDrawToolsBlock(), file.c_str());
    // Changed again between write and read, so that the 3 expected below can come from the file
    // alone.
    mwDefaultLine.line.width = 1;
    stReadBlock(stMapDrawToolsBlock(), file.c_str(), StMode::Defaults);
    EXPECT_EQ(mwDefaultLine.line.width, 3);
    const std::string text = readWholeFile(file);
    EXPECT_NE(text.find("MLine Width=3"), std::string::npos) << text;
    // Style is written before Width, as the file has always had it.
    EXPECT_LT(text.find("MLine Style"), text.find("MLine Width"));
    mwDefaultLine = saved;
}

TEST(DrawToolSettings, ATemplateFontReadFromTheFileBelongsToTheTemplate) {
    ScratchDir dir;
    const std::string file =
        dir.write("font.ini", "[Map Draw Tools]\nMText Font=-13 0 0 0 700 1 0 0 0 0 0 0 0 \"Mono\"\n");
    stReadBlock(stMapDrawToolsBlock(), file.c_str(), StMode::Defaults);
    const FontRecord* r = ouFontRecordOf(mwDefaultText.font.value);
    ASSERT_NE(r, nullptr);
    // The record lies inside the template itself, so r is valid only as long as the template keeps
    // this font.
    EXPECT_EQ(r, &mwDefaultText.font.record);
    EXPECT_EQ(r->weight, 700);
    EXPECT_STREQ(r->faceName, "Mono");
    // Puts back stock font 2, the built-in default, for later users of the template; r is not to
    // be read after this.
    mwDefaultText.font.set(2);
}

}  // namespace
