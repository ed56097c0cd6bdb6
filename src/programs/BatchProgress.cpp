#include "programs/BatchProgress.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "shell/Machine.h"

namespace koro {
namespace {
// The block character the routines draw (CP437 shade block).
constexpr std::uint8_t progressBlock = 178;
constexpr int barCells = 30;
}  // namespace

std::string progressLine(std::string_view label, int permille, double secondsLeft, bool known) {
    permille = std::clamp(permille, 0, 1000);
    std::string line(label);
    line.resize(std::max<std::size_t>(line.size(), 10), ' ');
    const int filled = permille * barCells / 1000;
    line += " [" + std::string(std::size_t(filled), '#') +
            std::string(std::size_t(barCells - filled), '.') + "] ";
    char tail[64];
    if (known) {
        // A day at most: the figure is an estimate, and the text keeps its width.
        const long s = std::min(std::lround(std::max(0.0, secondsLeft)), 86'399L);
        std::snprintf(tail, sizeof tail, "%3d%%  %ld:%02ld left", permille / 10, s / 60, s % 60);
    } else {
        std::snprintf(tail, sizeof tail, "%3d%%", permille / 10);
    }
    return line + tail;
}

ProgressBar::ProgressBar(Machine& m, WatchedClock* clock, std::FILE* out, std::string_view label,
                         int totalBlocks)
    : m_(m), clock_(clock), out_(out), label_(label), total_(std::max(totalBlocks, 1)) {
    Console& c = m.console;
    c.window(1, 1, 80, 25);
    c.gotoXY(1, 2);
    c.clrEol();
    c.gotoXY(1, 1);
    c.clrEol();
    started_ = lastDrawn_ = std::chrono::steady_clock::now();
    if (clock_ && out_) {
        clock_->setWatcher(this);
        draw(false);
    }
}

ProgressBar::~ProgressBar() {
    if (!clock_ || !out_) return;
    clock_->setWatcher(nullptr);
    // A run cut short (a signal, a port failure) leaves the bar where it stopped.
    if (std::uncaught_exceptions() == 0) draw(true);
    std::fputc('\n', out_);
    std::fflush(out_);
}

int ProgressBar::blocksDrawn() const {
    int n = 0;
    // A bar that wraps at the window's edge goes on in the next row.
    for (int row = 1; row <= 2; ++row) {
        for (int col = 1; col <= screenColumns; ++col) {
            if (m_.video.charAt(col, row) == progressBlock) ++n;
        }
    }
    return n;
}

void ProgressBar::tick() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDrawn_ < std::chrono::milliseconds(100)) return;
    lastDrawn_ = now;
    draw(false);
}

void ProgressBar::draw(bool final) {
    const int blocks = final ? total_ : std::min(blocksDrawn(), total_);
    const int permille = blocks * 1000 / total_;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const bool known = blocks > 0 && !final;
    const double left = known ? elapsed * double(total_ - blocks) / double(blocks) : 0.0;
    const std::string line = progressLine(label_, permille, left, known);
    std::fprintf(out_, "\r%s\033[K", line.c_str());
    std::fflush(out_);
}

}  // namespace koro
