// The events log: its lines, its bound, and a file that cannot be written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/EventsLog.h"
#include "tests/StoreTestSupport.h"

namespace {
// A malformed line makes json::parse throw, which fails the calling test by itself. A file that
// cannot be opened gives an empty vector, so callers check the size before indexing.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(EventsLog, WritesOneJsonLinePerEventWithTimeAndSession) {
    TempDir dir;
    EventsLog log(dir / "events.jsonl");
    // The second name holds a raw newline, which would split its record in two if it were not
    // escaped; the last holds 0xff, a byte that never occurs in valid UTF-8.
    const std::vector<std::string> names = {"play_btn_click", "a \"quoted\"\tname\n", "chơi cấp độ", "bad \xff utf"};
    for (const auto& n : names) log.Append(n);
    // Append only queues, so the file is read after a flush while the log is still open.
    log.Flush();
    const auto lines = ReadLines(log.path());
    ASSERT_EQ(lines.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(lines[i]["session"], log.session());
        // The time itself varies from run to run, so only its length is compared: 24 characters,
        // down to milliseconds and the Z.
        EXPECT_EQ(lines[i]["time"].get<std::string>().size(), std::string("2026-12-25T14:52:07.123Z").size());
    }
    EXPECT_EQ(lines[0]["name"], "play_btn_click");
    EXPECT_EQ(lines[1]["name"], names[1]);
    EXPECT_EQ(lines[2]["name"], "chơi cấp độ");
    // EF BF BD is U+FFFD, the Unicode replacement character, in UTF-8.
    EXPECT_EQ(lines[3]["name"], "bad \xEF\xBF\xBD utf") << "broken text is replaced, the line stays JSON";
    EXPECT_EQ(log.session().size(), 16u);
    EXPECT_NE(EventsLog(dir / "other.jsonl").session(), log.session()) << "each play session has its own id";
}

TEST(EventsLog, RotatesBeforeTheFilePassesItsBound) {
    TempDir dir;
    EventsLogOptions options;
    options.maxBytes = 400;  // about four lines
    {
        EventsLog log(dir / "events.jsonl", options);
        for (int i = 0; i < 30; ++i) {
            log.Append("event_" + std::to_string(i));
            // Flushes follow events 0, 7, 14, 21 and 28. Unless the log writes in between, a batch
            // of seven exceeds the bound by itself, so rotation has to work inside a batch too.
            // Event 29 is left to the destructor.
            if (i % 7 == 0) log.Flush();  // batches of different sizes
        }
    }
    const auto current = ReadLines(dir / "events.jsonl");
    const auto old = ReadLines(dir / "events.jsonl.1");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(old.empty());
    for (const char* file : {"events.jsonl", "events.jsonl.1"})
        EXPECT_LE(std::filesystem::file_size(dir / file), options.maxBytes) << file;
    EXPECT_EQ(current.back()["name"], "event_29") << "the destructor writes what is queued";
    // The two files hold the newest events, in order, without a gap.
    std::vector<std::string> names;
    // The rotated file comes first because it holds the earlier events.
    for (const auto* part : {&old, &current})
        for (const auto& line : *part) names.push_back(line["name"]);
    // With 8 names left, for example, the first must be event_22 (30 - 8 + 0) and the last
    // event_29.
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], "event_" + std::to_string(30 - names.size() + i));
}

TEST(EventsLog, AnUnwritableLogDropsEventsWithOneErrorLine) {
    // The first path cannot be opened because its folder is missing; /dev/full opens, but writes
    // to it fail as on a full disk.
    const char* paths[] = {"/nonexistent-folder/zumbora/events.jsonl", "/dev/full"};
    for (const char* path : paths) {
        LogCapture capture;
        {
            EventsLog log(path);
            for (int round = 0; round < 3; ++round) {
                log.Append("play_btn_click");
                log.Flush();
                log.Poll();
            }
        }
        {
            EventsLog quick(path);  // gone before any frame polled it
            quick.Append("play_btn_click");
        }
        // One line comes from the first log despite its three failed rounds, the other from the
        // second, which was neither flushed nor polled.
        ASSERT_EQ(capture.Errors().size(), 2u) << path << ": one line for each log";
        EXPECT_NE(capture.Errors()[0].find(path), std::string::npos) << capture.Errors()[0];
        EXPECT_NE(capture.Errors()[0].find("dropped"), std::string::npos) << capture.Errors()[0];
    }
}

TEST(EventsLog, AFullQueueDropsTheRestAndSaysSo) {
    TempDir dir;
    EventsLogOptions options;
    options.maxQueued = 5;
    options.writeEvery = std::chrono::hours(1);  // the writer never comes by on its own
    LogCapture capture;
    EventsLog log(dir / "events.jsonl", options);
    // Five events fill the queue and the remaining three are dropped, the number the error line
    // must give.
    for (int i = 0; i < 8; ++i) log.Append("e" + std::to_string(i));
    log.Poll();
    log.Flush();
    // Polled on both sides of the flush, the drop must still be reported only once.
    log.Poll();
    EXPECT_EQ(ReadLines(log.path()).size(), 5u);
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("3 events were dropped"), std::string::npos) << capture.Errors()[0];
}
}  // namespace
