#include "buffer/Fill.h"

#include <string>

#include "screen/Hex.h"
#include "screen/Menu.h"
#include "screen/Primitives.h"
#include "screen/Prompts.h"
#include "shell/Machine.h"

namespace koro {
// Spinner written every 128 bytes behind " ... ", so a long fill shows it is alive.
void fillBufferRange(Machine& m, std::uint32_t start, std::uint32_t end, std::uint8_t value,
                     int markX, int markY) {
    std::uint32_t counter = 0;
    for (std::uint32_t address = start; address <= end; ++address) {
        m.buffer.set(address, value);
        ++counter;
        char mark = 0;
        switch (counter) {
            case 127:
                mark = '-';
                break;
            case 255:
                mark = '/';
                break;
            case 383:
                mark = '|';
                break;
            case 511:
                mark = '\\';
                break;
            case 639:
                counter = 126;
                break;
            default:
                break;
        }
        if (mark != 0) {
            m.console.gotoXY(markX, markY);
            m.console.writeChar(std::uint8_t(mark));
        }
    }
}

std::uint32_t fillAddress(std::string_view text) { return hexDigitsValue(text); }

void fillDialog(Machine& m) {
    Console& c = m.console;
    ScreenSaveBuffer under{};
    saveArea(m, 31, 9, 69, 14, under);
    fillArea(m, 31, 9, 67, 13, 7);
    shadeArea(m, 32, 10, 69, 14, 0);
    c.window(1, 5, 78, 24);
    drawBox(m, 'd', 'd', 33, 9, 35, 5, 15);
    shadeArea(m, 31, 9, 67, 13, 7);
    c.textColor(14);
    c.textBackground(3);
    c.gotoXY(45, 5);
    c.write("    FILL    ");
    c.textBackground(0);
    showCursor(m);
    const auto leave = [&] {
        c.textBackground(1);
        restoreArea(m, 31, 9, 69, 14, under);
    };
    const auto last = std::uint32_t(m.bufferLast());
    while (true) {
        c.textBackground(7);
        fillArea(m, 33, 10, 65, 12, 7);
        c.gotoXY(35, 6);
        c.write("Start Address : ");
        std::string field = inputText(m, 5);
        if (isCancel(field)) return leave();
        const std::uint32_t start = fillAddress(field);
        c.gotoXY(35, 7);
        c.write("End Address   : ");
        field = inputText(m, 5);
        if (isCancel(field)) return leave();
        std::uint32_t end = fillAddress(field);
        if (end > last) {
            end = last;
            c.bell();
        }
        if (start > end) {
            c.gotoXY(35, 8);
            c.write("Range error press any key...");
            for (int i = 0; i < 3; ++i) c.bell();
            std::uint8_t k = 0;
            readKeyExtended(m, k);
            if (k == key::esc) return leave();
            continue;
        }
        c.gotoXY(35, 8);
        c.write("Data     : ");
        field = inputText(m, 2);
        if (isCancel(field)) return leave();
        const auto value = std::uint8_t(hexToWord(field) & 0xFF);
        m.state.editAddress = std::int32_t(start);
        c.write(" ... ");
        const int markX = c.whereX(), markY = c.whereY();
        hideCursor(m);
        fillBufferRange(m, start, end, value, markX, markY);
        showCursor(m);
    }
}

}  // namespace koro
