#pragma once
// Web requests: an HTTP GET or a form POST, run by libcurl's multi interface on the main
// thread without ever waiting on the network. The engine polls every request in flight
// once a frame (Net::Poll, after the frame's updates); a caller checks its request when it
// likes and reads the answer as text or as a picture once it is done.
//
// A request is owned by whoever made it: destroying it (or Cancel) drops the transfer.
// Only http and https addresses are fetched, redirects included.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ImagePixels;

enum class WebResult {
    InProgress,
    Success,          // a 2xx answer arrived
    ConnectionError,  // no connection, a bad address, an answer cut short or too large
    ProtocolError,    // the server answered with an error status (404, 500, ...)
    TimedOut,         // the whole request took longer than its timeout
    Cancelled,
};
const char* ToString(WebResult r);

class WebRequest {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    static constexpr float kDefaultTimeout = 10;     // seconds, connecting included
    static constexpr size_t kMaxAnswerBytes = 8u << 20;  // a longer answer is refused

    // Started at once; a bad address fails on the next poll.
    static WebRequest Get(const std::string& url, float timeoutSeconds = kDefaultTimeout);
    // Fields sent as application/x-www-form-urlencoded.
    static WebRequest PostForm(const std::string& url, const Fields& fields, float timeoutSeconds = kDefaultTimeout);

    WebRequest();  // no request: done, ConnectionError
    ~WebRequest();
    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool isDone() const;
    WebResult result() const;
    bool succeeded() const { return result() == WebResult::Success; }
    long responseCode() const;        // 0 until the server answered
    const std::string& text() const;  // the answer's body (also of an error status)
    const std::string& error() const; // what went wrong, "" on success
    // The body decoded as a picture (PNG, JPEG, ...); nothing, with an error line naming
    // the address, when the request failed or the body is not a picture.
    std::optional<ImagePixels> Picture() const;

    void Cancel();  // stops the transfer; result Cancelled

    struct Transfer;

private:
    explicit WebRequest(std::unique_ptr<Transfer> t);
    std::unique_ptr<Transfer> t_;
};

namespace Net {
// Advances every transfer in flight and marks the finished ones. Never blocks. The engine
// runs it once a frame; tests may call it directly.
void Poll();
size_t InFlight();
}  // namespace Net
