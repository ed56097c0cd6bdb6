#pragma once
// The dialogs of the Program menu. Each runs modal and returns to the menu.
namespace koro {

struct Machine;

void compareDialog(Machine& m);
void readDialog(Machine& m);
void programDialog(Machine& m);
void blankDialog(Machine& m);
void eraseDialog(Machine& m);
void lockDialog(Machine& m);

}  // namespace koro
