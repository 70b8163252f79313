/*
 * Runs an httplib server on its own thread, with one handler for GET and POST that looks the path
 * up in a table the test fills. The handler and the test's calls share the answers, the posted
 * forms and the stop flag under one mutex. The destructor sets the flag and wakes waiting handlers
 * before it stops the server and joins the thread.
 */
#include "TestWebServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct TestWebServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, Answer> answers;
    std::vector<httplib::Params> forms;
};

TestWebServer::TestWebServer(int port) : s_(std::make_unique<State>()) {
    State& s = *s_;
    auto handle = [&s](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/hang") {
            std::unique_lock lock(s.mutex);
            // The wait gives up the mutex, so other requests are still answered in the meantime.
            s.released.wait_for(lock, std::chrono::seconds(30), [&s] { return s.stopping; });
            return;
        }
        std::lock_guard lock(s.mutex);
        if (req.method == "POST") s.forms.push_back(req.params);
        auto it = s.answers.find(req.path);
        if (it == s.answers.end()) {
            res.status = 404;
            res.set_content("Not Found", "text/plain");
            return;
        }
        res.status = it->second.status;
        res.set_content(it->second.body, it->second.type.c_str());
    };
    s.server.set_keep_alive_max_count(1);  // a connection left open would hold stop() for seconds
    s.server.Get(".*", handle);
    s.server.Post(".*", handle);
    // Either way of binding leaves -1 on failure, and then no thread is started.
    s.port = port ? (s.server.bind_to_port("127.0.0.1", port) ? port : -1) : s.server.bind_to_any_port("127.0.0.1");
    if (s.port <= 0) return;
    // The loop below holds the constructor until the server runs, so a request can follow at once.
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    while (!s.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestWebServer::~TestWebServer() {
    State& s = *s_;
    if (!s.thread.joinable()) return;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.released.notify_all();
    s.server.stop();
    s.thread.join();
}

int TestWebServer::port() const { return s_->port; }

void TestWebServer::Serve(const std::string& path, Answer answer) {
    std::lock_guard lock(s_->mutex);
    s_->answers["/" + path] = std::move(answer);
}

std::vector<std::multimap<std::string, std::string>> TestWebServer::Forms() {
    std::lock_guard lock(s_->mutex);
    return {s_->forms.begin(), s_->forms.end()};
}
