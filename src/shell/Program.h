#pragma once
// Start-up, main loop and shutdown of vok and mur.
namespace koro {

struct Machine;

// Runs the whole program; returns its exit code.
int runProgram(Machine& m);

// Idle values into the shadows and latches 1..5, then the board's idle calls.
void resetLatches(Machine& m);
// The shutdown writes of Quit: latch 4 bits 2, 6 and 3 set, one write each.
void releaseAdapter(Machine& m);
// Leaves the board safe on any way out: programming voltage off, then as at Quit.
// Never interrupted by a pending stop.
void leaveBoardSafe(Machine& m);

// Sets the port fields from a base address.
void selectPort(Machine& m, unsigned short base);

}  // namespace koro
