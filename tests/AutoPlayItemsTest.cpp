#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ChildGame.h"
#include "StoreTestSupport.h"

namespace {
struct Played {
    ChildRun run;
    nlohmann::json state;
};

Played Level8(const std::string& stock) {
    TempDir dir;
    Played p;
    p.run = Zumbora("--headless --no-save --seed 1 --level 8 --autoplay " + stock + " --dump-state " +
                    dir / "state.json");
    p.state = nlohmann::json::parse(ReadFile(dir / "state.json"), nullptr, false);
    return p;
}
}  // namespace

// The bot presses the play screen's item buttons when it owns some: the shield, magnet and
// double bananas go on the run (the wave closes in on this one, and banana rows lie ahead; they
// bring in more bananas); a revival is kept for the revive box.
TEST(AutoPlayItems, OwnedItemsAreUsedThroughTheirButtons) {
    const Played none = Level8("");
    const Played owned = Level8("--debug-stock Protect:1 --debug-stock Magnet:1 --debug-stock X2Banana:1 "
                                "--debug-stock Reborn:1");
    for (const Played* p : {&none, &owned}) {
        ASSERT_EQ(p->run.exitCode, 0) << p->run.out;
        EXPECT_NE(p->run.out.find("ended: finished"), std::string::npos) << p->run.out;
        ASSERT_FALSE(p->state.is_discarded()) << p->run.out;
    }
    const nlohmann::json& stock = owned.state["modules"]["stock"];
    EXPECT_EQ(stock["totalProtect"], 0);
    EXPECT_EQ(stock["totalMagnet"], 0);
    EXPECT_EQ(stock["total2XBanana"], 0);
    EXPECT_EQ(stock["totalReborn"], 1);
    EXPECT_GT(owned.state["modules"]["totalCoin"].get<int>(), none.state["modules"]["totalCoin"].get<int>());
}
