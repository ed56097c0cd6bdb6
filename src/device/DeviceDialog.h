#pragma once
// The frame of the Compare, Read and Program dialogs: a box with a title, the three
// address fields, the Check Sum line, a rule and the action items, moved through
// with the arrow keys.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "screen/Menu.h"

namespace koro {

struct Machine;

struct FrameLayout {
    std::string_view title;
    int bottomRow;           // B: the box covers screen rows 8 to B - 1, its shadow row B
    std::int16_t firstItem;  // item highlighted on opening
    int noAdapterColumn, noAdapterRow;
};

// Runs one action item; the cursor stands just behind the item's label.
using DialogAction = void (*)(Machine& m, std::int16_t item);

// Items 1-3 are the fields on rows 1-3; the action labels follow from row 6 on.
MenuTable frameItems(std::initializer_list<std::string_view> actionLabels);

// " Start Device             " and the like, the value as four hex digits, a blank.
std::string fieldLabel(int field, std::int16_t value);

// Retypes the four digits of a field label in place; the cursor stands just behind
// the label. An empty or cancelled entry keeps the value.
void editHexField(Machine& m, std::int16_t& value);

// Opens the frame, runs its item loop until Exit, Esc, Left or Right, and closes it.
void runDeviceDialog(Machine& m, const FrameLayout& layout, MenuTable& items, DialogAction action);

// One key read, whatever it is.
void waitForDialogKey(Machine& m);

}  // namespace koro
