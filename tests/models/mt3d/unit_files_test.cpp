// The transport model's unit-file table: a unit is asked for once, its file
// opens again from the start after the table is closed, and the package
// files' own units and a cancelled question give -1.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "data/models/mt3d/unit_files.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "foundation/messages.h"

TEST(TransportUnitFiles, AUnitIsAskedForOnceAndReadFromItsStartAfterClosing) {
    zuvtest::ScratchDir dir;
    const std::string data = dir.write("conc.dat", "1 2\n3 4\n");
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        auto told = [&]() -> const std::vector<std::pair<int, std::string>>& { return log.all(); };
        for (int reserved : {1, 2, 3, 4, 9}) EXPECT_EQ(mtiGetUnitFile(reserved), -1);
        ASSERT_EQ(told().size(), 5u);
        EXPECT_EQ(told()[0], std::make_pair(static_cast<int>(mkStop),
                                            std::string("Error: IREAD value inconsistent with unit numbers.")));
        log.clear();
        std::string title;
        {
            zuvtest::IdleScript script({filestest::answerFileDialog(data, &title)});
            EXPECT_EQ(mtiGetUnitFile(30), 0);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(title, "Enter external filename for unit number 30");
        EXPECT_TRUE(told().empty());
        char line[16] = {};
        ASSERT_TRUE(std::fgets(line, sizeof line, TransportUnitTable[0].file.get()));
        // The second package file naming unit 30 asks nothing.
        EXPECT_EQ(mtiGetUnitFile(30), 0);
        EXPECT_EQ(mtCloseExternalUnitFiles(), 1);
        EXPECT_EQ(mtiGetUnitFile(30), 0);
        ASSERT_TRUE(std::fgets(line, sizeof line, TransportUnitTable[0].file.get()));
        EXPECT_STREQ(line, "1 2\n");
        {
            zuvtest::IdleScript script({filestest::answerFileDialog("")});
            EXPECT_EQ(mtiGetUnitFile(31), -1);
        }
        EXPECT_TRUE(told().empty());
        // A bound file that went away: a Stop naming file and unit, and no
        // file for the array reader.
        mtCloseExternalUnitFiles();
        std::remove(data.c_str());
        EXPECT_EQ(mtiGetUnitFile(30), -1);
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0].first, static_cast<int>(mkStop));
        EXPECT_NE(told()[0].second.find(data), std::string::npos);
        EXPECT_NE(told()[0].second.find("30"), std::string::npos);
        EXPECT_FALSE(TransportUnitTable[0].file);
        EXPECT_EQ(TransportUnitTable.size(), 1u);
        mtDeleteExternalUnitFiles();
        EXPECT_TRUE(TransportUnitTable.empty());
    });
}
