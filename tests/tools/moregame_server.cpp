// The more-games server the tests use, run by hand for screenshots:
//   build/tests/moregame_server [PORT] [ANSWER]
// answers "Zumbora/GetMoreGame.php" with three games (or ANSWER as it stands, e.g. "null")
// whose icons it serves at "icons/<n>.png": 300 x 200 pictures of which only the lower-left
// 128 x 128 is the icon (the rest is a warning stripe that must never show).
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "TestWebServer.h"
#include "platform/render/Image.h"

namespace {
volatile std::sig_atomic_t gStop = 0;

ImagePixels Icon(int n) {
    static const uint8_t hues[][3] = {{239, 125, 22}, {43, 107, 30}, {58, 120, 200}, {200, 60, 90}};
    const uint8_t* c = hues[n % 4];
    ImagePixels p;
    p.width = 300;
    p.height = 200;
    p.rgba.resize(300 * 200 * 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            const int iy = p.height - 1 - y;  // from the bottom
            if (x >= 128 || iy >= 128) {      // outside the icon: stripes
                const bool dark = ((x + y) / 16) % 2;
                px[0] = dark ? 40 : 255, px[1] = dark ? 40 : 0, px[2] = dark ? 40 : 255, px[3] = 255;
                continue;
            }
            // A rounded tile with a lighter disc and a white "play" triangle in it.
            const float dx = x - 63.5f, dy = iy - 63.5f;
            const float corner = std::max(0.0f, std::max(std::abs(dx), std::abs(dy)) - 40);
            const bool inside = std::hypot(std::max(0.0f, std::abs(dx) - 40), std::max(0.0f, std::abs(dy) - 40)) < 22 || corner == 0;
            const bool disc = std::hypot(dx, dy) < 44;
            const bool play = dx > -16 && dx < 26 && std::abs(dy) < (26 - dx) * 0.6f;
            const float shade = disc ? 1.25f : 1.0f;
            px[0] = play ? 255 : static_cast<uint8_t>(std::min(255.0f, c[0] * shade));
            px[1] = play ? 255 : static_cast<uint8_t>(std::min(255.0f, c[1] * shade));
            px[2] = play ? 255 : static_cast<uint8_t>(std::min(255.0f, c[2] * shade));
            px[3] = inside ? 255 : 0;
        }
    return p;
}
}  // namespace

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 8765;
    TestWebServer server(port);
    if (server.port() <= 0) {
        std::fprintf(stderr, "moregame_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::string answer;
    for (int n = 0; n < 3; ++n) {
        const auto png = Image::EncodePng(Icon(n));
        server.ServePng("icons/" + std::to_string(n) + ".png", std::string(png.begin(), png.end()));
        answer += std::to_string(n + 1) + ";" + server.Url("icons/" + std::to_string(n) + ".png") + ";Game " +
                  std::to_string(n + 1) + "\n";
    }
    server.Serve("Zumbora/GetMoreGame.php", argc > 2 ? std::string(argv[2]) : answer);
    std::printf("moregame_server: serving on %s\n", server.Base().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { gStop = 1; });
    std::signal(SIGTERM, [](int) { gStop = 1; });
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}
