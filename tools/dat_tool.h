// Running Allegro's dat tool from the build's data compilers.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// Runs `tool` with `args`, its chatter about every object kept off the
// build output. True when it ran and succeeded; otherwise `command` says
// what was run.
inline bool run_dat_tool(const std::string &tool, const std::vector<std::string> &args,
                         std::string *command) {
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(tool.c_str()));
    for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    *command = tool;
    for (const auto &a : args) *command += " " + a;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    return waitpid(pid, &status, 0) >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
