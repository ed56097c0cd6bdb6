#pragma once
// The progress bar of the range routines: blocks of character 178 written at the
// cursor through the console, so the cursor advances and wraps like any text.
#include <cstdint>

namespace koro {
struct Machine;
}

namespace koro::family40 {

class ProgressBar {
public:
    // countThenDraw: add 1, then draw when the counter is above the step.
    // drawThenCount: draw when the counter is above the step, then add 1.
    enum class Order { countThenDraw, drawThenCount };

    // count is the number of addresses the routine was asked for; with roundUp the
    // step is (count + 2) / 16, else count / 16 (count itself up to 16).
    ProgressBar(Machine& m, std::int32_t blocks, std::int32_t count, bool roundUp, Order order);

    void step();
    // Draws the blocks still left. The bar never draws more than it started with,
    // so it stays inside the place the dialog keeps for it.
    void finish();
    std::int32_t blocksLeft() const { return blocksLeft_; }

private:
    void draw();

    Machine& m_;
    std::int32_t blocksLeft_;
    std::int32_t stepSize_;
    std::int32_t counter_ = 0;
    Order order_;
};

}  // namespace koro::family40
