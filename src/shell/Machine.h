#pragma once
// The context of one program run: the platform services it talks to, the
// program's constants, its chip driver, and the records it owns. Every operation
// takes it by reference; nothing else holds state.
#include <cstdint>

#include "device/ChipDriver.h"
#include "platform/BiosData.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/PortIo.h"
#include "platform/VideoMemory.h"
#include "screen/Menu.h"
#include "screen/ScreenState.h"
#include "shell/ProgramConfig.h"
#include "shell/ProgrammerState.h"

namespace koro {

struct Services {
    PortIo& port;
    BiosData& bios;
    VideoMemory& video;
    Console& console;
    Keyboard& keyboard;
    Clock& clock;
    Files* files = nullptr;
    CommandShell* commandShell = nullptr;
};

struct Menus {
    MenuTable bar, file, program, setup;
    MenuHelp barHelp, fileHelp, programHelp, setupHelp;
};

struct Machine {
    Machine(const ProgramConfig& cfg, const Services& services, ChipDriver& chipDriver);

    const ProgramConfig& config;
    PortIo& port;
    BiosData& bios;
    VideoMemory& video;
    Console& console;
    Keyboard& keyboard;
    Clock& clock;
    Files* files;
    CommandShell* commandShell;
    ChipDriver& driver;

    ProgrammerState state;
    DeviceBuffer buffer;
    ScreenState screen;
    Menus menus;

    // Main loop: the selected bar item (1..5) and the last pull-down's result word.
    std::int16_t barSelection = 1;
    std::int16_t barMove = 0;
    // Step 13 of start-up: mur's user declined to go on without an adapter.
    bool endedAtPrompt = false;

    std::int32_t bufferLast() const { return buffer.last(); }
    std::int32_t noResult() const { return std::int32_t(state.deviceLimit) + 1; }
};

}  // namespace koro
