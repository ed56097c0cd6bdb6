// Bytes the terminal receives while the buffer editor runs: vok draws through the
// real ncurses terminal into a pseudo-terminal, whose other end counts every byte.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "family40/Driver40.h"
#include "platform/BiosData.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/PortIo.h"
#include "platform/VideoMemory.h"
#include "shell/Machine.h"
#include "shell/Program.h"
#include "sim/Simulation.h"
#include "terminal/Terminal.h"

namespace koro {
namespace {

// Standard input and output become an 80x25 pseudo-terminal for the life of this
// object; a reader thread drains and counts what is written to it.
class PtyScreen {
public:
    PtyScreen() {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        std::fflush(stdout);
        savedIn_ = dup(STDIN_FILENO);
        savedOut_ = dup(STDOUT_FILENO);
        dup2(slave_, STDIN_FILENO);
        dup2(slave_, STDOUT_FILENO);
        saveEnv("TERM", "xterm-256color", savedTerm_);
        saveEnv("LC_ALL", "C.UTF-8", savedLcAll_);
        reader_ = std::thread([this] {
            char buffer[4096];
            while (true) {
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n <= 0) break;
                bytes_ += std::uint64_t(n);
            }
        });
        ok_ = true;
    }

    ~PtyScreen() {
        if (!ok_) return;
        std::fflush(stdout);
        dup2(savedOut_, STDOUT_FILENO);
        dup2(savedIn_, STDIN_FILENO);
        close(savedOut_);
        close(savedIn_);
        close(slave_);  // the last slave descriptor: the reader sees the end
        reader_.join();
        close(master_);
        restoreEnv("TERM", savedTerm_);
        restoreEnv("LC_ALL", savedLcAll_);
    }

    bool ok() const { return ok_; }

    // The count once the terminal has been quiet for a few milliseconds.
    std::uint64_t settledBytes() const {
        std::uint64_t last = bytes_.load();
        for (int quiet = 0; quiet < 3;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const std::uint64_t now = bytes_.load();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
        return last;
    }

private:
    static void saveEnv(const char* name, const char* value, std::optional<std::string>& saved) {
        if (const char* old = std::getenv(name)) saved = old;
        setenv(name, value, 1);
    }
    static void restoreEnv(const char* name, const std::optional<std::string>& saved) {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }

    int master_ = -1, slave_ = -1, savedIn_ = -1, savedOut_ = -1;
    bool ok_ = false;
    std::atomic<std::uint64_t> bytes_{0};
    std::thread reader_;
    std::optional<std::string> savedTerm_, savedLcAll_;
};

// Scripted keys, with the terminal drawn before each read as the real keyboard
// does; the byte count is taken at two marked reads.
class DrawingKeyboard final : public Keyboard {
public:
    DrawingKeyboard(ScriptedKeyboard& keys, Terminal& terminal, const PtyScreen& pty)
        : keys_(keys), terminal_(terminal), pty_(pty) {}
    std::uint8_t readKey() override {
        terminal_.render();
        if (reads_ == firstMark) atFirst = pty_.settledBytes();
        if (reads_ == secondMark) atSecond = pty_.settledBytes();
        ++reads_;
        return keys_.readKey();
    }
    std::uint64_t firstMark = 0, secondMark = 0;
    std::uint64_t atFirst = 0, atSecond = 0;

private:
    ScriptedKeyboard& keys_;
    Terminal& terminal_;
    const PtyScreen& pty_;
    std::uint64_t reads_ = 0;
};

// A snake over the page: right along a row, down, left along the next, ...
void addCursorMoves(ScriptedKeyboard& keys, int& moves) {
    for (int row = 0; row < 16; ++row) {
        for (int i = 0; i < 15; ++i) keys.extended(row % 2 == 0 ? key::right : key::left);
        moves += 15;
        if (row < 15) {
            keys.extended(key::down);
            ++moves;
        }
    }
}

enum class Phase { cursorMoves, pageDowns };

void editorBytes(benchmark::State& state, Phase phase) {
    PtyScreen pty;
    if (!pty.ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    VideoMemory video;
    std::atomic<int> stop{0};
    std::string error;
    auto terminal = Terminal::open(video, stop, error);
    if (!terminal) {
        state.SkipWithError(error.c_str());
        return;
    }
    VirtualClock clock;
    std::uint64_t bytes = 0;
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PortIo port(clock, nullptr);
        auto sim = sim::makeSimulation(sim::AdapterKind::vok, {}, clock, error);
        port.attach(standardLptBase[0], sim->backend());
        BiosData bios;
        bios.lptBase = {standardLptBase[0], 0, 0};
        Console console(video);
        ScriptedKeyboard keys;
        DrawingKeyboard drawing(keys, *terminal, pty);
        PosixFiles files;
        auto driver = makeFamily40Driver();
        Services services{port, bios, video, console, drawing, clock, &files, nullptr};
        auto machine = std::make_unique<Machine>(vokConfig(), services, *driver);
        // Bar: Right, Right, Enter (five reads) opens the editor on page 0000.
        keys.extended(key::right).extended(key::right).press(key::enter);
        drawing.firstMark = 5;
        count = 0;
        if (phase == Phase::cursorMoves) {
            addCursorMoves(keys, count);
        } else {
            for (int i = 0; i < 31; ++i) keys.extended(key::pgDn);
            count = 31;
        }
        drawing.secondMark = drawing.firstMark + 2 * std::uint64_t(count);
        keys.press(key::esc).extended(key::right).extended(key::right).press(key::enter);
        state.ResumeTiming();
        runProgram(*machine);
        bytes = drawing.atSecond - drawing.atFirst;
    }
    const char* name =
        phase == Phase::cursorMoves ? "bytes_per_cursor_move" : "bytes_per_page_down";
    state.counters[name] = double(bytes) / count;
}

void BM_EditorCursorMoveBytes(benchmark::State& state) { editorBytes(state, Phase::cursorMoves); }
void BM_EditorPageDownBytes(benchmark::State& state) { editorBytes(state, Phase::pageDowns); }

BENCHMARK(BM_EditorCursorMoveBytes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorPageDownBytes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace koro
