/*
 * Draws a fixed number of blocks as step is called once per address; finish fills in what the
 * steps left, so a run that ends early still gives a full bar.
 */
#include "family40/Progress40.h"

#include "shell/Machine.h"

namespace koro::family40 {
namespace {
constexpr std::uint8_t blockChar = 178;
}

// A count of 30 gives a step of 2 with roundUp and 1 without.
ProgressBar::ProgressBar(Machine& m, std::int32_t blocks, std::int32_t count, bool roundUp,
                         Order order)
    : m_(m),
      blocksLeft_(blocks),
      stepSize_(count <= 16 ? count : (roundUp ? (count + 2) >> 4 : count >> 4)),
      order_(order) {}

void ProgressBar::step() {
    if (order_ == Order::countThenDraw) {
        ++counter_;
        if (counter_ > stepSize_) draw();
    } else {
        if (counter_ > stepSize_) draw();
        ++counter_;
    }
}

void ProgressBar::draw() {
    counter_ = 0;
    if (blocksLeft_ <= 0) return;
    m_.console.writeChar(blockChar);
    --blocksLeft_;
}

void ProgressBar::finish() {
    while (blocksLeft_ > 0) {
        m_.console.writeChar(blockChar);
        --blocksLeft_;
    }
}

}  // namespace koro::family40
