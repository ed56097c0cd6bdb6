#include "shell/Machine.h"

#include <initializer_list>
#include <utility>

namespace koro {
namespace {

void fill(MenuTable& table, MenuHelp& help, std::string_view header,
          std::initializer_list<std::pair<int, std::string_view>> items,
          std::initializer_list<std::string_view> helps, std::size_t helpWidth) {
    table.count = std::int16_t(items.size());
    table.headerText = header;
    std::size_t i = 0;
    for (const auto& [position, label] : items)
        table.items[i++] = {std::int16_t(position), std::string(label)};
    i = 0;
    for (std::string_view text : helps) help.texts[i++] = padded(text, helpWidth);
}

void buildMenus(Menus& menus, const ProgramConfig& cfg) {
    fill(menus.bar, menus.barHelp, "** * ",
         {{3, " Program "},
          {18, "   File   "},
          {33, "    Edit   "},
          {49, "   Setup   "},
          {65, "    Quit    "}},
         {" Blank : Compare :  Read  : Program : Lock", " Load  : Save    :  Fill  : Shell",
          " Edit data in buffer", " Select LPT : File Type : Load method : Device Type",
          " Exit program"},
         76);
    fill(menus.file, menus.fileHelp, "1",
         {{2, "   Load   "},
          {3, "   Save   "},
          {4, "   Fill   "},
          {5, "   Shell  "},
          {6, "   Exit   "}},
         {" : Load file from disk to buffer", " : Save data from buffer to disk",
          " : Fill range of memory with byte", " : Shell to DOS", " : Return to main menu"},
         34);
    fill(menus.program, menus.programHelp, "1",
         {{2, "  Blank   "},
          {3, "  Erase   "},
          {4, "  Compare "},
          {5, "  Read    "},
          {6, "  Program "},
          {7, "  Lock    "},
          {8, "  Exit    "}},
         {" : Blank check", " : Erase all flash memory", " : Compare data to buffer",
          " : Read data from device to buffer", " : Write data from buffer to device", cfg.lockHelp,
          " : Return to main menu"},
         49);
    fill(menus.setup, menus.setupHelp, "1",
         {{2, " Port     LPT1 "},
          {3, " Load      All "},
          {4, " File      Hex "},
          {5, cfg.deviceTypes.front().label},
          {6, " Exit          "}},
         {" : Press enter to select LPT1,LPT2,LPT3",
          " : Press enter to select Load method (Odd,Even,All)",
          " : Press enter to select File type (Binary,Intel hex,S-hex)", cfg.typeHelp,
          " : Return main menu"},
         60);
    menus.setupHelp.texts[3] = padded(cfg.typeHelp, cfg.typeHelpWidth);
}

}  // namespace

Machine::Machine(const ProgramConfig& cfg, const Services& services, ChipDriver& chipDriver)
    : config(cfg),
      port(services.port),
      bios(services.bios),
      video(services.video),
      console(services.console),
      keyboard(services.keyboard),
      clock(services.clock),
      files(services.files),
      commandShell(services.commandShell),
      driver(chipDriver) {
    buffer.size = cfg.bufferSize;
    // Erased flash reads 0xFF, so programming an untouched buffer changes nothing.
    buffer.storage.fill(0xFF);
    buildMenus(menus, cfg);
}

}  // namespace koro
