// The truckgame executable run as a user runs it, its two output streams kept apart.
#pragma once
#include <string>

namespace tg::test {

struct GameRun {
    int code = -1; // the exit status; -1 when it did not exit by itself
    std::string out, err;
    std::string both() const { return out + err; }
};

// Runs `truckgame ARGS` through the shell with `env` (VAR=value ...) in front; waits for its exit.
GameRun runGame(const std::string& args, const std::string& env = "");
// Any shell command the same way (the project's scripts).
GameRun runCommand(const std::string& command, const std::string& env = "");

} // namespace tg::test
