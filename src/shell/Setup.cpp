/*
 * Each cycle function moves one setting to its next value, stores it in the program state and
 * redraws its row of the pull-down. runSetupMenu gives the menu runner a callback that turns rows
 * 1 to 4 into calls of these functions. The labels in the menu table are state too:
 * cycleDeviceType finds the current type by comparing label text, which is why relabel changes the
 * table together with the screen.
 */
#include "shell/Setup.h"

#include <string_view>

#include "screen/PullDown.h"
#include "shell/Program.h"

namespace koro {
namespace {

// Stores the new label in the Setup table and writes it at its place in the pull-down.
void relabel(Machine& m, int item, std::string_view label) {
    // Items count from 1 and the table from 0, so item 4 is items[3], the entry cycleDeviceType
    // compares.
    MenuItem& entry = m.menus.setup.items[std::size_t(item - 1)];
    entry.label = label;
    // The row is not cleared first, so a new label must be as wide as the old one to cover it.
    m.console.gotoXY(48, entry.position);
    m.console.write(entry.label);
}

}  // namespace

void cyclePort(Machine& m) {
    const auto& base = m.bios.lptBase;
    const std::uint16_t current = m.state.dataPort;
    // With bases 0x378, 0x278 and 0, LPT1 steps to LPT2, and LPT2 finds no third base and returns
    // to LPT1.
    int next;
    // A port whose BIOS base is 0 has no hardware behind it and is skipped.
    if (current != 0 && current == base[0] && base[1] != 0) {
        next = 1;
    } else if (current != 0 && current == base[1] && base[2] != 0) {
        next = 2;
    } else if (base[0] != 0) {
        next = 0;
    } else if (base[1] != 0) {
        next = 1;
    } else if (base[2] != 0) {
        next = 2;
    } else {
        next = -1;
    }
    if (next < 0) {
        // No port at all: nothing to step to and nothing to write.
        relabel(m, 1, " Port     LPT1 ");
        selectPort(m, 0);
        return;
    }
    static constexpr std::string_view labels[] = {" Port     LPT1 ", " Port     LPT2 ",
                                                  " Port     LPT3 "};
    relabel(m, 1, labels[next]);
    // The port fields must be set before resetLatches, so that its latch writes go out through the
    // newly chosen port.
    selectPort(m, base[std::size_t(next)]);
    resetLatches(m);
    // vok has no probe: its adapter counts as present whenever there is a port. mur keeps
    // what its start-up probe found.
    if (!m.config.probesAdapter) m.state.adapterPresent = true;
}

void cycleLoadMethod(Machine& m) {
    static constexpr std::string_view labels[] = {" Load      Odd ", " Load     Even ",
                                                  " Load      All "};
    std::uint16_t& method = m.state.loadMethod;
    // Runs 1, 2, 3, 1; a value of 3 or more wraps to 1, which keeps method - 1 inside labels.
    method = method >= 3 ? 1 : std::uint16_t(method + 1);
    relabel(m, 2, labels[method - 1]);
}

void cycleFileType(Machine& m) {
    char& type = m.state.fileType;
    if (type == 'H') {
        type = 'S';
        relabel(m, 3, " Motorola  Hex ");
    } else if (type == 'S') {
        type = 'B';
        relabel(m, 3, " File      Bin ");
    } else {
        type = 'H';
        relabel(m, 3, " Intel     Hex ");
    }
}

void cycleDeviceType(Machine& m) {
    const auto types = m.config.deviceTypes;
    const std::string& current = m.menus.setup.items[3].label;
    std::size_t index = 0;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i].label == current) index = i;
    }
    // Needs at least one entry for the modulo; a list of one steps to itself.
    const DeviceType& next = types[(index + 1) % types.size()];
    m.state.deviceLimit = next.limit;
    // The range becomes the whole new chip, since the old end could lie beyond a smaller chip's
    // limit.
    m.state.startDevice = 0;
    m.state.endDevice = next.limit;
    relabel(m, 4, next.label);
}

void runSetupMenu(Machine& m, std::int16_t& move) {
    move = runPullDownMenu(m, m.menus.setup, m.menus.setupHelp, {47, 1, 63, 7}, {47, 5, 65, 12}, -1,
                           [&](std::int16_t item) {
                               switch (item) {
                                   case 1:
                                       cyclePort(m);
                                       break;
                                   case 2:
                                       cycleLoadMethod(m);
                                       break;
                                   case 3:
                                       cycleFileType(m);
                                       break;
                                   case 4:
                                       cycleDeviceType(m);
                                       break;
                                   default:
                                       break;
                               }
                           });
}

}  // namespace koro
