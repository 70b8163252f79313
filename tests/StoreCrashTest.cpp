#include <gtest/gtest.h>

#include "tests/StoreTestSupport.h"

// A save game must survive the process being killed at any moment: every
// record keeps either its previous or its new value, and no protected record
// ends up with a clear value and a scrambled copy that disagree.
TEST(StoreCrashTest, KilledWhileSavingKeepsEveryRecordConsistent) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const CrashLoopResult result = RunStoreCrashLoop(dir.Path(), 30, 20240607, 4000);
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.kills, 30);
    EXPECT_GT(result.lastSave, 0) << "the child never got a save through";
}
