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

// Puts this program's process group back in the terminal's foreground: a job-control
// shell moves itself into a group of its own and may leave the terminal there.
void takeTerminalForeground() {
    const pid_t group = getpgrp();
    if (tcgetpgrp(STDIN_FILENO) == group) return;
    // A background group asking for the terminal gets SIGTTOU unless it ignores it.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &old);
    tcsetpgrp(STDIN_FILENO, group);
    sigaction(SIGTTOU, &old, nullptr);
}

class TerminalShell final : public CommandShell {
public:
    explicit TerminalShell(Terminal& terminal) : terminal_(terminal) {}

    // The interpreter is $SHELL (or /bin/sh) started with no arguments: nothing the
    // user typed in the program reaches its command line. Every descriptor the
    // program holds (port, files, register log) is close-on-exec.
    bool run(std::string& whyNot) override {
        const char* shell = std::getenv("SHELL");
        if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
        // The child reports a failed exec through this pipe; a successful exec closes it.
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) {
            whyNot = std::strerror(errno);
            return false;
        }
        // Ctrl-C and Ctrl-\ belong to the child while it runs.
        struct sigaction ignore {
        }, oldInt{}, oldQuit{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &oldInt);
        sigaction(SIGQUIT, &ignore, &oldQuit);
        terminal_.suspend();
        pid_t pid = fork();
        if (pid == 0) {
            // Ignored signals stay ignored across exec: give the shell the defaults.
            signal(SIGINT, SIG_DFL);
            signal(SIGQUIT, SIG_DFL);
            signal(SIGPIPE, SIG_DFL);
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
            takeTerminalForeground();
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
