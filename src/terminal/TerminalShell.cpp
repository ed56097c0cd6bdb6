#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "terminal/Terminal.h"

namespace koro {
namespace {

class TerminalShell final : public CommandShell {
public:
    explicit TerminalShell(Terminal& terminal) : terminal_(terminal) {}

    bool run(std::string& whyNot) override {
        const char* shell = std::getenv("SHELL");
        if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) {
            whyNot = std::strerror(errno);
            return false;
        }
        // Ctrl-C and Ctrl-\ belong to the child while it runs.
        struct sigaction ignore {}, oldInt {}, oldQuit {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &oldInt);
        sigaction(SIGQUIT, &ignore, &oldQuit);
        terminal_.suspend();
        pid_t pid = fork();
        if (pid == 0) {
            signal(SIGINT, SIG_DFL);
            signal(SIGQUIT, SIG_DFL);
            close(report[0]);
            execl(shell, shell, static_cast<char*>(nullptr));
            int err = errno;
            ssize_t ignored = write(report[1], &err, sizeof err);
            (void)ignored;
            _exit(127);
        }
        close(report[1]);
        int childErr = 0;
        bool ok = true;
        if (pid < 0) {
            childErr = errno;
            ok = false;
        } else {
            ssize_t n;
            do {
                n = read(report[0], &childErr, sizeof childErr);
            } while (n < 0 && errno == EINTR);
            ok = n != ssize_t(sizeof childErr);
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        close(report[0]);
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
        terminal_.resume();
        if (!ok) whyNot = std::string(shell) + ": " + std::strerror(childErr);
        return ok;
    }

private:
    Terminal& terminal_;
};

}  // namespace

std::unique_ptr<CommandShell> makeTerminalShell(Terminal& terminal) {
    return std::make_unique<TerminalShell>(terminal);
}

}  // namespace koro
