#include "shell/Program.h"

#include "adapter/Bus.h"
#include "buffer/Editor.h"
#include "buffer/FileMenu.h"
#include "device/ProgramMenu.h"
#include "screen/Menu.h"
#include "screen/Primitives.h"
#include "shell/Machine.h"
#include "shell/Setup.h"

namespace koro {

void selectPort(Machine& m, unsigned short base) {
    m.state.dataPort = base;
    m.state.statusPort = base == 0 ? 0 : std::uint16_t(base + 1);
    m.state.controlPort = base == 0 ? 0 : std::uint16_t(base + 2);
}

void resetLatches(Machine& m) {
    for (std::uint8_t n = 1; n <= 5; ++n) {
        m.state.latchShadow[n] = m.config.idleLatches[n - 1];
        writeLatch(m, n, m.state.latchShadow[n]);
    }
    disableTarget(m);
    selectVppLevel(m, 12);
    selectVccLevel(m, 5);
    m.driver.setAccessSelectOff(m);
}

void releaseAdapter(Machine& m) {
    m.state.latchShadow[4] |= 0x04;
    writeLatch(m, 4, m.state.latchShadow[4]);
    disableTarget(m);
    disableDataDrive(m);
}

void leaveBoardSafe(Machine& m) {
    m.port.ignoreStop();
    // Programming voltage off first: EA/VPP switch in the 40-pin socket (latch 1
    // bits 4 and 6), the 12 V on RST/VPP in the 20-pin socket (latch 4 bit 0).
    if (m.config.family == Family::forty) {
        updateLatch(m, 1, 0xFF, 0x50);
    } else {
        updateLatch(m, 4, 0xFF, 0x01);
    }
    // A stop in the middle of a byte write finds the data latch driving the chip: cut
    // it off before the target loses power.
    if ((m.state.latchShadow[4] & 0x08) == 0) disableDataDrive(m);
    releaseAdapter(m);
}

namespace {

void showNoPortNotice(Machine& m) {
    Console& c = m.console;
    const std::uint8_t saved = c.textAttr();
    c.textBackground(1);
    c.textColor(14);
    c.gotoXY(3, 22);
    c.write("No printer port LPT1: device operations are off, buffer work goes on.");
    c.setTextAttr(saved);
}

// mur, step 13: no adapter answered on LPT1 or LPT2. Returns true to go on.
bool askForAdapter(Machine& m) {
    Console& c = m.console;
    c.gotoXY(1, 1);
    c.textColor(15);
    c.textBackground(0);
    c.write("Insert ");
    c.setTextAttr(0x8F);
    c.write("MUR adapter ");
    c.setTextAttr(0x0F);
    c.write("to KORO before executing program");
    c.writeChar(7);
    c.writeChar(7);
    c.writeLn();
    c.write("Press enter to continue : ");
    return m.keyboard.readKey() == 13;
}

void drawMainScreen(Machine& m) {
    Console& c = m.console;
    shadeArea(m, 1, 3, 79, 24, 9);
    c.window(1, 1, 80, 25);
    c.textBackground(1);
    c.textColor(15);
    drawFrame(m, 1, 4, 80, 24);
    c.gotoXY(1, 1);
}

void mainLoop(Machine& m) {
    Console& c = m.console;
    do {
        c.textColor(14);
        c.textBackground(0);
        c.writeLn(m.config.titleLine);
        c.writeLn(m.config.makerLine);
        c.textBackground(1);
        runMenuBar(m, m.barSelection, 1, 3, m.menus.bar, m.menus.barHelp, m.barMove);
        c.window(2, 5, 80, 24);
        switch (m.barSelection) {
            case 1:
                programMenu(m, m.barMove);
                m.barSelection = std::int16_t(m.barSelection + m.barMove);
                break;
            case 2:
                fileMenu(m, m.barMove);
                m.barSelection = std::int16_t(m.barSelection + m.barMove);
                break;
            case 3:
                bufferEditor(m);
                break;
            case 4:
                runSetupMenu(m, m.barMove);
                m.barSelection = std::int16_t(m.barSelection + m.barMove);
                break;
            default:
                m.barMove = 3;
                break;
        }
        c.window(1, 1, 80, 25);
    } while (!(m.barSelection == m.menus.bar.count && m.barMove == 3));
}

}  // namespace

int runProgram(Machine& m) {
    Console& c = m.console;
    ProgrammerState& s = m.state;
    detectVideoSegment(m);
    m.barSelection = 1;
    s.editAddress = 0;
    s.loadMethod = 3;
    s.fileType = 'H';
    selectPort(m, m.bios.lptBase[0]);
    s.deviceLimit = m.config.deviceTypes.front().limit;
    s.startDevice = 0;
    s.endDevice = s.deviceLimit;
    s.startBuffer = 0;

    const std::uint8_t startAttr = c.textAttr();
    c.setNormalAttr(startAttr);
    c.textBackground(0);
    c.textColor(15);
    saveCursorShape(m);
    s.savedCursorStart = m.screen.cursorStart;
    s.savedCursorEnd = m.screen.cursorEnd;
    c.clrScr();

    resetLatches(m);
    // Without an LPT1 base nothing may reach ports 0 to 2: the bus writes nothing
    // and the device dialogs answer "No adapter".
    s.adapterPresent = s.dataPort != 0;

    if (m.config.probesAdapter) {
        bool found = s.dataPort != 0 && m.driver.identifyAdapter(m);
        if (!found && m.bios.lptBase[1] != 0) {
            selectPort(m, m.bios.lptBase[1]);
            m.menus.setup.items[0].label = " Port     LPT2 ";
            // The board on LPT2 gets its idle latches too, as a port change in Setup does.
            resetLatches(m);
            found = m.driver.identifyAdapter(m);
        }
        s.adapterPresent = found;
        if (!found) {
            if (!askForAdapter(m)) {
                m.endedAtPrompt = true;
                return 0;
            }
        }
    }

    m.barMove = 0;
    drawMainScreen(m);
    if (s.dataPort == 0) {
        showNoPortNotice(m);
        c.gotoXY(1, 1);
    }
    mainLoop(m);

    releaseAdapter(m);
    c.setTextAttr(startAttr);
    c.clrScr();
    return 0;
}

}  // namespace koro
