#pragma once
// The real terminal: shows the video memory through ncursesw and turns terminal
// input into PC key codes. The only place that includes curses.
#include <atomic>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/VideoMemory.h"

namespace koro {

class Terminal {
public:
    // Takes the terminal; on failure returns null with the reason in error.
    static std::unique_ptr<Terminal> open(VideoMemory& video, const std::atomic<int>& stopFlag,
                                          std::string& error);
    virtual ~Terminal() = default;

    // Draws the cells changed since the last call, the cursor, and sounds new bells.
    virtual void render() = 0;
    // Blocking key reads; renders before waiting. Throws StopRequested when a
    // signal arrives and InputClosed when the input ends or hangs up.
    virtual Keyboard& keyboard() = 0;
    // Gives the terminal back (for a child program) and takes it again.
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

// SIGINT, SIGTERM and SIGHUP store their number in the returned flag; a caught
// crash gives the terminal back before the program dies.
const std::atomic<int>& installSignalHandlers();

// The user's command interpreter ($SHELL or /bin/sh) as a child, fork and exec.
std::unique_ptr<CommandShell> makeTerminalShell(Terminal& terminal);

}  // namespace koro
