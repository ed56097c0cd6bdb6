#pragma once

namespace koro {
struct Machine;
// Shell from the File menu: the user's command interpreter runs on a cleared
// screen, and the screen comes back exactly as it was when it ends.
void runShell(Machine& m);
}  // namespace koro
