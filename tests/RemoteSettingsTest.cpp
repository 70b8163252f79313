// Remote settings fetched from a local server: a good answer, garbage, values out of
// bounds, a timeout, an offline start from the cache, and the designer's file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/services/desktop/WebRemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "tests/StoreTestSupport.h"
#include "tests/TestWebServer.h"

namespace {
struct RemoteSettingsTest : ::testing::Test {
    TestWebServer server;
    // Owned by Store once installed; this pointer only lets the tests look into the cache and is
    // valid until another store is installed.
    MemoryStore* store = nullptr;

    void SetUp() override {
        auto s = std::make_unique<MemoryStore>();
        store = s.get();
        Store::Install(std::move(s));
    }
    void TearDown() override { Store::Install(std::make_unique<MemoryStore>()); }

    // Runs one fetch to its end by polling the network and the settings on this thread. An empty
    // path leaves the url empty, for tests of the cache and the override file alone.
    WebRemoteSettings Fetch(const std::string& path, float timeout = 5, const std::string& file = "") {
        WebRemoteSettingsOptions o;
        o.url = path.empty() ? "" : server.Url(path);
        o.timeoutSeconds = timeout;
        o.overrideFile = file;
        WebRemoteSettings settings(o);
        // 2000 rounds of 2 ms put a limit of roughly 4 s or more on the wait, so a fetch that
        // never ends fails the check below instead of hanging the test.
        for (int i = 0; i < 2000 && settings.fetching(); ++i) {
            Net::Poll();
            settings.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(settings.fetching());
        return settings;
    }
};

TEST_F(RemoteSettingsTest, AGoodAnswerIsUsedAndCached) {
    server.Serve("remote.json", R"({"AdCountTime": 25, "houseAdOffer": "Wheel"})");
    WebRemoteSettings settings = Fetch("remote.json");
    EXPECT_EQ(settings.GetInt("AdCountTime", 40), 25);
    EXPECT_EQ(settings.GetString("houseAdOffer", "Endless"), "Wheel");
    EXPECT_EQ(settings.GetInt("Unknown", 7), 7);
    EXPECT_EQ(settings.GetInt("houseAdOffer", 7), 7) << "a text is not a number";
    EXPECT_EQ(nlohmann::json::parse(store->GetString("RemoteSettingsCache"))["AdCountTime"], 25);
}

// Each bad answer is reported and leaves the last good values (from the cache) in force.
TEST_F(RemoteSettingsTest, BadAnswersAreReportedAndTheLastGoodValuesHold) {
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if read as
    // signed, so its row also demands that the message shows the number as sent.
    const struct { const char* body; int status; const char* says; } cases[] = {
        {"<html>502 Bad Gateway</html>", 200, "not a JSON object"},
        {"[40]", 200, "not a JSON object"},
        {R"({"AdCountTime": -5})", 200, "outside 0..3600"},
        {R"({"AdCountTime": 99999999999})", 200, "outside 0..3600"},
        {R"({"AdCountTime": 18446744073709551615})", 200, "18446744073709551615 is outside 0..3600"},
        {R"({"AdCountTime": "soon"})", 200, "not a whole number"},
        {R"({"AdCountTime": 12.5})", 200, "not a whole number"},
        {"", 500, "500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // 30 differs from the default 40 and from the values in the bad answers, so reading 30
        // proves that it came from the cache.
        store->SetString("RemoteSettingsCache", R"({"AdCountTime": 30})");
        server.Serve("remote.json", TestWebServer::Answer{c.status, c.body, "application/json"});
        LogCapture log;
        WebRemoteSettings settings = Fetch("remote.json");
        EXPECT_EQ(settings.GetInt("AdCountTime", 40), 30);
        // A bad answer must not reach the cache either, or the next offline start would use it.
        EXPECT_EQ(nlohmann::json::parse(store->GetString("RemoteSettingsCache"))["AdCountTime"], 30);
        ASSERT_FALSE(log.Errors().empty());
        EXPECT_NE(log.Errors()[0].find(c.says), std::string::npos) << log.Errors()[0];
    }
    // With the cache gone there is nothing to fall back on. Values are judged one by one: -1 is
    // dropped and the default 40 holds, while Other from the same answer is used.
    store->DeleteKey("RemoteSettingsCache");
    server.Serve("remote.json", R"({"AdCountTime": -1, "Other": 3})");
    WebRemoteSettings fresh = Fetch("remote.json");
    EXPECT_EQ(fresh.GetInt("AdCountTime", 40), 40) << "no good value yet: the default";
    EXPECT_EQ(fresh.GetInt("Other", 0), 3) << "the good values of the same answer are used";
}

TEST_F(RemoteSettingsTest, ATimeoutOrAnOfflineStartKeepsTheCache) {
    store->SetString("RemoteSettingsCache", R"({"AdCountTime": 55})");
    const auto started = std::chrono::steady_clock::now();
    WebRemoteSettings hung = Fetch("hang", 0.3f);
    // The bound of 3 s lies below the limit of the loop in Fetch, so passing shows that the 0.3 s
    // timeout ended the fetch.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(hung.GetInt("AdCountTime", 40), 55);

    WebRemoteSettingsOptions offline;
    offline.url = "http://127.0.0.1:1/remote.json";  // nothing listens there
    // Never polled, so the value read next can only have been loaded by the constructor.
    WebRemoteSettings settings(offline);
    EXPECT_EQ(settings.GetInt("AdCountTime", 40), 55) << "the cache holds from the start";
}

TEST_F(RemoteSettingsTest, TheDesignersFileOverridesAndAGarbageCacheIsIgnored) {
    TempDir dir;
    std::ofstream(dir / "remote_settings.json") << R"({"AdCountTime": 5})";
    std::ofstream(dir / "broken.json") << "{AdCountTime: 5";
    store->SetString("RemoteSettingsCache", "garbage{");
    server.Serve("remote.json", R"({"AdCountTime": 25, "houseAdOffer": "Sale"})");
    LogCapture log;
    WebRemoteSettings settings = Fetch("remote.json", 5, dir / "remote_settings.json");
    // The file wins key by key: it sets AdCountTime to 5, while houseAdOffer, which it lacks,
    // still comes from the server.
    EXPECT_EQ(settings.GetInt("AdCountTime", 40), 5);
    EXPECT_EQ(settings.GetString("houseAdOffer", ""), "Sale");
    EXPECT_TRUE(log.Contains("the cached remote settings is not a JSON object"));

    WebRemoteSettings broken = Fetch("", 5, dir / "broken.json");
    EXPECT_TRUE(log.Contains(dir / "broken.json"));
    // 25 and not 5: the fetch before cached the server's own value, without the file's override,
    // and replaced the garbage.
    EXPECT_EQ(broken.GetInt("AdCountTime", 40), 25) << "the good cache of the fetch before";
}
}  // namespace
