// The 2D mesh commands that drop the mesh's data sets: the data sets go
// only when the command changes the mesh. Cancelled at its own question,
// it leaves them as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "ui/files/new_project.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"
#include "view_dialogs_fixture.h"

// The Modify Mesh popup's handler (reached through the popup table).

namespace mesh_data_sets_test {
namespace {

std::function<bool()> answer(int button) {
    return [button] {
        if (!tkIsWindowShown(17)) return false;
        zuvtest::clickItem(17, button);
        return true;
    };
}

std::vector<std::string> names(const DataSetList& list) {
    std::vector<std::string> out;
    for (const DataSet* d = list.first; d; d = d->next) out.push_back(d->name);
    return out;
}

TEST(MeshDataSets, ACommandCancelledAtItsOwnQuestionKeepsThem) {
    zuvtest::ScratchDir dir;
    const std::string path = dir.write("m.2dm", "MESH2D\nND 1 0 0 0\nND 2 1 0 0\nND 3 0 1 0\nND 4 1 1 0\n"
                                                "E3T 1 1 2 3 1\nE3T 2 2 4 3 1\n");
    runProgram([&] {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        const bool read = daRead2DMeshData(f, path.c_str());
        std::fclose(f);
        ASSERT_TRUE(read);
        DataSetList& list = me2DMesh.nodes.scalarDataSets;
        DataSet* head = fnNewFunction(&list);
        ASSERT_NE(head, nullptr);
        head->name = "head";
        const std::vector<std::string> before = names(list);
        ASSERT_GE(before.size(), 2u);

        // Merge Triangles: OK to losing the data sets, then Cancel at
        // "merge the entire mesh?" (nothing is selected).
        {
            zuvtest::IdleScript script({answer(1), answer(2)});
            gsiDoModifyMeshMenu(9);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(names(list), before);
        EXPECT_EQ(me2DMesh.elements.count, 2);

        // Convert Elements goes ahead: the data sets go, the elevation is
        // made again from the nodes.
        {
            zuvtest::IdleScript script({answer(1)});
            gsiDoModifyMeshMenu(11);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(names(list), std::vector<std::string>{"elevation"});
        daDelete2DMesh();
    });
}

}  // namespace
}  // namespace mesh_data_sets_test
