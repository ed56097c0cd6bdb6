/*
 * Runs the framed dialogs that share three hex address fields, a checksum line and a list of
 * action items. frameItems builds the table; runDeviceDialog saves the screen, draws the frame,
 * fills the list, loops over keys and restores the screen. The fields live in the machine state,
 * so edits outlast the dialog and the actions read them there. Field editing depends on the cursor
 * standing just behind the item last written.
 */
#include "device/DeviceDialog.h"

#include <array>

#include "device/Range.h"
#include "screen/Hex.h"
#include "screen/Primitives.h"
#include "screen/Prompts.h"
#include "shell/Machine.h"

namespace koro {
namespace {

constexpr std::array<std::string_view, 3> fieldCaptions{
    " Start Device             ", " End Device               ", " Start Buffer             "};
constexpr std::string_view checkSumCaption = " Check Sum                ";
constexpr std::string_view rule = "===============================";

// Returns a reference, so an edit through it lands directly in the machine state. Every field
// number other than 1 and 2 yields startBuffer.
std::int16_t& fieldValue(Machine& m, int field) {
    if (field == 1) return m.state.startDevice;
    if (field == 2) return m.state.endDevice;
    return m.state.startBuffer;
}

void writeItem(Machine& m, const MenuItem& item) {
    m.console.gotoXY(1, item.position);
    m.console.write(item.label);
}

void writeCheckSumLine(Machine& m) {
    m.console.gotoXY(1, 4);
    m.console.textColor(0);
    m.console.writeLn(std::string(checkSumCaption) + wordToHex(m.state.checkSum));
}

// On a chip larger than the socket can address, the box's bottom edge says which
// part of it the range may cover.
void writeReachNote(Machine& m, const FrameLayout& layout) {
    const std::int32_t reach = reachableLimit(m);
    if (reach >= m.state.deviceLimit) return;
    Console& c = m.console;
    // With a reach of 1FFF the note has 26 characters, so it starts at 21 + (33 - 26) / 2 = 24.
    const std::string note = " Only 0000-" + wordToHex(std::uint16_t(reach)) + " reachable ";
    // Centred on the 33-column box that starts at screen column 21.
    const int screenColumn = 21 + (33 - int(note.size())) / 2;
    // gotoXY counts from the window's corner, so the screen position is reduced by the window
    // origin. Row bottomRow - 1 is the bottom edge of the box.
    c.gotoXY(screenColumn - c.windowLeft() + 1, layout.bottomRow - 1 - c.windowTop() + 1);
    c.write(note);
}

void openFrame(Machine& m, const FrameLayout& layout) {
    Console& c = m.console;
    const int b = layout.bottomRow;
    fillArea(m, 20, 8, 52, b - 1, 0);
    drawBox(m, 'd', 'd', 21, 8, 33, b - 8, 0x0F);
    shadeArea(m, 21, 9, 54, b, 0);
    shadeArea(m, 20, 8, 52, b - 1, 7);
    c.textColor(14);
    c.textBackground(3);
    c.gotoXY(30, 4);
    c.write(layout.title);
    // Has to come before the window shrinks to the inside of the box, which leaves out the bottom
    // edge.
    writeReachNote(m, layout);
    c.textColor(0);
    c.textBackground(7);
    c.window(22, 9, 58, b - 2);
}

void drawList(Machine& m, MenuTable& items) {
    Console& c = m.console;
    for (int field = 1; field <= 3; ++field) {
        MenuItem& item = items.items[std::size_t(field - 1)];
        item.label = fieldLabel(field, fieldValue(m, field));
        writeItem(m, item);
        c.writeLn();
    }
    computeChecksum(m, m.state.startDevice, m.state.endDevice);
    c.writeLn(std::string(checkSumCaption) + wordToHex(m.state.checkSum));
    c.writeLn(rule);
    for (int i = 3; i < items.count; ++i) writeItem(m, items.items[std::size_t(i)]);
    hideCursor(m);
}

void itemLoop(Machine& m, const FrameLayout& layout, MenuTable& items, DialogAction action) {
    Console& c = m.console;
    std::int16_t current = layout.firstItem;
    while (true) {
        MenuItem& item = items.items[std::size_t(current - 1)];
        c.textColor(15);
        c.textBackground(1);
        writeItem(m, item);
        std::uint8_t key = 0;
        const std::uint8_t scan = readKeyExtended(m, key);
        c.textColor(0);
        c.textBackground(7);
        // Enter keeps the highlight on while the field editor or the action runs; Esc closes the
        // box, so no redraw is needed.
        if (key != 13 && key != 27) writeItem(m, item);
        if (key == 27) return;
        if (key == 0) {
            // Up and Down wrap round: in a six-item table Up from 1 goes to 6 and Down from 6 to
            // 1.
            if (scan == 72) current = current == 1 ? items.count : std::int16_t(current - 1);
            if (scan == 80)
                current = current == items.count ? std::int16_t(1) : std::int16_t(current + 1);
            if (scan == 75 || scan == 77) return;
        }
        if (key != 13) continue;
        // The last item is Exit, so it ends the loop and is never handed to action.
        if (current == items.count) return;
        if (current <= 3) {
            editHexField(m, fieldValue(m, current));
            item.label = fieldLabel(current, fieldValue(m, current));
            computeChecksum(m, m.state.startDevice, m.state.endDevice);
            writeCheckSumLine(m);
        } else {
            action(m, current);
        }
        writeItem(m, item);
    }
}

}  // namespace

MenuTable frameItems(std::initializer_list<std::string_view> actionLabels) {
    MenuTable table;
    table.count = 3;
    for (int field = 0; field < 3; ++field)
        table.items[std::size_t(field)].position = std::int16_t(field + 1);
    std::int16_t row = 6;
    for (std::string_view label : actionLabels) {
        // Three labels become items 4 to 6 on rows 6 to 8. The last one must be the exit item, as
        // itemLoop returns on it without calling the action.
        table.items[std::size_t(table.count)] = {row++, std::string(label)};
        ++table.count;
    }
    return table;
}

std::string fieldLabel(int field, std::int16_t value) {
    return std::string(fieldCaptions[std::size_t(field - 1)]) + wordToHex(std::uint16_t(value)) +
           " ";
}

void editHexField(Machine& m, std::int16_t& value) {
    Console& c = m.console;
    showCursor(m);
    // The label ends in four digits and a blank, so the first digit is five columns back from the
    // cursor.
    c.gotoXY(c.whereX() - 5, c.whereY());
    c.textColor(14);
    c.textBackground(7);
    c.write("    ");
    c.gotoXY(c.whereX() - 4, c.whereY());
    const std::string text = inputText(m, 4);
    // The value is stored signed: 8000 becomes -32768, which fieldLabel still shows as 8000 and
    // rangeAccepted refuses in each of the three fields.
    if (!text.empty() && !isCancel(text)) value = std::int16_t(hexToWord(text));
    hideCursor(m);
}

void runDeviceDialog(Machine& m, const FrameLayout& layout, MenuTable& items, DialogAction action) {
    const int b = layout.bottomRow;
    ScreenSaveBuffer under{};
    saveArea(m, 20, 8, 54, b, under);
    openFrame(m, layout);
    if (!m.state.adapterPresent) {
        m.console.gotoXY(layout.noAdapterColumn, layout.noAdapterRow);
        m.console.textColor(4);
        m.console.write("No adapter");
        waitForDialogKey(m);
        restoreArea(m, 20, 8, 54, b, under);
        return;
    }
    drawList(m, items);
    itemLoop(m, layout, items, action);
    showCursor(m);
    restoreArea(m, 20, 8, 54, b, under);
}

// An extended key's scan code is read with it, so one press answers one wait.
void waitForDialogKey(Machine& m) {
    std::uint8_t key = 0;
    readKeyExtended(m, key);
}

}  // namespace koro
