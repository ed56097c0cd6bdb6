#pragma once

namespace koro {
struct Machine;
// The hex editor of the Edit bar item; returns on Esc.
void bufferEditor(Machine& m);
}  // namespace koro
