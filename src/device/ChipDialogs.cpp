// The Blank check, Erase and Lock boxes: whole-chip actions without address fields.
#include <string>

#include "device/DeviceDialog.h"
#include "device/Dialogs.h"
#include "screen/Hex.h"
#include "screen/Primitives.h"
#include "screen/Prompts.h"
#include "screen/PullDown.h"
#include "shell/Machine.h"

namespace koro {
namespace {

constexpr std::uint8_t blockChar = 178;

// The Blank check and Erase box, in the Program menu's window.
void drawSmallBox(Machine& m) {
    shadeArea(m, 25, 8, 47, 12, 0);
    fillArea(m, 24, 7, 45, 10, 7);
    m.console.textColor(15);
    m.console.textBackground(7);
    drawFrame(m, 24, 3, 45, 7);
}

// The Lock box, on the whole screen; its right edge differs per program.
void drawLockBox(Machine& m) {
    const int x = m.config.lockBoxRight;
    fillArea(m, 20, 9, x, 13, 0);
    shadeArea(m, 21, 10, x + 2, 14, 0);
    m.console.textColor(14);
    drawFrame(m, 21, 9, x + 1, 13);
    shadeArea(m, 20, 9, x, 13, 7);
    m.console.textBackground(7);
}

// "No adapter..." in yellow at (column, row) of the window, a key, and the area back.
void refuseWithoutAdapter(Machine& m, int column, int row, Rect saved,
                          const ScreenSaveBuffer& under) {
    m.console.gotoXY(column, row);
    m.console.textColor(14);
    m.console.write("No adapter...");
    waitForDialogKey(m);
    restoreArea(m, saved.x1, saved.y1, saved.x2, saved.y2, under);
}

void writeLockPrompt(Machine& m, int levels) {
    Console& c = m.console;
    c.textColor(0);
    c.write("Lock ");
    for (int level = 1; level <= levels; ++level) {
        if (level > 1) {
            c.textColor(0);
            c.write("=Bit or ");
        }
        c.textColor(4);
        c.writeChar(std::uint8_t('0' + level));
    }
    c.textColor(0);
    c.write("=Bit : ");
}

}  // namespace

void blankDialog(Machine& m) {
    Console& c = m.console;
    ScreenSaveBuffer under{};
    saveArea(m, 24, 7, 47, 12, under);
    drawSmallBox(m);
    if (!m.state.adapterPresent) {
        refuseWithoutAdapter(m, 30, 5, {24, 7, 47, 12}, under);
        return;
    }
    c.textColor(1);
    c.gotoXY(27, 5);
    c.write(std::string(16, char(blockChar)));
    c.gotoXY(27, 5);
    c.textColor(14);
    hideCursor(m);
    std::int32_t address = 0;
    const bool blank = m.driver.blankCheck(m, address, m.state.deviceLimit);
    c.textColor(0);
    c.gotoXY(28, 6);
    if (blank) {
        c.write("Blank ok...");
    } else {
        c.write("Error at " + wordToHex(std::uint16_t(address - 1)) + "\a");
    }
    waitForDialogKey(m);
    restoreArea(m, 24, 7, 47, 12, under);
}

void eraseDialog(Machine& m) {
    Console& c = m.console;
    ScreenSaveBuffer under{};
    saveArea(m, 24, 7, 47, 12, under);
    drawSmallBox(m);
    // Without an adapter there is nothing to erase: answer as the Blank check does.
    if (!m.state.adapterPresent) {
        refuseWithoutAdapter(m, 30, 5, {24, 7, 47, 12}, under);
        return;
    }
    c.gotoXY(26, 4);
    c.textColor(4);
    c.write("Erase flash memory");
    c.gotoXY(26, 5);
    c.textColor(0);
    c.write("y/n : ");
    std::string answer = inputText(m, 1);
    upperCaseText(answer);
    if (answer == "Y") {
        m.driver.eraseChip(m);
        c.gotoXY(26, 6);
        c.write("Already...\a");
        waitForDialogKey(m);
    }
    restoreArea(m, 24, 7, 47, 12, under);
    // The 20-pin program checks its work at once: the blank check follows every erase.
    if (m.config.family == Family::twenty) blankDialog(m);
}

void lockDialog(Machine& m) {
    Console& c = m.console;
    const int savedRight = m.config.lockBoxRight + 2;
    c.window(1, 1, 80, 25);
    ScreenSaveBuffer under{};
    saveArea(m, 20, 9, savedRight, 14, under);
    drawLockBox(m);
    c.gotoXY(23, 10);
    // mur finds its adapter missing at start-up; vok only when it has no port at all.
    if (!m.state.adapterPresent) {
        refuseWithoutAdapter(m, 27, 11, {20, 9, savedRight, 14}, under);
        return;
    }
    const int levels = m.driver.lockLevels();
    writeLockPrompt(m, levels);
    c.textColor(15);
    const int column = c.whereX(), row = c.whereY();
    int level = 0;
    while (true) {
        c.gotoXY(column, row);
        const std::string answer = inputText(m, 1);
        if (isCancel(answer)) break;
        if (answer.size() == 1 && answer[0] >= '1' && answer[0] < char('1' + levels)) {
            level = answer[0] - '0';
            break;
        }
    }
    if (level != 0) {
        m.driver.lock(m, level);
        c.gotoXY(23, 11);
        c.write("Ready...\a");
        waitForDialogKey(m);
    }
    restoreArea(m, 20, 9, savedRight, 14, under);
}

}  // namespace koro
