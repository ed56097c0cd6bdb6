// The PROGRAM dialog: Program (program the range, then verify it) and Auto Program
// (blank check of the whole chip, program, verify, lock; stops at the first step
// that fails).
#include <string>

#include "device/DeviceDialog.h"
#include "device/Dialogs.h"
#include "device/Range.h"
#include "screen/Hex.h"
#include "screen/Primitives.h"
#include "shell/Machine.h"

namespace koro {
namespace {

constexpr std::int16_t autoProgramItem = 4;

// Compares the chip with the buffer only if programming succeeded. Whatever the outcome, it waits
// for a key before wiping the message rows.
void programAndVerify(Machine& m) {
    Console& c = m.console;
    const ProgrammerState& s = m.state;
    if (!rangeAccepted(m)) {
        c.gotoXY(15, c.whereY());
        showRangeError(m);
    } else {
        const std::int32_t failed =
            m.driver.programRange(m, s.startDevice, s.endDevice, s.startBuffer);
        c.gotoXY(1, c.whereY() + 2);
        // The driver returns deviceLimit + 1 when nothing failed: with a limit of 07FF, 0800 means
        // success and 07FF or less is the failing address.
        if (failed <= s.deviceLimit) {
            c.textColor(4);
            c.write(" Programming error " + wordToHex(std::uint16_t(failed)) + " \a\a");
            showCursor(m);
        } else {
            c.textColor(15);
            c.writeLn(" Programming Ok...\a");
            c.write(" Verify      ");
            // Remembered before the compare, so that the verdict lands beside the caption wherever
            // compareRange leaves the cursor.
            const int column = c.whereX() - 5, row = c.whereY();
            c.textColor(14);
            const std::int32_t differs =
                m.driver.compareRange(m, s.startDevice, s.endDevice, s.startBuffer);
            c.gotoXY(column, row);
            c.textColor(15);
            if (differs > s.deviceLimit) {
                c.write("Ok                     ");
            } else {
                c.writeLn(" error at " + wordToHex(std::uint16_t(differs)) + "      ");
            }
        }
    }
    waitForDialogKey(m);
    c.gotoXY(1, 9);
    c.writeLn(std::string(23, ' '));
    c.writeLn(std::string(23, ' '));
    hideCursor(m);
}

// Each step runs only while ok holds, so a failed blank check leaves the chip unprogrammed, and
// the lock is reached only after a good verify.
void autoProgram(Machine& m) {
    Console& c = m.console;
    const ProgrammerState& s = m.state;
    if (!rangeAccepted(m)) {
        c.gotoXY(15, c.whereY());
        showRangeError(m);
        // No rows need clearing here: the message stands on the item's own row, and itemLoop
        // rewrites the label over it.
        waitForDialogKey(m);
        return;
    }
    const std::int32_t first = s.startDevice, last = s.endDevice;
    bool ok = true;

    // Auto Program is on row 6, so the steps report on rows 9 to 12, one row each.
    c.gotoXY(1, c.whereY() + 3);
    c.textColor(15);
    c.write(" Blank check  ");
    int column = c.whereX() - 2, row = c.whereY();
    c.textColor(14);
    // The check always covers the whole chip; handing it the whole chip's range
    // sizes its progress bar to what it checks.
    std::int32_t address = 0;
    const bool blank = m.driver.blankCheck(m, address, s.deviceLimit);
    c.gotoXY(column, row);
    showCursor(m);
    c.textColor(15);
    if (blank) {
        c.writeLn(" Ok...             ");
    } else {
        c.writeLn(" error...          \a");
        ok = false;
    }

    if (ok) {
        c.write(" Programming ");
        column = c.whereX() - 1;
        row = c.whereY();
        c.textColor(14);
        const std::int32_t failed = m.driver.programRange(m, first, last, s.startBuffer);
        c.gotoXY(column, row);
        c.textColor(15);
        if (failed > s.deviceLimit) {
            c.writeLn(" Ok...            ");
        } else {
            c.writeLn(" error at " + wordToHex(std::uint16_t(failed)) + "    \a");
            ok = false;
        }
    }

    if (ok) {
        c.write(" Verify ");
        column = c.whereX() - 1;
        row = c.whereY();
        c.textColor(14);
        const std::int32_t differs = m.driver.compareRange(m, first, last, s.startBuffer);
        c.textColor(15);
        c.gotoXY(column, row);
        if (differs > s.deviceLimit) {
            c.writeLn(" Ok...          ");
        } else {
            c.writeLn(" error at " + wordToHex(std::uint16_t(differs)) + "    \a");
            ok = false;
        }
    }

    if (ok) {
        // Comes last because the lock can also bar verifying, as level 2 of the 20-pin family
        // does.
        m.driver.autoProgramLock(m);
        c.write(" Locked Ok...");
    }

    waitForDialogKey(m);
    hideCursor(m);
    c.gotoXY(1, 9);
    const std::string blanks(31, ' ');
    // Rows 9 to 11 are cleared with a line end. Row 12 is the last of the window (screen rows 9 to
    // 20), so its blanks go out without one.
    for (int i = 0; i < 3; ++i) c.writeLn(blanks);
    c.write(blanks);
}

void programAction(Machine& m, std::int16_t item) {
    // Only items 4 and 5 arrive, since itemLoop edits 1 to 3 itself and returns on 6.
    if (item == autoProgramItem) {
        autoProgram(m);
    } else {
        programAndVerify(m);
    }
}

}  // namespace

void programDialog(Machine& m) {
    MenuTable items =
        frameItems({" Auto Program                  ", " Program                       ",
                    " Exit                          "});
    // Opens on item 5, Program, not on Auto Program. Bottom row 22 gives the window the 12 rows
    // that the four Auto Program report lines need.
    runDeviceDialog(m, {"   PROGRAM   ", 22, 5, 11, 6}, items, programAction);
}

}  // namespace koro
