// Runs the game as a child process: its output is read until it exits, never on a timer.
#include "support/game_process.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "platform/core/files.h"
#include "support/fixtures.h"

namespace tg::test {

GameRun runGame(const std::string& args, const std::string& env) {
    return runCommand(std::string(TG_GAME_BINARY) + " " + args, env);
}

GameRun runCommand(const std::string& command, const std::string& env) {
    TempDir dir;
    std::string errFile = dir.file("stderr.txt");
    std::string cmd = (env.empty() ? "" : "env " + env + " ") + command + " 2>" + errFile;
    GameRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return run;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        run.out.append(buf.data(), n);
    int status = pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readTextFile(errFile).value_or("");
    return run;
}

} // namespace tg::test
