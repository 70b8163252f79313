#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Image.h"

struct WebRequest::Transfer {
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    std::string error;
    long code = 0;
    WebResult result = WebResult::InProgress;
    bool tooLarge = false;
    char curlError[CURL_ERROR_SIZE] = {};
};

namespace {
class NetSystem final : public EngineSystem {
public:
    void AfterUpdate() override { Net::Poll(); }
};

struct State {
    CURLM* multi = nullptr;
    std::vector<WebRequest::Transfer*> inFlight;
    NetSystem system;
};
State& S() {
    // Never destroyed: requests held by statics may go after other statics at exit.
    static State* s = [] {
        auto* st = new State;
        curl_global_init(CURL_GLOBAL_DEFAULT);
        st->multi = curl_multi_init();
        Engine::AddSystem(&st->system);
        return st;
    }();
    return *s;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebRequest::Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > WebRequest::kMaxAnswerBytes) {
        t->tooLarge = true;
        return 0;  // curl stops the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

void Detach(WebRequest::Transfer* t) {
    if (!t->easy) return;
    auto& s = S();
    curl_multi_remove_handle(s.multi, t->easy);
    curl_easy_cleanup(t->easy);
    t->easy = nullptr;
    std::erase(s.inFlight, t);
}

void Finish(WebRequest::Transfer* t, CURLcode code) {
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->code);
    if (code == CURLE_OK && t->code >= 200 && t->code < 300) {
        t->result = WebResult::Success;
    } else if (code == CURLE_OK) {
        t->result = WebResult::ProtocolError;
        t->error = "HTTP " + std::to_string(t->code);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        t->result = WebResult::TimedOut;
        t->error = "timed out";
    } else {
        t->result = WebResult::ConnectionError;
        t->error = t->tooLarge ? "answer longer than " + std::to_string(WebRequest::kMaxAnswerBytes) + " bytes"
                   : t->curlError[0] ? std::string(t->curlError)
                                     : std::string(curl_easy_strerror(code));
    }
    if (t->result != WebResult::Success) Log::Info("web request " + t->url + ": " + t->error);
    Detach(t);
}

std::unique_ptr<WebRequest::Transfer> Start(const std::string& url, const std::string* form, float timeout) {
    auto t = std::make_unique<WebRequest::Transfer>();
    t->url = url;
    auto& s = S();
    t->easy = curl_easy_init();
    if (!t->easy) {
        t->result = WebResult::ConnectionError;
        t->error = "cannot make a transfer";
        return t;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Addresses come from settings and from server answers: never a file or another scheme.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    const long ms = std::max(1L, std::lround(std::max(0.0f, timeout) * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->curlError);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Zumbora");
    if (form) curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, form->c_str());
    if (curl_multi_add_handle(s.multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        t->easy = nullptr;
        t->result = WebResult::ConnectionError;
        t->error = "cannot start the transfer";
        return t;
    }
    s.inFlight.push_back(t.get());
    return t;
}

std::string Escape(const std::string& s) {
    char* out = curl_easy_escape(nullptr, s.data(), static_cast<int>(s.size()));
    std::string r = out ? out : "";
    curl_free(out);
    return r;
}

const std::string& Empty() {
    static const std::string empty;
    return empty;
}
}  // namespace

const char* ToString(WebResult r) {
    switch (r) {
        case WebResult::InProgress: return "in progress";
        case WebResult::Success: return "success";
        case WebResult::ConnectionError: return "connection error";
        case WebResult::ProtocolError: return "protocol error";
        case WebResult::TimedOut: return "timed out";
        case WebResult::Cancelled: return "cancelled";
    }
    return "?";
}

WebRequest WebRequest::Get(const std::string& url, float timeoutSeconds) {
    return WebRequest(Start(url, nullptr, timeoutSeconds));
}

WebRequest WebRequest::PostForm(const std::string& url, const Fields& fields, float timeoutSeconds) {
    std::string form;
    for (const auto& [key, value] : fields) {
        if (!form.empty()) form += '&';
        form += Escape(key) + '=' + Escape(value);
    }
    return WebRequest(Start(url, &form, timeoutSeconds));
}

WebRequest::WebRequest() = default;
WebRequest::WebRequest(std::unique_ptr<Transfer> t) : t_(std::move(t)) {}
WebRequest::~WebRequest() {
    if (t_) Detach(t_.get());
}
WebRequest::WebRequest(WebRequest&&) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        if (t_) Detach(t_.get());
        t_ = std::move(other.t_);
    }
    return *this;
}

bool WebRequest::isDone() const { return result() != WebResult::InProgress; }
WebResult WebRequest::result() const { return t_ ? t_->result : WebResult::ConnectionError; }
long WebRequest::responseCode() const { return t_ ? t_->code : 0; }
const std::string& WebRequest::text() const { return t_ ? t_->body : Empty(); }
const std::string& WebRequest::error() const {
    static const std::string none = "no request";
    return t_ ? t_->error : none;
}

std::optional<ImagePixels> WebRequest::Picture() const {
    if (!succeeded()) return std::nullopt;
    return Image::DecodeMemory(t_->body.data(), t_->body.size(), t_->url);
}

void WebRequest::Cancel() {
    if (!t_ || t_->result != WebResult::InProgress) return;
    Detach(t_.get());
    t_->result = WebResult::Cancelled;
    t_->error = "cancelled";
}

namespace Net {
void Poll() {
    auto& s = S();
    if (s.inFlight.empty()) return;
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest::Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        const CURLcode code = msg->data.result;  // read before the handle goes
        if (t) Finish(t, code);
    }
}

size_t InFlight() { return S().inFlight.size(); }
}  // namespace Net
