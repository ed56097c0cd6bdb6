// The Read and Compare dialogs: frame dialogs whose one action copies the range from
// the chip into the buffer or checks it against the buffer.
#include <string>

#include "device/DeviceDialog.h"
#include "device/Dialogs.h"
#include "device/Range.h"
#include "screen/Hex.h"
#include "shell/Machine.h"

namespace koro {
namespace {

// The frame handles the fields and Exit itself, so only item 4 arrives and its number is not
// needed.
void startCompare(Machine& m, std::int16_t) {
    Console& c = m.console;
    const ProgrammerState& s = m.state;
    c.gotoXY(16, 6);
    if (!rangeAccepted(m)) {
        showRangeError(m);
    } else {
        c.textColor(14);
        const std::int32_t result =
            m.driver.compareRange(m, s.startDevice, s.endDevice, s.startBuffer);
        c.textColor(0);
        c.gotoXY(1, c.whereY() + 2);
        c.textColor(15);
        // A result up to deviceLimit is the address of a difference; one above it means a full
        // match.
        if (result > s.deviceLimit) {
            c.write(" Compare ok...");
        } else {
            c.write(" Error at " + wordToHex(std::uint16_t(result)) + "\a");
        }
    }
    waitForDialogKey(m);
    // Both result texts begin with a blank, so wiping from column 2 is enough. After a range error
    // this cuts into the label on row 6, which itemLoop redraws.
    c.gotoXY(2, c.whereY());
    c.write(std::string(15, ' '));
}

void startReading(Machine& m, std::int16_t) {
    Console& c = m.console;
    const ProgrammerState& s = m.state;
    c.gotoXY(16, 6);
    // Stays 6 after a range error; the wipe then hits the item's label, which itemLoop redraws.
    int messageRow = 6;
    if (!rangeAccepted(m)) {
        showRangeError(m);
    } else {
        c.textColor(14);
        m.driver.readRange(m, s.startDevice, s.endDevice, s.startBuffer);
        c.writeLn();
        messageRow = c.whereY() + 2;
        // The read changed the buffer, and itemLoop refreshes the sum only after a field edit, so
        // it is recomputed here and row 4 rewritten.
        computeChecksum(m, s.startDevice, s.endDevice);
        c.textColor(15);
        c.gotoXY(1, messageRow);
        c.write(" Read Ok...\a");
        c.gotoXY(1, 4);
        c.textColor(0);
        c.writeLn(" Check Sum                " + wordToHex(s.checkSum));
    }
    waitForDialogKey(m);
    c.gotoXY(1, messageRow);
    c.write(std::string(11, ' '));
}

}  // namespace

void compareDialog(Machine& m) {
    MenuTable items =
        frameItems({" Start compare                 ", " Exit                          "});
    runDeviceDialog(m, {"   COMPARE   ", 19, 4, 11, 5}, items, startCompare);
}

void readDialog(Machine& m) {
    MenuTable items =
        frameItems({" Start reading                 ", " Exit                          "});
    runDeviceDialog(m, {" READ DEVICE ", 19, 4, 11, 5}, items, startReading);
}

}  // namespace koro
