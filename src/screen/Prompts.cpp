#include "screen/Prompts.h"

#include <array>
#include <utility>

#include "shell/Machine.h"

namespace koro {

KeySet keySet(std::string_view members) {
    KeySet set;
    for (char c : members) set.set(std::uint8_t(c));
    return set;
}

namespace {
std::uint8_t upper(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? std::uint8_t(c - 32) : c; }
}  // namespace

void chooseKey(Machine& m, std::uint8_t& answer, const KeySet& allowed, int column, int row) {
    answer = 255;
    while (true) {
        std::uint8_t k = upper(m.keyboard.readKey());
        if (k == 27 && allowed.test(27)) {
            answer = 27;
            return;
        }
        if (k == 0) {
            m.keyboard.readKey();
            m.console.bell();
            continue;
        }
        if (k == 13) continue;
        m.console.gotoXY(column, row);
        m.console.writeChar(k);
        m.console.gotoXY(column, row);
        if (allowed.test(k)) {
            answer = k;
            return;
        }
        m.console.bell();
    }
}

std::string inputText(Machine& m, std::uint8_t maxLength) {
    std::string text;
    while (true) {
        std::uint8_t k = m.keyboard.readKey();
        if (k == 13) return text;
        if (k == 27) return cancelMarker;
        if (k == 8) {
            if (text.empty()) {
                m.console.bell();
            } else {
                m.console.writeChar(8);
                m.console.writeChar(' ');
                m.console.writeChar(8);
                text.pop_back();
            }
        } else if (k >= 32 && k <= 126 && text.size() + 1 <= maxLength) {
            m.console.writeChar(k);
            text.push_back(char(k));
        } else if (k == 0) {
            m.console.bell();
            m.keyboard.readKey();
        } else {
            m.console.bell();
        }
    }
}

void upperCaseText(std::string& text) {
    for (char& c : text) c = char(upper(std::uint8_t(c)));
}

bool hexTextToLong(std::string_view text, std::int32_t& value) {
    value = 0;
    if (text.size() > 8) {
        value = -1;
        return false;
    }
    std::uint32_t v = 0;
    for (char ch : text) {
        std::uint8_t c = upper(std::uint8_t(ch));
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else {
            value = -1;
            return false;
        }
        v = v * 16 + std::uint32_t(d);
    }
    value = std::int32_t(v);
    return true;
}

std::string_view ioErrorText(const Machine& m, int code) {
    static constexpr std::array<std::pair<int, std::string_view>, 30> table{{
        {1, " Invalid Function Number"},
        {2, " File Not Found"},
        {3, " Path Not Found"},
        {4, " Too Many Open Files"},
        {5, " File Access Denied"},
        {6, " Invalid File Handle"},
        {12, " Invalid Acces Code"},
        {15, " Invalid Drive Number"},
        {16, " Cannot Remove Current Directory"},
        {17, " Cannot Rename Across Drive"},
        {100, " Disk Read Error"},
        {101, " Disk Write Error"},
        {102, " File Not Assigned"},
        {103, " File Not Open"},
        {104, " File Not Open For Input"},
        {105, " File Not Open For Output"},
        {106, " Invalid Numeric Format"},
        {150, " Disk Is Write Protected"},
        {151, " Unknow Unit"},
        {152, " Drive Not Read"},
        {153, " Unknow Command"},
        {154, " CRC Error"},
        {155, " Bad Drive Request Structure Length"},
        {156, " Disk Seek Error"},
        {157, " Unknow Media Type"},
        {158, " Sector Not Found"},
        {159, " Printer Out Of Paper"},
        {160, " Device Write Fault"},
        {161, " Device Read Fault"},
        {162, " Hardware Failure"},
    }};
    if (code == 255) return m.config.writeErrorText;
    for (const auto& [c, text] : table) {
        if (c == code) return text;
    }
    return {};
}

void showIoError(Machine& m, int code) {
    std::string_view text = ioErrorText(m, code);
    if (!text.empty()) m.console.writeLn(text);
}

}  // namespace koro
