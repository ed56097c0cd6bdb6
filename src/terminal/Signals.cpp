#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>

#include "terminal/Terminal.h"

namespace koro {
namespace {

// The one piece of process-wide state: a signal handler can reach nothing else.
std::atomic<int> stopSignal{0};
termios savedTermios{};
bool haveTermios = false;

extern "C" void onStopSignal(int sig) { stopSignal.store(sig); }

extern "C" void onCrash(int sig) {
    // Give the terminal back before dying: normal screen, cursor on, modes reset.
    static const char reset[] = "\033[0m\033[?25h\033[?1049l\r\n";
    if (haveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    ssize_t ignored = write(STDOUT_FILENO, reset, sizeof reset - 1);
    (void)ignored;
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

const std::atomic<int>& installSignalHandlers() {
    haveTermios = tcgetattr(STDIN_FILENO, &savedTermios) == 0;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
    struct sigaction crash {};
    crash.sa_handler = onCrash;
    sigemptyset(&crash.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &crash, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return stopSignal;
}

}  // namespace koro
