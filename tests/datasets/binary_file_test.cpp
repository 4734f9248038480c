/*
 * Checks the binary data set writers and readers against each other and against files made by
 * Python, by Fortran and from hand-built bytes. The value that ties it together is a step's byte
 * offset: it comes from the writer, from Python's output or from arithmetic, and the readers are
 * given it to find the step. It points just past card 200 in version 3000 files and just past the
 * five-word header in the older forms. A MessageRecorder, made before the reads it watches, shows
 * that good files raise no message and damaged ones raise the expected one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../foundation/recorder.h"
#include "data/datasets/dataset.h"
#include "scratch.h"
#include "support/tool_run.h"

namespace {

// Works inside the scratch directory that ScratchTest supplies: path() names a file in it for the
// library, while run() makes it the current directory for outside tools, which can then use bare
// file names.
class BinaryFiles : public ScratchTest {
protected:
    // Runs a command in the scratch directory; its standard output.
    std::string run(const std::string& command) {
        // The cd happens in the shell that popen starts, so the test's own current directory stays
        // as it is. With && the command is not run at all when the cd fails.
        const std::string full = "cd '" + dir_ + "' && " + command;
        std::FILE* pipe = popen(full.c_str(), "r");
        if (!pipe) return "";
        std::string out;
        std::array<char, 4096> buffer;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
        // Waits for the command to end; its exit status is dropped. A caller that needs to know of
        // success has to see it in the output, as the Fortran test does with a closing echo.
        pclose(pipe);
        return out;
    }
    void writeText(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a command reads it.
        std::ofstream(path(name)) << text;
    }
};

// What the writers put down reads back the same, scalar and vector, with
// and without flags, step by step.
TEST_F(BinaryFiles, WrittenStepsReadBack) {
    const struct {
        const char* what;
        bool vector;
        bool flags;
    } cases[] = {{"scalar", false, false}, {"scalar with flags", false, true}, {"vector", true, false},
                 {"vector with flags", true, true}};
    for (const auto& c : cases) {
        const std::string file = path("roundtrip.bin");
        std::FILE* f = fnInitializeBinaryFile(3000, dok3DGrid, file.c_str());
        ASSERT_NE(f, nullptr);
        const int n = 4, width = c.vector ? 3 : 1;
        const std::int64_t info = c.vector ? fnWriteVectorInfoToBinaryFile(n, n, 0, 1, "v", f)
                                           : fnWriteScalarInfoToBinaryFile(n, n, 0, "s", f);
        // The info begins right behind the header of seven 4-byte words, 7 * 4 = 28.
        EXPECT_EQ(info, 28) << c.what;
        std::vector<std::vector<float>> steps;
        std::vector<std::uint8_t> flags = {1, 0, 0, 1};
        std::vector<std::int64_t> offsets;
        for (int s = 0; s < 3; ++s) {
            std::vector<float> values;
            // Makes every value tell its step and place: step 2, item 3 is 203.25. Quarters of
            // this size are exact in a float, so the comparison after reading can be for equality.
            for (int i = 0; i < n * width; ++i) values.push_back(static_cast<float>(s * 100 + i) + 0.25f);
            steps.push_back(values);
            offsets.push_back(c.vector ? fnWriteVectorTimeStepToBinaryFile(n, n, c.flags ? flags.data() : nullptr,
                                                                            values.data(), s * 1.5, f)
                                       : fnWriteScalarTimeStepToBinaryFile(n, n, c.flags ? flags.data() : nullptr,
                                                                            values.data(), s * 1.5, f));
            EXPECT_GT(offsets.back(), 0) << c.what;
        }
        std::fclose(f);
        MessageRecorder recorder;
        for (int s = 0; s < 3; ++s) {
            std::vector<float> values;
            std::vector<std::uint8_t> read;
            const bool ok = c.vector ? fnGetVectorDataFromBinaryFile(file.c_str(), offsets[s], n, n, values, read)
                                     : fnGetScalarDataFromBinaryFile(file.c_str(), offsets[s], n, n, values, read);
            ASSERT_TRUE(ok) << c.what;
            // Values at places flagged 0 are compared too: the flags mark them inactive but do not
            // drop or change them.
            EXPECT_EQ(values, steps[static_cast<std::size_t>(s)]) << c.what;
            // A step written without flags reads back as an empty flag vector, not as one filled
            // with ones.
            EXPECT_EQ(read, c.flags ? flags : std::vector<std::uint8_t>{}) << c.what;
        }
        // Stepping through the file with the step reader gives the times
        // and ends quietly after the last step.
        f = std::fopen(file.c_str(), "rb");
        DaBinaryHeader header;
        ASSERT_TRUE(daReadBinaryHeader(f, file.c_str(), &header));
        EXPECT_EQ(header.version, 3000);
        EXPECT_EQ(header.objectKind, dok3DGrid);
        EXPECT_EQ(header.sizefloat, 4);
        EXPECT_EQ(header.sizeflag, 1);
        for (int s = 0; s < 3; ++s) {
            // The writer's offset lies behind the step's 4-byte card 200, at the status byte.
            // Seeking to it before every read puts the reader at that byte, and the reader returns
            // the same offset as its result.
            fseeko(f, offsets[s], SEEK_SET);
            float time = -1;
            std::vector<float> values;
            std::vector<std::uint8_t> read;
            const std::int64_t at = c.vector ? daReadBinaryVectorTimestep(f, &time, values, read, header, n, n)
                                             : daReadBinaryScalarTimestep(f, &time, values, read, header, n, n);
            EXPECT_EQ(at, offsets[s]);
            EXPECT_EQ(time, static_cast<float>(s * 1.5));
        }
        float time;
        std::vector<float> values;
        std::vector<std::uint8_t> read;
        // The file position is now behind the last step. The reader answers 0 there, and the
        // silent recorder below proves that the end of the file is not reported as an error.
        EXPECT_EQ(daReadBinaryScalarTimestep(f, &time, values, read, header, n, n), 0);
        std::fclose(f);
        EXPECT_TRUE(recorder.silent()) << c.what;
    }
}

// The bytes as an outside reader sees them: every field at its place.
TEST_F(BinaryFiles, LayoutMatchesTheFormatFieldByField) {
    const std::string file = path("layout.bin");
    std::FILE* f = fnInitializeBinaryFile(3000, dokTin, file.c_str());
    ASSERT_NE(f, nullptr);
    // Longer than the 40-byte name field on purpose: the file should hold 39 characters and a
    // closing zero byte.
    const std::string longName(45, 'n');
    std::string name = longName;
    fnWriteScalarInfoToBinaryFile(100, 100, 77, name.c_str(), f);
    EXPECT_EQ(name, longName);  // the caller's name is not cut
    std::vector<float> values(100);
    for (int i = 0; i < 100; ++i) values[static_cast<std::size_t>(i)] = i * 0.5f;
    const std::int64_t plain = fnWriteScalarTimeStepToBinaryFile(100, 100, nullptr, values.data(), 7.0, f);
    std::vector<std::uint8_t> flags(100, 1);
    // A single zero among ones lets the script tell the flag's place: it prints flag 3 and flag 4
    // and expects 0 and 1.
    flags[3] = 0;
    const std::int64_t flagged = fnWriteScalarTimeStepToBinaryFile(100, 100, flags.data(), values.data(), 8.0, f);
    std::fclose(f);
    // The < in the formats means little-endian without padding, which is needed because the time
    // sits at the odd distance of 1 from the step's offset, right behind the one-byte status.
    writeText("layout.py", R"(import struct, sys
b = open(sys.argv[1], 'rb').read()
print(*struct.unpack_from('<7i', b, 0))
print(*struct.unpack_from('<7i', b, 28))
name = b[60:100]
print(name.index(b'\0'), name[:name.index(b'\0')].decode())
o = int(sys.argv[2]); p = int(sys.argv[3])
print(struct.unpack_from('<i', b, o - 4)[0], b[o], struct.unpack_from('<f', b, o + 1)[0], struct.unpack_from('<f', b, o + 1 + 4 + 99 * 4)[0])
print(b[p], struct.unpack_from('<f', b, p + 1)[0], b[p + 5 + 3], b[p + 5 + 4], struct.unpack_from('<f', b, p + 5 + 100 + 2 * 4)[0])
print(len(b))
)");
    const std::string out = run(std::string(zuvtest::kPython) + " layout.py layout.bin " + std::to_string(plain) + " " + std::to_string(flagged));
    // The fourth line is the step without flags: card 200 just before the offset, status 0, time
    // 7.0, and value 99, which is 99 * 0.5 = 49.5. The fifth has status 1 and time 8.0, then flags
    // 3 and 4, then value 2, which is 1.0. Its values start 5 + 100 bytes in, after status, time
    // and one byte per flag. The last line is the file's length, so nothing may follow the 400
    // bytes of values.
    EXPECT_EQ(out,
              "3000 100 1 110 4 120 1\n"
              "130 160 77 170 100 180 100\n"
              "39 " + std::string(39, 'n') + "\n"
              "200 0 7.0 49.5\n"
              "1 8.0 0 1 1.0\n" +
                  std::to_string(flagged + 5 + 100 + 400) + "\n");
    // Header 28, seven info words 28, the card before the name 4, the name 40 and card 200 4 make
    // 104. The second step's offset is then 104 + 1 + 4 + 400 + 4 = 513.
    EXPECT_EQ(plain, 28 + 7 * 4 + 4 + 40 + 4);
}

// Files written elsewhere: the other byte order, doubles, 2- and 4-byte
// flags, the old scalar and vector forms.
TEST_F(BinaryFiles, ReadsFilesOfEveryAcceptedForm) {
    const struct {
        const char* what;
        const char* order;  // '<' or '>'
        int version, sizefloat, sizeflag;
        bool flags, vector;
    } cases[] = {
        {"swapped", ">", 3000, 4, 1, true, false},
        {"doubles", "<", 3000, 8, 1, true, false},
        {"2-byte flags swapped", ">", 3000, 8, 2, true, false},
        {"4-byte flags", "<", 3000, 4, 4, true, false},
        {"vector doubles swapped", ">", 3000, 8, 4, true, true},
        {"old scalar", "<", 1000, 8, 2, true, false},
        {"old scalar swapped without flags", ">", 1000, 4, 3, false, false},
        {"old vector", ">", 2000, 8, 4, true, true},
    };
    // One Python run writes every form (form-<i>.bin) and prints each
    // file's step offset on a line of its own: a start of Python per form
    // cost more than the reads it checks.
    writeText("forms.py", R"(import struct, sys
def write(name, order, version, sf, sg, flags, vector):
    r = 'f' if sf == 4 else 'd'
    g = {1: 'B', 2: 'H', 4: 'I'}.get(sg, 'B')
    vals = [1.5, -2.25, 1e10] * (3 if vector else 1)
    f = open(name, 'wb')
    if version == 3000:
        f.write(struct.pack(order + '7i', 3000, 100, 5, 110, sf, 120, sg))
        f.write(struct.pack(order + '5i', 140 if vector else 130, 170, 3, 180, 3))
        f.write(struct.pack(order + 'i', 190) + b'heads'.ljust(40, b'\0'))
        f.write(struct.pack(order + 'i', 200))
        print(f.tell())
        f.write(struct.pack(order + g + r, 1 if flags else 0, 2.5))
    else:
        f.write(struct.pack(order + '5i', version, 3, 1 if flags else 0, sf, sg))
        print(f.tell())
        f.write(struct.pack(order + r, 2.5))
    if flags:
        f.write(struct.pack(order + '3' + g, 1, 0, 0x0101 if sg > 1 else 1))
    f.write(struct.pack(order + str(len(vals)) + r, *vals))
    f.close()
a = sys.argv[1:]
for i in range(0, len(a), 6):
    write('form-%d.bin' % (i // 6), a[i], *(int(v) for v in a[i + 1:i + 6]))
)");
    // Six arguments per form, in the order the script unpacks them. They go as a list and not
    // through run(), whose shell would take the bare < and > as redirections.
    std::vector<std::string> argv = {zuvtest::kPython, "forms.py"};
    for (const auto& c : cases)
        for (const std::string& v : {std::string(c.order), std::to_string(c.version), std::to_string(c.sizefloat),
                                     std::to_string(c.sizeflag), std::string(c.flags ? "1" : "0"),
                                     std::string(c.vector ? "1" : "0")})
            argv.push_back(v);
    const zuvtest::ToolRun written = zuvtest::runToolArgv(argv, dir_);
    ASSERT_EQ(written.status, 0) << written.errors;
    std::istringstream offsets(written.output);
    int index = 0;
    for (const auto& c : cases) {
        std::int64_t offset = 0;
        // Python printed the offsets in the order of the cases, so this read and index++ below
        // must both advance once per case to keep offset and file together.
        offsets >> offset;
        ASSERT_GT(offset, 0) << c.what;
        MessageRecorder recorder;
        std::vector<float> values;
        std::vector<std::uint8_t> flags;
        const std::string file = path("form-" + std::to_string(index++) + ".bin");
        const bool ok = c.vector ? fnGetVectorDataFromBinaryFile(file.c_str(), offset, 3, 3, values, flags)
                                 : fnGetScalarDataFromBinaryFile(file.c_str(), offset, 3, 3, values, flags);
        ASSERT_TRUE(ok) << c.what << (recorder.silent() ? "" : ": " + recorder.texts()[0]);
        // These numbers are exact in a float as well as in a double (1e10 is 9765625 * 2^10), so
        // one expected list serves both file widths.
        std::vector<float> expected = {1.5f, -2.25f, 1e10f};
        if (c.vector) expected = {1.5f, -2.25f, 1e10f, 1.5f, -2.25f, 1e10f, 1.5f, -2.25f, 1e10f};
        EXPECT_EQ(values, expected) << c.what;
        // Only the low-order byte of a flag counts: 0x0101 is active.
        EXPECT_EQ(flags, (c.flags ? std::vector<std::uint8_t>{1, 0, 1} : std::vector<std::uint8_t>{})) << c.what;
        if (!c.vector) {
            std::uint8_t active = 9;
            // The index counts from 1: item 2 is -2.25, whose flag is 0. Without flags the item
            // counts as active. The starting 9 would show up if the reader left active untouched.
            EXPECT_EQ(fnGetScalarDatumFromBinaryFile(file.c_str(), offset, 2, &active, 3), -2.25f) << c.what;
            EXPECT_EQ(active, c.flags ? 0 : 1) << c.what;
        }
        EXPECT_TRUE(recorder.silent()) << c.what;
    }
}

// Files written by a Fortran program as unformatted sequential records.
TEST_F(BinaryFiles, ReadsFortranUnformattedFiles) {
    if (std::system("command -v gfortran >/dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not installed";
    const struct {
        const char* what;
        const char* convert;
        int sizeflag;
    } cases[] = {{"native, 2-byte flags", "", 2},
                 {"big-endian, 2-byte flags", "-fconvert=big-endian", 2},
                 {"big-endian, 4-byte flags", "-fconvert=big-endian", 4}};
    for (const auto& c : cases) {
        // In gfortran an integer's kind is its size in bytes, so the same digit declares the flags
        // and fills the header's flag size.
        const std::string kind = std::to_string(c.sizeflag);
        writeText("write.f90", "program w\n"
                               "  integer(kind=" + kind + ") :: st, fl(3)\n"
                               "  real(kind=8) :: t, x(3)\n"
                               "  character(len=40) :: name\n"
                               "  open(10, file='fortran.bin', form='unformatted', access='sequential', status='replace')\n"
                               "  write(10) 3000, 100, 7, 110, 8, 120, " + kind + "\n"
                               "  write(10) 130\n"
                               "  write(10) 170, 3\n"
                               "  write(10) 180, 3\n"
                               "  name = 'heads'\n"
                               "  write(10) 190, name\n"
                               "  st = 1\n"
                               "  t = 2.5d0\n"
                               "  write(10) 200, st, t\n"
                               "  fl = (/ 1, 0, 1 /)\n"
                               "  write(10) fl\n"
                               "  x = (/ 1.5d0, -2.25d0, 1.0d10 /)\n"
                               "  write(10) x\n"
                               "  close(10)\n"
                               "end program w\n");
        // The word done appears only if both the compiler and the program succeeded.
        ASSERT_EQ(run(std::string("gfortran ") + c.convert + " -o write write.f90 && ./write && echo done"), "done\n")
            << c.what;
        // Header record, four card records, then the step's first record up
        // to its status.
        const std::int64_t offset = (4 + 28 + 4) + (4 + 4 + 4) + 2 * (4 + 8 + 4) + (4 + 44 + 4) + 4 + 4;
        MessageRecorder recorder;
        std::vector<float> values;
        std::vector<std::uint8_t> flags;
        ASSERT_TRUE(fnGetScalarDataFromBinaryFile(path("fortran.bin").c_str(), offset, 3, 3, values, flags))
            << c.what << (recorder.silent() ? "" : ": " + recorder.texts()[0]);
        EXPECT_EQ(values, (std::vector<float>{1.5f, -2.25f, 1e10f})) << c.what;
        EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 0, 1})) << c.what;
        std::uint8_t active = 9;
        EXPECT_EQ(fnGetScalarDatumFromBinaryFile(path("fortran.bin").c_str(), offset, 3, &active, 3), 1e10f);
        EXPECT_EQ(active, 1);
        EXPECT_TRUE(recorder.silent()) << c.what;
    }
}

// Damaged and hostile files: a message, nothing read, no allocation beyond
// what the file holds.
TEST_F(BinaryFiles, DamagedFilesAreToldAndReadNothing) {
    const std::string name = "bad.bin";
    const struct {
        const char* what;
        std::vector<std::int32_t> words;  // the file as 4-byte words
        int truncateBytes;
        // What the caller asks for. The version 3000 cases carry no counts in the file, so here
        // the reader can check these numbers only against the bytes that are left.
        int valueCount, flagCount;
        int kind;
        std::string message;
    } cases[] = {
        {"values cut short", {3000, 100, 5, 110, 4, 120, 1, 200, 0, 0, 0}, 3, 2, 2, mkStop,
         "Error reading scalar binary file, (floatarray)"},
        {"a count of 2^31 - 1", {3000, 100, 5, 110, 4, 120, 1, 200, 0, 0, 0}, 0, 2147483647, 1, mkStop,
         "Error reading scalar binary file, (floatarray)"},
        {"flags beyond the file", {3000, 100, 5, 110, 4, 120, 1, 200, 1, 0, 0}, 0, 2, 2147483647, mkStop,
         "Error reading scalar binary file (activearray)"},
        {"header in the wrong order", {3000, 100, 5, 4, 110, 1, 120, 200, 0, 0}, 0, 1, 1, mkStop,
         "Error reading binary file " + name + ", (sizefloat is 110, should be 4, 8 or 16)"},
        {"12-byte floats", {3000, 100, 5, 110, 12, 120, 1, 200, 0}, 0, 1, 1, mkStop,
         "Error reading binary file " + name + ", (sizefloat is 12, should be 4, 8 or 16)"},
        {"16-byte floats", {3000, 100, 5, 110, 16, 120, 1, 200, 0}, 0, 1, 1, mkWarning,
         "File contains 16 byte floating point numbers. No t supported on this machine"},
        {"old file of another count", {1000, 5, 0, 4, 1, 0, 0}, 0, 2, 2, mkStop,
         "Error reading from scalar file " + name +
             ". The number of scalars in the file (5) is not compatible with object size (2)."},
        {"flag size 3 with flags", {1000, 2, 1, 4, 3, 0, 0}, 0, 2, 2, mkStop,
         "Error reading binary file, (sizeflag is 3, should be 1, 2, or 4)"},
    };
    for (const auto& c : cases) {
        // Written low byte first by shifting, so the file is the same whatever the byte order of
        // the machine running the test.
        std::vector<unsigned char> bytes;
        for (std::int32_t w : c.words)
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<unsigned char>((static_cast<std::uint32_t>(w) >> (8 * b)) & 0xFF));
        // In the card cases the step's status byte sits right after card 200.
        const bool cards = c.words[0] == 3000;
        if (cards) {
            const std::size_t status = 8 * 4;
            const unsigned char flag = bytes[status];
            // Shrinks the status word at byte 32 to its low byte, moving the rest up by three. In
            // the first case 44 bytes become 41, and cutting 3 more leaves 38: status at 32, time
            // at 33 to 36, and one byte where two floats need eight.
            bytes.erase(bytes.begin() + static_cast<long>(status), bytes.begin() + static_cast<long>(status) + 4);
            bytes.insert(bytes.begin() + static_cast<long>(status), flag);
        }
        bytes.resize(bytes.size() - static_cast<std::size_t>(c.truncateBytes));
        {
            std::ofstream out(path(name), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        MessageRecorder recorder;
        testing::internal::CaptureStderr();
        // Both start out filled, so finding them empty afterwards proves that a failed read clears
        // them and leaves no old data to be taken for a result.
        std::vector<float> values = {42};
        std::vector<std::uint8_t> flags = {7};
        // Eight words up to and including card 200 in the version 3000 files, five header words in
        // the old ones.
        const std::int64_t offset = cards ? 8 * 4 : 5 * 4;
        EXPECT_FALSE(fnGetScalarDataFromBinaryFile(path(name).c_str(), offset, c.valueCount, c.flagCount, values, flags))
            << c.what;
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(values.empty() && flags.empty()) << c.what;
        EXPECT_TRUE(recorder.said(c.kind, c.message)) << c.what << ": " << (recorder.silent() ? "" : recorder.texts()[0]);
        EXPECT_LE(values.capacity(), 16u) << c.what;  // nothing was allocated for the hostile count
    }
}

// Offsets beyond 2 GiB are kept and used whole.
TEST_F(BinaryFiles, StepsBeyondTwoGibibytesAreFound) {
    const std::string file = path("sparse.bin");
    std::FILE* f = fnInitializeBinaryFile(3000, dok3DGrid, file.c_str());
    ASSERT_NE(f, nullptr);
    ASSERT_GT(fnWriteScalarInfoToBinaryFile(2, 2, 0, "far", f), 0);
    // A hole of 3 GiB: the file system keeps it sparse.
    ASSERT_EQ(fseeko(f, static_cast<off_t>(3) << 30, SEEK_SET), 0);
    ASSERT_EQ(std::fputc(0, f), 0);
    const float values[2] = {4.5f, 5.5f};
    // The step starts one byte after 3 GiB, and its card takes 4 more, so the offset is 3221225472
    // + 1 + 4 = 3221225477. Held in a signed 32-bit integer it would turn into -1073741819.
    const std::int64_t offset = fnWriteScalarTimeStepToBinaryFile(2, 2, nullptr, values, 1.0, f);
    std::fclose(f);
    ASSERT_GT(offset, std::int64_t{1} << 31);
    DataSetTimeStep step{};
    // Passes the offset through the field that keeps it for a data set, so a narrower field would
    // fail here too.
    step.fileOffset = offset;
    EXPECT_EQ(step.fileOffset, offset);
    std::vector<float> read;
    std::vector<std::uint8_t> flags;
    ASSERT_TRUE(fnGetScalarDataFromBinaryFile(file.c_str(), step.fileOffset, 2, 2, read, flags));
    EXPECT_EQ(read, (std::vector<float>{4.5f, 5.5f}));
    std::uint8_t active = 0;
    EXPECT_EQ(fnGetScalarDatumFromBinaryFile(file.c_str(), step.fileOffset, 2, &active, 2), 5.5f);
}

TEST_F(BinaryFiles, WritersTellWhenTheFileCannotBeMade) {
    MessageRecorder recorder;
    testing::internal::CaptureStderr();
    const std::string missing = path("no/such/dir/x.bin");
    // The directory does not exist, so the file cannot be opened; the writer returns null and
    // reports the system's reason.
    EXPECT_EQ(fnInitializeBinaryFile(3000, 1, missing.c_str()), nullptr);
    // Null values are harmless here, as the missing file alone makes the writer return 0, which no
    // written step has as its offset.
    EXPECT_EQ(fnWriteScalarTimeStepToBinaryFile(1, 1, nullptr, nullptr, 0.0, nullptr), 0);
    testing::internal::GetCapturedStderr();
    // The system's reason, never a guess; a write without a file has none.
    EXPECT_TRUE(recorder.said(mkStop, "Couldn't initialize binary file, " + missing +
                                          " for writing. (No such file or directory)"));
    EXPECT_TRUE(recorder.said(mkStop, "Error writing to binary data set file. Scalar info not stored!"));
}

}  // namespace
