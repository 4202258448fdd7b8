#pragma once
// Runs the batch tool as a shell starts it: a process of its own, in a given folder, its standard
// output and error kept. Only the batch tool's own tests (which know DIRIDEZ_CLI) use it.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dz::test {

struct ToolRun {
    int status = -1; // the exit status; -1 when a signal ended the tool
    int signal = 0;  // ... that signal
    std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs diridez-cli with these argument bytes in `folder`. `beforeStart` runs in the new process
// just before the tool starts (to set a limit, say).
inline ToolRun RunTool(const std::vector<std::string>& args, const std::filesystem::path& folder,
                       const std::function<void()>& beforeStart = {}) {
    const std::filesystem::path outFile = folder / ".run-out", errFile = folder / ".run-err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0)
            _exit(127);
        if (beforeStart) beforeStart();
        std::vector<char*> argv{const_cast<char*>(DIRIDEZ_CLI)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(DIRIDEZ_CLI, argv.data());
        _exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0,
                ReadAll(outFile), ReadAll(errFile)};
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

} // namespace dz::test
