// The resource compiler as a library: scripts written to a scratch folder,
// compiled, and either their bytes or the first fault checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rescomp.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so dir_ and error_ are never shared
// between tests. Expected messages are put together from dir_, which is what allows whole error
// strings to be compared although the folder's name differs on each run.
class Rescomp : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rescomp-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated buffer; the
        // real folder name is read back from that buffer afterwards.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir_ = buf.data();
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Creates parent folders first, so a name such as "sub/b.zrc" works. Binary mode keeps line
    // ends and bytes as given, and the temporary stream closes at the end of its statement, so the
    // text is on disk before a compile reads it.
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = fs::path(dir_) / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // Compiles one script; on success returns the resources, else records
    // the error.
    bool compile(const std::string& text, std::vector<rescomp::CompiledResource>& out) {
        // Each call overwrites the same test.zrc, which is why messages about these scripts name
        // that file.
        return rescomp::compileFiles({write("test.zrc", text)}, out, error_);
    }

    // For scripts that yield exactly one resource. ASSERT macros cannot be used in a function that
    // returns a value, so the checks do not stop it, and the return has to cope with an empty
    // list.
    std::vector<std::uint8_t> only(const std::string& text) {
        std::vector<rescomp::CompiledResource> out;
        EXPECT_TRUE(compile(text, out)) << error_;
        EXPECT_EQ(out.size(), 1u);
        return out.empty() ? std::vector<std::uint8_t>() : out[0].data;
    }

    std::string dir_;
    std::string error_;
};

// Gives each value two bytes, low byte first; a negative one keeps its two's complement bits, so
// -73 (0xFFB7) becomes B7 FF.
std::vector<std::uint8_t> le16(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return out;
}

TEST_F(Rescomp, MalformedScriptsFailWithFileAndLine) {
    write("dot.png", "not a png at all, but long enough");
    write("fixture.zrh", "#define OK_ID 5\n1 GRAPHWIN { int17 OK_ID }\n");
    struct Case {
        const char* script;
        // A positive line is in test.zrc; a negative one is that line, sign dropped, in
        // fixture.zrh.
        int line;
        // The text after "file:line: ". A '$' here or in the script stands for the scratch folder.
        const char* message;
    } cases[] = {
        {"M MENU\n{\n  MENUITM \"x\", 1\n}\n", 3, "unknown keyword 'MENUITM' in MENU (expected MENUITEM or POPUP)"},
        {"1 DIALOG 0, 0, 10, 10\n{\n  BUTTON \"x\", 1, 0, 0, 1, 1\n}\n", 3, "unknown control keyword 'BUTTON' in DIALOG"},
        {"1 DIALOG 0, 0, 10, 10\nTITLE \"x\"\n{\n}\n", 2, "unknown keyword 'TITLE' in DIALOG"},
        {"1 GRAPHWIN\n{\n  int61 4\n}\n", 3, "unknown field type 'int61'"},
        {"1 GRAPHWIN\n{\n  int16 12ab\n}\n", 3, "bad number '12ab'"},
        {"1 GRAPHWIN\n{\n  int16 0x\n}\n", 3, "bad number '0x'"},
        {"1 GRAPHWIN\n{\n  float32 1.2.3\n}\n", 3, "bad number '1.2.3'"},
        {"1 GRAPHWIN\n{\n  text \"open\n}\n", 3, "unterminated string"},
        {"1 GRAPHWIN\n{\n  text \"bad \\q\"\n}\n", 3, "unknown escape sequence '\\q'"},
        {"/* never closed\n\n", 1, "unterminated comment"},
        {"X BITMAP \"missing.png\"\n", 1, "cannot read '$/missing.png'"},
        {"\nX BITMAP \"dot.png\"\n", 2, "'$/dot.png' is not a PNG image"},
        {"1 GRAPHWIN { int16 1 }\n2 GRAPHWIN { int16 1 }\n1 graphwin { int16 2 }\n", 3,
         "duplicate GRAPHWIN 1 (first defined at $/test.zrc:1)"},
        {"Main MENU { }\n\"MAIN\" MENU { }\n", 2, "duplicate MENU MAIN (first defined at $/test.zrc:1)"},
        {"STRINGTABLE\n{\n  5 \"a\"\n  5 \"b\"\n}\n", 4, "duplicate string 5 (first defined at $/test.zrc:3)"},
        {"1 GRAPHWIN\n{\n  int16 70000\n}\n", 3, "int16 value 70000 out of range (-32768..32767)"},
        {"1 GRAPHWIN\n{\n  uint8 -1\n}\n", 3, "uint8 value -1 out of range (0..255)"},
        {"1 GRAPHWIN\n{\n  int16 NOPE\n}\n", 3, "undefined name 'NOPE'"},
        {"1 GRAPHWIN\n{\n  int16 1 / (2 - 2)\n}\n", 3, "division by zero"},
        {"1 GRAPHWIN\n{\n  int16 1\n", 3, "missing '}' at the end of the resource"},
        {"M MENU\n{\n  POPUP \"a\"\n  {\n", 4, "missing '}' at the end of MENU"},
        {"#if 1\n", 1, "unknown directive '#if'"},
        {"\n#include \"nowhere.zrh\"\n", 2, "cannot open include file '$/nowhere.zrh'"},
        {"#include \"fixture.zrh\"\n", -2, "unknown field type 'int17'"},
        {"1 GRAPHWIN\n{\n  header 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12\n}\n", 4, "header needs 13 values, found 12"},
        {"1 GRAPHWIN\n{\n  header { top = 1, height = 2 }\n}\n", 3, "unknown header field 'height'"},
        {"1 GRAPHWIN\n{\n  header { top = 1, top = 2 }\n}\n", 3, "header field 'top' given twice"},
        {"A ACCELERATORS\n{\n  \"a\", 1, SHIFT\n}\n", 3, "SHIFT and CONTROL need VIRTKEY"},
        {"A ACCELERATORS\n{\n  \"ab\", 1\n}\n", 3, "an accelerator key is one character"},
        {"C CURSOR \"$/ok.png\", 16, 0\n", 1, "hot spot (16, 0) outside the 16x16 image"},
        {"1 4 { int16 1 }\n", 1, "custom resource type numbers run from 256 to 65535"},
        {"0 GRAPHWIN { int16 1 }\n", 1, "resource number 0 out of range (1..65535)"},
        {"\"\" GRAPHWIN { int16 1 }\n", 1, "empty resource name"},
        {"#define WS_CHILD 1\n", 1, "'WS_CHILD' is a built-in constant"},
        {"#define A 1\nconst A = 2\n", 2, "'A' is already defined (at $/test.zrc:1)"},
        {"#define LOOP LOOP\n1 GRAPHWIN { int16 LOOP }\n", 2, "'LOOP' expands without end"},
        {"M MENU\n{\n  MENUITEM \"x\", 1, BOLD\n}\n", 3, "unknown menu flag 'BOLD'"},
        {"1 DIALOG 0, 0, 40000, 10 { }\n", 1, "width 40000 out of range (-32768..32767)"},
        {"}\n", 1, "unexpected '}' where a resource should start"},
        {"1 GRAPHWIN { text \"a\\0b\" }\n", 1, "a text cannot hold a NUL byte; use bytes"},
        {"  # define X\n1 GRAPHWIN { @ }\n", 2, "unexpected character '@'"},
    };
    // A valid 16x16 PNG head is enough for the hot-spot check.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0, 16, 0, 0, 0, 16, 8, 6, 0, 0, 0};
    // The length is passed explicitly because the array holds zero bytes, at which a plain C
    // string would end.
    write("ok.png", std::string(reinterpret_cast<const char*>(png), sizeof png));

    // The search starts again from the front after each replacement, so the loop ends only if the
    // folder's own path has no '$'.
    auto fill = [&](std::string s) {
        for (std::size_t at; (at = s.find('$')) != std::string::npos;) s.replace(at, 1, dir_);
        return s;
    };
    // The parentheses are never closed, but the depth limit must stop the parser before it gets to
    // the 1 or to the missing ')'.
    std::string deep = "1 GRAPHWIN { int16 " + std::string(100000, '(') + "1 }\n";
    for (const Case& c : cases) {
        std::vector<rescomp::CompiledResource> out;
        EXPECT_FALSE(compile(fill(c.script), out)) << c.script;
        EXPECT_TRUE(out.empty());
        // Faults inside an included file are reported at that file.
        std::string file = c.line < 0 ? dir_ + "/fixture.zrh" : dir_ + "/test.zrc";
        int line = c.line < 0 ? -c.line : c.line;
        // Compares the whole message, so a change of wording, file or line in the compiler has to
        // be matched in the table.
        EXPECT_EQ(error_, file + ":" + std::to_string(line) + ": " + fill(c.message)) << c.script;
    }
    std::vector<rescomp::CompiledResource> out;
    EXPECT_FALSE(compile(deep, out));
    EXPECT_EQ(error_, dir_ + "/test.zrc:1: expression nested too deeply");
}

TEST_F(Rescomp, DuplicatesAcrossFilesNameBothPlaces) {
    std::string a = write("a.zrc", "#define ID 7\nID GRAPHWIN { int16 1 }\n");
    std::string b = write("sub/b.zrc", "\n\n7 GRAPHWIN { int16 2 }\n");
    std::vector<rescomp::CompiledResource> out;
    EXPECT_FALSE(rescomp::compileFiles({a, b}, out, error_));
    EXPECT_EQ(error_, b + ":3: duplicate GRAPHWIN 7 (first defined at " + a + ":2)");

    // #define names belong to the file that defines them: here ID is a plain
    // word, so the resource is named "ID" and does not clash with 7.
    std::string c = write("c.zrc", "ID GRAPHWIN { int16 3 }\n");
    ASSERT_TRUE(rescomp::compileFiles({a, c}, out, error_)) << error_;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].name.id, 7);
    EXPECT_EQ(out[1].name.name, "ID");

    // A script of the set is not a header: including it would define its
    // resources twice.
    std::string d = write("d.zrc", "\n#include \"c.zrc\"\n");
    // The refusal depends on c.zrc being in the list passed here, not on its extension.
    EXPECT_FALSE(rescomp::compileFiles({a, c, d}, out, error_));
    EXPECT_EQ(error_, d + ":2: '" + dir_ + "/c.zrc' is compiled on its own; #include only headers (.zrh)");

    // The order is that of the sorted paths, so "d.zrc" comes before "sub/b.zrc", and the
    // subfolder's script shows up only in the recursive search.
    EXPECT_EQ(rescomp::findScripts(dir_, false), (std::vector<std::string>{a, c, d}));
    EXPECT_EQ(rescomp::findScripts(dir_, true), (std::vector<std::string>{a, c, d, b}));
    EXPECT_TRUE(rescomp::findScripts(dir_ + "/absent", true).empty());
}

TEST_F(Rescomp, HeaderFormsAndFieldsAreByteExact) {
    // The same resource written with named and with positional head fields. The positional list
    // shows the slots: top, bottom, left and right are the first four, kind is the tenth, nextid
    // the eleventh and nextkind the twelfth.
    std::vector<std::uint8_t> named = only(
        "1002 CUSTOMDIALOG\n{\n  header { top = -73, bottom = 20000, left = 98, right = 20000, kind = 3,\n"
        "           nextid = 2001, nextkind = 5 }\n  text \"Edit Strip\"\n}\n");
    std::vector<std::uint8_t> positional = only(
        "1002 CUSTOMDIALOG\n{\n  header -73, 20000, 98, 20000, 0, 0, 0, 0, 0, 3, 2001, 5, 0\n"
        "  text \"Edit \" \"Strip\"\n}\n");
    // Thirteen 16-bit values make 26 bytes; ten characters and the NUL bring the resource to 37.
    std::vector<std::uint8_t> expected = le16({-73, 20000, 98, 20000, 0, 0, 0, 0, 0, 3, 2001, 5, 0});
    for (char ch : std::string("Edit Strip")) expected.push_back(static_cast<std::uint8_t>(ch));
    expected.push_back(0);
    EXPECT_EQ(named, expected);
    EXPECT_EQ(positional, expected);

    // Unnamed head fields are 0, except nextid: -1 ends the (empty) chain.
    EXPECT_EQ(only("1 GRAPHWIN { header { } }"), le16({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0}));

    // Several texts, each NUL-terminated; macros give numbers and texts.
    EXPECT_EQ(only("#define T \"b\"\nconst N = (3 << 2) | 1\n1 X { text \"a\", T \"c\"  uint16 N, N * 2 }"),
              (std::vector<std::uint8_t>{'a', 0, 'b', 'c', 0, 13, 0, 26, 0}));
    // Values at the limits of their types: -2147483648 is 0x80000000, stored as 00 00 00 80, and
    // 4294967295 is four FF bytes.
    EXPECT_EQ(only("1 X { int32 -2147483648 uint32 4294967295 int8 -128, 127 }"),
              (std::vector<std::uint8_t>{0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x7F}));
    // An integer is accepted for a float field: -2 becomes the single 0xC0000000. 0.5e1 is 5, the
    // double 0x4014000000000000.
    EXPECT_EQ(only("1 X { float32 -2 float64 0.5e1 }"),
              (std::vector<std::uint8_t>{0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x14, 0x40}));
    // An empty body is still a resource, only without data; the helper checks that one came out.
    EXPECT_EQ(only("1 X { }"), std::vector<std::uint8_t>());
}

TEST_F(Rescomp, NamesTypesAndStringBlocks) {
    std::vector<rescomp::CompiledResource> out;
    ASSERT_TRUE(compile("ICONUP3 MyType { int8 1 }\n"
                        "\"#12\" MyType { int8 2 }\n"
                        "\"two words\" mytype { int8 3 }\n"
                        "IDOK MyType { int8 4 }\n"
                        "STRINGTABLE { 16 \"x\" 33 \"y\" }\n",
                        out))
        << error_;
    // Sorted: numbered types first, then named; numbers before names.
    ASSERT_EQ(out.size(), 6u);
    // String id / 16 + 1 gives the block number: 16 falls in block 2 and 33 in block 3.
    EXPECT_EQ(out[0].type.id, 6);  // strings 16..31
    EXPECT_EQ(out[0].name.id, 2);
    EXPECT_EQ(out[1].name.id, 3);  // strings 32..47
    for (int i = 2; i < 6; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)].type.name, "MYTYPE");
    EXPECT_EQ(out[2].name.id, 1);  // IDOK is a built-in number
    // A quoted "#12" is the number 12, so it sorts among the numbers and not as a name.
    EXPECT_EQ(out[3].name.id, 12);
    EXPECT_EQ(out[4].name.name, "ICONUP3");
    EXPECT_EQ(out[5].name.name, "TWO WORDS");

    // A block holds all sixteen slots, each a 16-bit length and its bytes.
    std::vector<std::uint8_t> block(32, 0);
    // String 33 is slot 1 of its block (33 - 32). Slot 0 takes bytes 0 and 1 as a zero length, so
    // byte 2 is the low length byte and 'y' goes in at offset 4, making 33 bytes.
    block[2] = 1;
    block.insert(block.begin() + 4, 'y');
    EXPECT_EQ(out[1].data, block);
}

TEST_F(Rescomp, GeneratedTableEscapesEveryByte) {
    std::vector<rescomp::CompiledResource> out;
    ASSERT_TRUE(compile("\"we\\\"ird\" X { bytes 0, 1, 0x22, 0x5C, 0x3F, 0x37, 200 text \"7\" }", out)) << error_;
    std::string source = rescomp::generateTable(out, "test");
    // Escapes always have three octal digits, so a digit that follows is not drawn into them: 0x3F
    // and then '7' is \0777, and 200 and then '7' is \3107.
    EXPECT_NE(source.find("\"\\000\\001\\042\\134\\0777\\3107\\000\""), std::string::npos) << source;
    // The quote in the name is escaped in the same way, and 9 is the data size: seven listed
    // bytes, the '7' and its NUL.
    EXPECT_NE(source.find("{0, \"X\", 0, \"WE\\042IRD\", d0, 9}"), std::string::npos) << source;
    EXPECT_NE(source.find("zuvProgramModule{kResources, 1}"), std::string::npos);

    // With no resources the table is a null pointer and a count of 0, as C++ has no arrays of
    // length zero.
    EXPECT_NE(rescomp::generateTable({}, "none").find("zuvProgramModule{nullptr, 0}"), std::string::npos);
}

}  // namespace
