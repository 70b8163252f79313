// What polling web requests costs a frame while five of them wait on a server that
// accepted their connections and never answers (the usual state of a slow request).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/net/WebRequest.h"

namespace {
// A socket that listens and never accepts: the kernel completes the connections, so
// every request sends and then waits for an answer that does not come.
struct SilentServer {
    int fd = -1;
    int port = 0;
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) return;
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (fd >= 0) close(fd);
    }
};

void BM_PollFiveInFlight(benchmark::State& state) {
    Log::SetQuiet(true);
    SilentServer server;
    if (!server.port) {
        state.SkipWithError("cannot listen on 127.0.0.1");
        return;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/Zumbora/GetMoreGame.php";
    std::vector<WebRequest> requests;
    for (int i = 0; i < 5; ++i) requests.push_back(WebRequest::PostForm(url, {{"table", "MoreGame"}}, 600));
    for (int i = 0; i < 50; ++i) Net::Poll();  // connected and sent: now only waiting
    for (auto _ : state) Net::Poll();
    state.counters["in_flight"] = static_cast<double>(Net::InFlight());
    if (Net::InFlight() != 5) state.SkipWithError("the requests ended while measured");
}
BENCHMARK(BM_PollFiveInFlight)->Unit(benchmark::kMicrosecond);
}  // namespace
