#pragma once
// A small HTTP server on 127.0.0.1 (any free port) for tests of web requests: it answers
// the paths it was given, 404 to the rest, and never answers "/hang" until it stops.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestWebServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string type = "text/plain";
    };

    TestWebServer() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            if (req.path == "/hang") {
                std::unique_lock lock(mutex_);
                released_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
                return;
            }
            std::lock_guard lock(mutex_);
            if (req.method == "POST") forms_.push_back(req.params);
            auto it = answers_.find(req.path);
            if (it == answers_.end()) {
                res.status = 404;
                res.set_content("Not Found", "text/plain");
                return;
            }
            res.status = it->second.status;
            res.set_content(it->second.body, it->second.type.c_str());
        };
        server_.set_keep_alive_max_count(1);  // a connection left open would hold stop() for seconds
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestWebServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;

    int port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string Url(const std::string& path) const { return Base() + path; }

    void Serve(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_["/" + path] = std::move(answer);
    }
    void Serve(const std::string& path, const std::string& body) { Serve(path, Answer{200, body, "text/plain"}); }
    void ServePng(const std::string& path, std::vector<uint8_t> png) {
        Serve(path, Answer{200, std::string(png.begin(), png.end()), "image/png"});
    }
    // The form fields of every POST received, in order.
    std::vector<std::multimap<std::string, std::string>> Forms() {
        std::lock_guard lock(mutex_);
        return {forms_.begin(), forms_.end()};
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, Answer> answers_;
    std::vector<httplib::Params> forms_;
};
