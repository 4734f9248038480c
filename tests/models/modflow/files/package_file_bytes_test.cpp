// The stream, barrier and solver readers given damaged files: bytes
// changed, lines cut, repeated or dropped. Every read ends, true or after
// one message, and the package it filled can still be written and freed.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "work/models/modflow/files/barrier_file.h"
#include "work/models/modflow/files/solver_files.h"
#include "work/models/modflow/files/stream_file.h"
#include "support/scratch.h"
#include "../bc/bc_fixture.h"

namespace package_file_bytes_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Applies one to four random edits to a copy of the text and stops early once nothing is left. The
// generator is passed by reference, so each call goes on from where the last one stopped.
std::string damaged(const std::string& text, std::mt19937& rng) {
    // Gives a number from 0 to n - 1. Zero is handled apart because n - 1 would wrap to the
    // largest size.
    auto any = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    static const char kChars[] = " -+0123456789.eEDx\n\r\t\0\xff";
    // The length is given outright because the list holds a zero byte, at which a plain C string
    // would end. The 1 taken off leaves out the closing terminator.
    static const std::string kBytes(kChars, sizeof kChars - 1);
    std::string out = text;
    for (int edits = 1 + static_cast<int>(any(4)); edits > 0 && !out.empty(); --edits) {
        switch (any(5)) {
            case 0: out[any(out.size())] = kBytes[any(kBytes.size())]; break;
            // The new length is always below the old one, so at least one byte goes. It can be 0,
            // which ends the loop.
            case 1: out.resize(any(out.size())); break;
            case 2: out.insert(any(out.size()), 1, kBytes[any(kBytes.size())]); break;
            case 3: {  // a line repeated
                // Searches back from a random position for the start of a line. In "ab\ncd\n"
                // position 4 finds the newline at 2, so the line runs from 3 to 5 and "cd\n" is
                // inserted before itself. With no newline before the position the first line is
                // taken, and a last line without a newline is doubled on the same line.
                const std::size_t at = out.rfind('\n', any(out.size()));
                const std::size_t from = at == std::string::npos ? 0 : at + 1;
                const std::size_t end = out.find('\n', from);
                out.insert(from, out.substr(from, end == std::string::npos ? std::string::npos : end - from + 1));
                break;
            }
            // The largest 32-bit int, put in at any position. It can run into the digits next to
            // it and make a number that no longer fits, and it moves the rest of the line ten
            // columns to the right.
            default: out.insert(any(out.size()), "2147483647"); break;
        }
    }
    return out;
}

}  // namespace

TEST(PackageFileBytes, DamagedFilesEndTheReadCleanly) {
    zuvtest::ScratchDir dir;
    std::mt19937 rng(830);
    const std::string stream = "         4         2         2         1         1     1.486        -1         0\n"
                               "         4         0         0\n"
                               "    1    1    1    1    1            4.5     495.0      1.20     490.0     492.0 3\n"
                               "    1    1    2    1    2                    490.0      0.60     485.0     487.0 6\n"
                               "    1    2    2    2    1           -1.0     487.0      0.20     483.0     485.0 6\n"
                               "    1    2    1    2    2                    486.0      0.40     482.0     484.0 6\n"
                               "       10.     0.007     0.030\n       10.     0.007     0.030\n"
                               "        5.     0.002     0.022\n        5.     0.002     0.022\n"
                               "    0    0\n    1    0\n         0\n         1\n"
                               "        -1         1         1\n";
    // The 3 at the top is the sum of the counts 2 and 1 that stand before the two groups of
    // barrier lines. The check at the end of the round holds the record to the same rule.
    const std::string barrier = "         3\n         2\n         1         1         1         2       0.5\n"
                                "         1         1         2         1      0.25\n         1\n"
                                "         2         1         2         2       1.0\n";
    const std::string sip = "        50         5\n        1.      .001         0      .001         1\n";
    const std::string pcg = "        40        20         1\n     .0010    1000.0       1.0         2         1         1\n";
    MessageLog log;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        BcModel model(2, 2, 2, 2);
        // The single & makes all four calls run, where && would stop at the first that returned 0.
        ASSERT_EQ(mfInitializeStream() & mfInitializeBarrier() & mfInitializeSIP() & mfInitializePCG2(), 1);
        // Rounds alternate between the two stream forms, and the export below is given the same
        // flag as the import.
        const bool face = round % 2 == 0;
        struct Read {
            std::string text;
            std::function<bool(const std::string&)> read;
        };
        // The elements of a braced list are evaluated in order, so the random draws go to stream,
        // barrier, SIP and PCG2 in turn. A read added in the middle changes the damage of all that
        // follow it.
        const Read reads[] = {
            {damaged(stream, rng), [&](const std::string& p) { return mfImportStream(p.c_str(), mfStream, face); }},
            {damaged(barrier, rng), [](const std::string& p) { return mfImportBarrier(p.c_str(), mfBarrier, false); }},
            {damaged(sip, rng), [](const std::string& p) { return mfImportSIP(p.c_str(), mfSIP); }},
            {damaged(pcg, rng), [](const std::string& p) { return mfImportPCG2(p.c_str(), mfPCG2); }},
        };
        for (const Read& r : reads) {
            MessageLog::entries().clear();
            const bool ok = r.read(dir.write("in.txt", r.text));
            // A read that succeeds must stay silent, and one that fails must give exactly one
            // message, so neither a silent failure nor a chain of follow-on messages passes.
            EXPECT_EQ(MessageLog::entries().size(), ok ? 0u : 1u) << r.text;
        }
        // What was stored can be written.
        EXPECT_TRUE(mfExportStream(dir.file("out.str").c_str(), face));
        EXPECT_TRUE(mfExportBarrier(dir.file("out.hfb").c_str(), false));
        // The total must agree with the layers' own counts even after a read that stopped halfway.
        int total = 0;
        for (const BarrierLayer* l = mfBarrier->layers; l; l = l->next) total += l->count;
        EXPECT_EQ(mfBarrier->nhfb, total);
        // The solver packages are freed at the end of each round, as the next one initialises them
        // again.
        mfFreeSIP();
        mfFreePCG2();
    }
}
}  // namespace package_file_bytes_test
