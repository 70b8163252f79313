// Web requests against a server of the test's own on 127.0.0.1: answers, errors,
// a server that never answers, pictures and what is not one.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestPictures.h"
#include "TestWebServer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Image.h"

namespace {
// Runs frames, as the game would, until the request is done (or 5 s of real time).
bool RunUntilDone(const WebRequest& r) {
    // The deadline runs on the steady clock, so a request that never ends fails its test after 5 s
    // instead of hanging the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!r.isDone() && std::chrono::steady_clock::now() < end) {
        // Each pass reports a frame of 1/60 s but sleeps only about 1 ms, so engine time runs
        // ahead of real time; only the deadline above is in real seconds.
        Engine::Frame(1 / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r.isDone();
}

// gtest builds a new fixture for each test, so no page served by one test is seen by the next.
// TearDown runs before the members are destroyed, so the engine is reset while the server still
// exists.
struct WebRequests : ::testing::Test {
    TestWebServer server;
    void TearDown() override { Engine::Reset(); }
};
}  // namespace

TEST_F(WebRequests, AnswersAndFailuresEndWithTheirResult) {
    server.Serve("three.txt", "a;http://x/1.png;b\nc;http://x/2.png;d\ne;http://x/3.png;f\n");
    server.Serve("broken", TestWebServer::Answer{500, "oops", "text/plain"});
    // One byte over the limit, the smallest answer that must be refused. Its row below expects a
    // connection error that still carries code 200, because the status arrives before the body
    // proves too long.
    server.Serve("big", std::string(WebRequest::kMaxAnswerBytes + 1, 'x'));
    struct Case {
        const char* what;
        std::string url;
        float timeout;
        WebResult result;
        long code;
        std::string text;
    };
    // Code 0 stands for no HTTP status at all: the timeout, the refused connection and the
    // addresses that are not fetched. Only the row that never answers has a short timeout, which
    // must run out well before the 5 s of RunUntilDone.
    const Case cases[] = {
        {"text", server.Url("three.txt"), 5, WebResult::Success, 200,
         "a;http://x/1.png;b\nc;http://x/2.png;d\ne;http://x/3.png;f\n"},
        {"missing page", server.Url("nothing-here"), 5, WebResult::ProtocolError, 404, "Not Found"},
        {"server error", server.Url("broken"), 5, WebResult::ProtocolError, 500, "oops"},
        {"never answers", server.Url("hang"), 0.3f, WebResult::TimedOut, 0, ""},
        {"nobody listening", "http://127.0.0.1:1/", 5, WebResult::ConnectionError, 0, ""},
        {"not an address", "::not a url::", 5, WebResult::ConnectionError, 0, ""},
        {"a local file", "file:///etc/passwd", 5, WebResult::ConnectionError, 0, ""},
        {"answer too long", server.Url("big"), 5, WebResult::ConnectionError, 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebRequest r = WebRequest::Get(c.url, c.timeout);
        // A request may already be done when Get returns, but then it must hold a final result.
        EXPECT_FALSE(r.isDone() && r.result() == WebResult::InProgress);
        ASSERT_TRUE(RunUntilDone(r));
        EXPECT_EQ(r.result(), c.result) << r.error();
        EXPECT_EQ(r.responseCode(), c.code);
        // The text after a connection error is left unchecked, so the empty strings in those rows
        // promise nothing. The timed-out row is compared and must be empty.
        if (c.result != WebResult::ConnectionError) {
            EXPECT_EQ(r.text(), c.text);
        }
        // The error is empty exactly on success: a 404 or 500 has both a body and an error.
        EXPECT_EQ(r.error().empty(), c.result == WebResult::Success) << r.error();
    }
    EXPECT_EQ(Net::InFlight(), 0u);
}

TEST_F(WebRequests, FormPostSendsItsFieldsEscaped) {
    server.Serve("form", "ok");
    // Both "&" and "=" separate fields in a form body. Sent unescaped, the second value would
    // arrive as "a" plus an extra field "b" holding "c d".
    WebRequest r = WebRequest::PostForm(server.Url("form"), {{"table", "MoreGame"}, {"odd key", "a&b=c d"}});
    ASSERT_TRUE(RunUntilDone(r));
    EXPECT_EQ(r.result(), WebResult::Success);
    EXPECT_EQ(r.text(), "ok");
    auto forms = server.Forms();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].find("table")->second, "MoreGame");
    ASSERT_EQ(forms[0].count("odd key"), 1u);
    EXPECT_EQ(forms[0].find("odd key")->second, "a&b=c d");
}

TEST_F(WebRequests, PicturesDecodeAndWhatIsNotOneGivesNothing) {
    const ImagePixels sent = TestPicture(300, 200);
    server.ServePng("icon.png", TestPng(300, 200));
    // Status and content type both claim a picture, so only decoding the bytes can tell that it is
    // none.
    server.Serve("fake.png", TestWebServer::Answer{200, "<html>no picture here</html>", "image/png"});
    server.Serve("empty.png", TestWebServer::Answer{200, "", "image/png"});

    WebRequest good = WebRequest::Get(server.Url("icon.png"));
    ASSERT_TRUE(RunUntilDone(good));
    auto pixels = good.Picture();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 300);
    EXPECT_EQ(pixels->height, 200);
    EXPECT_EQ(pixels->rgba, sent.rgba);

    for (const char* path : {"fake.png", "empty.png", "nothing.png"}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so a message about an earlier address cannot satisfy the
        // check below.
        LogCapture log;
        WebRequest bad = WebRequest::Get(server.Url(path));
        ASSERT_TRUE(RunUntilDone(bad));
        EXPECT_FALSE(bad.Picture());
        // "nothing.png" is never served and ends as a failed request, so the log is checked only
        // for the two answers that arrived but do not decode.
        if (bad.succeeded()) {
            EXPECT_TRUE(log.Contains(server.Url(path))) << "the error names the address";
        }
    }
}

TEST_F(WebRequests, CancelledOrDroppedRequestsLeaveNothingInFlight) {
    WebRequest a = WebRequest::Get(server.Url("hang"));
    {
        WebRequest dropped = WebRequest::Get(server.Url("hang"));
        // One poll with no frames run; both requests must still count as in flight after it.
        Net::Poll();
        EXPECT_EQ(Net::InFlight(), 2u);
    }
    // Leaving the block destroyed the second request, which ends its transfer without a call to
    // Cancel.
    EXPECT_EQ(Net::InFlight(), 1u);
    a.Cancel();
    EXPECT_TRUE(a.isDone());
    EXPECT_EQ(a.result(), WebResult::Cancelled);
    EXPECT_EQ(Net::InFlight(), 0u);
    // A request moved keeps its transfer; the one it replaced is dropped.
    WebRequest b = WebRequest::Get(server.Url("hang"));
    WebRequest c = std::move(b);
    // The count goes 1 for b, 1 after the move, and 1 again here; 2 would mean that the transfer c
    // held before the assignment was still running.
    c = WebRequest::Get(server.Url("hang"));
    EXPECT_EQ(Net::InFlight(), 1u);
    EXPECT_FALSE(WebRequest().succeeded());
}

TEST(ImageCrop, KeepsTheRectangleAskedForClippedToThePicture) {
    const ImagePixels src = TestPicture(300, 200);
    // Rows count from the top, so the lower-left square starts at row 200 - 128 = 72 and its last
    // row is 72 + 127 = 199.
    const ImagePixels lowerLeft = Image::Crop(src, 0, 200 - 128, 128, 128);
    EXPECT_EQ(lowerLeft.width, 128);
    EXPECT_EQ(lowerLeft.height, 128);
    EXPECT_EQ(lowerLeft.At(0, 0), src.At(0, 72));
    EXPECT_EQ(lowerLeft.At(127, 127), src.At(127, 199));
    // Only 300 - 250 = 50 columns and 200 - 150 = 50 rows remain from that corner, so the result
    // shrinks instead of being padded.
    const ImagePixels clipped = Image::Crop(src, 250, 150, 128, 128);
    EXPECT_EQ(clipped.width, 50);
    EXPECT_EQ(clipped.height, 50);
}
