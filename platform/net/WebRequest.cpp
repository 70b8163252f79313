/*
 * Runs HTTP transfers on the main thread through curl's multi interface, calling the library
 * through a table of function pointers that Api fills on its first call. Get and PostForm record a
 * Transfer and list it as pending. Net::Poll then hands it to curl in Begin, advances the running
 * handles and passes each completed one to Finish, which sets the result and lets go of the
 * handle. A WebRequest owns its Transfer, while curl and the in-flight list hold raw pointers to
 * it, so Detach has to run before a Transfer is freed.
 */
#include "platform/net/WebRequest.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Image.h"

// Lives on the heap so that its address stays put when the WebRequest moves: curl keeps pointers
// to it and to curlError. It goes from pending with no easy handle, to not pending with one, to
// neither once it has finished, failed or been cancelled.
struct WebRequest::Transfer {
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    std::string error;
    std::string form;  // sent as a POST when `post`
    bool post = false;
    long timeoutMs = 0;
    bool pending = false;  // asked for, not handed to curl yet
    long code = 0;
    WebResult result = WebResult::InProgress;
    bool tooLarge = false;
    char curlError[CURL_ERROR_SIZE] = {};
};

namespace {
// Every curl function the game calls, by its name without "curl_": one list for the table
// and for binding it.
#define ZUMBORA_CURL_FUNCTIONS(X)                                                                       \
    X(global_init) X(multi_init) X(multi_add_handle) X(multi_remove_handle) X(multi_perform)          \
    X(multi_info_read) X(easy_init) X(easy_setopt) X(easy_getinfo) X(easy_cleanup) X(easy_strerror)   \
    X(easy_escape) X(free)

// libcurl and the 25 libraries it needs are loaded at the first transfer instead of at the
// start: mapping and binding them cost the first frame about 8 ms, and most sessions never
// need them before the first frame is shown.
struct Curl {
// decltype takes the pointer type from curl's header without using the function itself, so no
// link-time reference to libcurl arises.
#define ZUMBORA_CURL_FIELD(name) decltype(&curl_##name) name;
    ZUMBORA_CURL_FUNCTIONS(ZUMBORA_CURL_FIELD)
#undef ZUMBORA_CURL_FIELD
};

// The loaded library, or null (logged once) when it cannot be loaded.
const Curl* Api() {
    // The initializer runs once, so a failed load is remembered as null and not tried again.
    static const Curl* api = [] () -> const Curl* {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Error(std::string("web requests: libcurl cannot be loaded (") + dlerror() + "); none will be made");
            return nullptr;
        }
        static Curl c;
        bool all = true;
        auto bind = [&](auto& fn, const char* name) {
            // A missing symbol gives null here and turns `all` false, so no table with a gap in it
            // is ever returned.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn;
        };
#define ZUMBORA_CURL_BIND(name) bind(c.name, "curl_" #name);
        ZUMBORA_CURL_FUNCTIONS(ZUMBORA_CURL_BIND)
#undef ZUMBORA_CURL_BIND
        if (!all) {
            Log::Error("web requests: libcurl.so.4 lacks a function this game calls; none will be made");
            return nullptr;
        }
        c.global_init(CURL_GLOBAL_DEFAULT);
        return &c;
    }();
    return api;
}

// Requests made while a frame is built wait for the engine's next poll, so that the first
// frame is shown before curl is loaded; a test that polls by hand starts them at once.
class NetSystem final : public EngineSystem {
public:
    void AfterUpdate() override {
        // The system is registered when S() first runs, so the call skipped is the first one after
        // that. Later requests begin at the next AfterUpdate.
        if (!firstDone_) {
            firstDone_ = true;
            return;
        }
        Net::Poll();
    }

private:
    bool firstDone_ = false;
};

struct State {
    CURLM* multi = nullptr;
    std::vector<WebRequest::Transfer*> inFlight;  // pending ones too
    NetSystem system;
};
State& S() {
    // Never destroyed: requests held by statics may go after other statics at exit.
    static State* s = [] {
        auto* st = new State;
        Engine::AddSystem(&st->system);
        return st;
    }();
    return *s;
}

// Appends one chunk of the answer. A body of exactly 8,388,608 bytes passes; with 8,388,000 held,
// a chunk of 1,000 is refused whole, and what had arrived before stays in `body`.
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

// Undoes whichever stage the transfer is in. A pending one is only on the list; a started one must
// leave the multi handle before its easy handle is cleaned up. With neither, nothing happens, so
// the destructor may call this after Finish or Cancel already did.
void Detach(WebRequest::Transfer* t) {
    if (t->pending) {
        t->pending = false;
        std::erase(S().inFlight, t);
        return;
    }
    if (!t->easy) return;
    auto& s = S();
    Api()->multi_remove_handle(s.multi, t->easy);
    Api()->easy_cleanup(t->easy);
    t->easy = nullptr;
    std::erase(s.inFlight, t);
}

void Finish(WebRequest::Transfer* t, CURLcode code) {
    // Read first, because Detach below frees the handle. A failed transfer can have a code too,
    // for example when the body timed out after the headers came.
    Api()->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->code);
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
        // The size limit is checked first because curl sees it as a mere write error. Next comes
        // curl's detailed message, then the general text for the code.
        t->error = t->tooLarge ? "answer longer than " + std::to_string(WebRequest::kMaxAnswerBytes) + " bytes"
                   : t->curlError[0] ? std::string(t->curlError)
                                     : std::string(Api()->easy_strerror(code));
    }
    if (t->result != WebResult::Success) Log::Info("web request " + t->url + ": " + t->error);
    Detach(t);
}

// Makes no curl call itself. A null `form` means GET; an empty form is still a POST.
std::unique_ptr<WebRequest::Transfer> Start(const std::string& url, const std::string* form, float timeout) {
    auto t = std::make_unique<WebRequest::Transfer>();
    t->url = url;
    t->post = form != nullptr;
    if (form) t->form = *form;
    // curl reads a timeout of 0 as no limit, so the least is 1 ms: 0.0004 s rounds to 0 and
    // becomes 1, a negative value also becomes 1, and 10 s becomes 10000.
    t->timeoutMs = std::max(1L, std::lround(std::max(0.0f, timeout) * 1000));
    t->pending = true;
    S().inFlight.push_back(t.get());
    return t;
}

// Ends a request that has no easy handle. It takes the entry off the list itself, since Detach
// does nothing once both `pending` and `easy` are clear.
void Fail(WebRequest::Transfer* t, const std::string& why) {
    t->result = WebResult::ConnectionError;
    t->error = why;
    Log::Info("web request " + t->url + ": " + t->error);
    std::erase(S().inFlight, t);
}

// Hands a pending request to curl.
void Begin(WebRequest::Transfer* t) {
    // Cleared before anything can fail, so a request is tried once and not again at each poll.
    t->pending = false;
    const Curl* c = Api();
    auto& s = S();
    if (c && !s.multi) s.multi = c->multi_init();
    if (!c || !s.multi) return Fail(t, "libcurl cannot be loaded");
    t->easy = c->easy_init();
    if (!t->easy) return Fail(t, "cannot make a transfer");
    CURL* e = t->easy;
    c->easy_setopt(e, CURLOPT_URL, t->url.c_str());
    c->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Addresses come from settings and from server answers: never a file or another scheme.
    c->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    c->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    c->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    c->easy_setopt(e, CURLOPT_TIMEOUT_MS, t->timeoutMs);
    c->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->timeoutMs);
    c->easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    c->easy_setopt(e, CURLOPT_WRITEDATA, t);
    c->easy_setopt(e, CURLOPT_ERRORBUFFER, t->curlError);
    // Lets Poll get from a finished easy handle back to its Transfer.
    c->easy_setopt(e, CURLOPT_PRIVATE, t);
    c->easy_setopt(e, CURLOPT_USERAGENT, "Zumbora");
    // Also turns the request into a POST. curl measures the text up to its first zero byte, which
    // works because Escape writes a zero byte as %00.
    if (t->post) c->easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t->form.c_str());
    if (c->multi_add_handle(s.multi, e) != CURLM_OK) {
        c->easy_cleanup(e);
        t->easy = nullptr;
        Fail(t, "cannot start the transfer");
    }
}

// The escaped text is allocated by curl and must go back through curl's own free. Without libcurl
// the result is empty, and the request then fails in Begin.
std::string Escape(const std::string& s) {
    const Curl* c = Api();
    char* out = c ? c->easy_escape(nullptr, s.data(), static_cast<int>(s.size())) : nullptr;
    std::string r = out ? out : "";
    if (out) c->free(out);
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

// Joins the escaped pairs: {"a", "1 2"} and {"b", "&"} become "a=1%202&b=%26".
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
    // Without this test, moving a request onto itself would drop its own transfer.
    if (this != &other) {
        if (t_) Detach(t_.get());
        t_ = std::move(other.t_);
    }
    return *this;
}

bool WebRequest::isDone() const { return result() != WebResult::InProgress; }
// An empty or moved-from request counts as failed, so a caller waiting on isDone() does not wait
// forever.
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

// A finished request keeps its result. For a running one, the part of the body already received
// stays readable through text().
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
    const auto waiting = s.inFlight;  // Begin may take a failed one off the list
    for (WebRequest::Transfer* t : waiting)
        if (t->pending) Begin(t);
    // Still null when libcurl could not be loaded; the loop above has then failed every pending
    // request.
    if (!s.multi) return;
    int running = 0;
    Api()->multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = Api()->multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest::Transfer* t = nullptr;
        Api()->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        const CURLcode code = msg->data.result;  // read before the handle goes
        if (t) Finish(t, code);
    }
}

size_t InFlight() { return S().inFlight.size(); }
}  // namespace Net
