#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>

#include "PurchaseKillSupport.h"

// A process killed at any moment around a purchase ends, after a restart, with every
// purchase the store completed granted exactly once. ZUMBORA_PURCHASE_KILLS=N runs N
// kills (scripts/purchase-kill.sh runs the long form).
TEST(PurchaseKillTest, EveryCompletedPurchaseIsGrantedExactlyOnce) {
    const char* n = std::getenv("ZUMBORA_PURCHASE_KILLS");
    const int kills = n ? std::max(1, std::atoi(n)) : 6;
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const PurchaseKillResult r = RunPurchaseKillLoop(dir.Path(), kills, 20261225, 6000);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.kills, kills);
    EXPECT_GT(r.purchases, 0);
    std::printf("purchase kills: %d, purchases completed: %d, redelivered and granted: %d, "
                "redelivered and only acknowledged: %d\n",
                r.kills, r.purchases, r.grantedAtRestart, r.onlyAcknowledged);
}
