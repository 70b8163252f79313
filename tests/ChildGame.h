#pragma once
// The built game as a child process: what a player or a script sees, exit code and stdout.
// In a cross build it runs through the emulator CMake knows.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

struct ChildRun {
    int exitCode = -1;
    std::string out;
};

inline ChildRun Zumbora(const std::string& args) {
    const std::string cmd = std::string(ZUMBORA_EMULATOR) + ZUMBORA_BINARY_DIR + "/zumbora " + args + " 2>&1";
    ChildRun r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.out += buf;
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
