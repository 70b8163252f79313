#pragma once
// A small HTTP server on 127.0.0.1 for tests of web requests: it answers the paths it was
// given, 404 to the rest, and never answers "/hang" until it stops. (httplib stays in
// TestWebServer.cpp: OpenSSL, which it includes, declares a type named UI.)
#include <map>
#include <memory>
#include <string>
#include <vector>

class TestWebServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string type = "text/plain";
    };

    // port 0: any free port.
    explicit TestWebServer(int port = 0);
    ~TestWebServer();
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;

    int port() const;  // -1 when the port could not be had
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }
    std::string Url(const std::string& path) const { return Base() + path; }

    void Serve(const std::string& path, Answer answer);
    void Serve(const std::string& path, const std::string& body) { Serve(path, Answer{200, body, "text/plain"}); }
    void ServePng(const std::string& path, const std::string& png) { Serve(path, Answer{200, png, "image/png"}); }
    // The form fields of every POST received, in order.
    std::vector<std::multimap<std::string, std::string>> Forms();

    struct State;

private:
    std::unique_ptr<State> s_;
};
