#include "screen/Menu.h"

#include "screen/Primitives.h"
#include "shell/Machine.h"

namespace koro {

std::string padded(std::string_view text, std::size_t width) {
    std::string s(text);
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::uint8_t readKeyExtended(Machine& m, std::uint8_t& key) {
    key = m.keyboard.readKey();
    if (key == 0) return m.keyboard.readKey();
    return 0;
}

void runMenuBar(Machine& m, std::int16_t& selection, int column, int row, const MenuTable& table,
                const MenuHelp& help, std::int16_t openAtOnce) {
    Console& c = m.console;
    hideCursor(m);
    const std::uint8_t savedAttr = c.textAttr();
    c.gotoXY(column, row);
    c.textBackground(7);
    c.clrEol();
    c.textColor(0);
    for (int i = 0; i < table.count; ++i) {
        c.gotoXY(table.items[std::size_t(i)].position, row);
        c.write(table.items[std::size_t(i)].label);
    }
    while (true) {
        const MenuItem& item = table.items[std::size_t(selection - 1)];
        c.textBackground(2);
        c.textColor(15);
        c.gotoXY(item.position, row);
        c.write(item.label);

        c.gotoXY(3, 24);
        c.textBackground(7);
        c.textColor(14);
        c.write(std::string(76, ' '));
        c.gotoXY(3, 24);

        std::uint8_t key = 13;
        std::uint8_t scan = 0;
        const bool marked = std::size_t(selection - 1) < table.headerText.size() &&
                            table.headerText[std::size_t(selection - 1)] != ' ';
        if (!(openAtOnce != 0 && marked)) {
            c.write(help.texts[std::size_t(selection - 1)]);
            scan = readKeyExtended(m, key);
        }
        if (key != 13) {
            c.textBackground(7);
            c.textColor(0);
            c.gotoXY(item.position, row);
            c.write(item.label);
        }
        if (key == 0 && scan == 75)
            selection = selection == 1 ? table.count : std::int16_t(selection - 1);
        if (key == 0 && scan == 77)
            selection = selection == table.count ? std::int16_t(1) : std::int16_t(selection + 1);
        if (key == 13) break;
    }
    showCursor(m);
    c.setTextAttr(savedAttr);
}

void runPullDown(Machine& m, std::int16_t& selection, std::uint8_t& key, int x1, int y1, int x2,
                 int y2, MenuTable& table, const MenuHelp& help) {
    Console& c = m.console;
    const std::uint8_t savedAttr = c.textAttr();
    selection = table.headerText.empty() ? 1 : std::int16_t(table.headerText[0] - '0');
    if (selection < 1 || selection > table.count) selection = 1;
    c.textBackground(7);
    fillArea(m, x1, y1 + 4, x2, y2 + 4, 7);
    shadeArea(m, x1 + 1, y1 + 5, x2 + 2, y2 + 5, 0);
    c.textColor(15);
    drawFrame(m, x1, y1, x2, y2);
    c.textColor(0);
    for (int i = 0; i < table.count; ++i) {
        c.gotoXY(x1 + 1, table.items[std::size_t(i)].position);
        c.write(table.items[std::size_t(i)].label);
    }
    hideCursor(m);
    while (true) {
        const MenuItem& item = table.items[std::size_t(selection - 1)];
        c.textBackground(4);
        c.textColor(15);
        c.gotoXY(x1 + 1, item.position);
        c.write(item.label);

        c.textBackground(7);
        c.textColor(14);
        c.gotoXY(2, 20);
        c.write(help.texts[std::size_t(selection - 1)]);

        std::uint8_t scan = readKeyExtended(m, key);
        c.textBackground(7);
        c.textColor(0);
        if (key != 13 && key != 27) {
            c.gotoXY(x1 + 1, item.position);
            c.write(item.label);
        }
        bool arrowOut = false;
        if (key == 0) {
            if (scan == 72) selection = selection == 1 ? table.count : std::int16_t(selection - 1);
            if (scan == 80)
                selection =
                    selection == table.count ? std::int16_t(1) : std::int16_t(selection + 1);
            if (scan == 75) {
                key = 'K';
                arrowOut = true;
            }
            if (scan == 77) {
                key = 'M';
                arrowOut = true;
            }
        }
        table.headerText = std::string(1, char('0' + selection));
        if (key == 13 || key == 27 || arrowOut) break;
    }
    showCursor(m);
    c.setTextAttr(savedAttr);
}

}  // namespace koro
