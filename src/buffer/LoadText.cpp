#include "buffer/LoadText.h"

#include <algorithm>
#include <limits>

#include "shell/Machine.h"

namespace koro {

namespace {
constexpr std::uint8_t blink = 0x80;
constexpr std::string_view loading = " Loading...";
}  // namespace

std::int32_t editAddressFor(std::int64_t index) {
    return std::int32_t(
        std::clamp<std::int64_t>(index, 0, std::numeric_limits<std::int32_t>::max()));
}

bool openForLoading(Machine& m, std::string_view name, FileHandle& file, int& ioResult,
                    LoadingMark& mark) {
    if (m.files == nullptr) {
        ioResult = dos::invalidHandle;
        return false;
    }
    ioResult = m.files->openRead(name, file);
    if (ioResult != dos::ok) return false;
    Console& c = m.console;
    c.setTextAttr(std::uint8_t(c.textAttr() | blink));
    c.writeChar(10);
    c.writeChar(13);
    c.write(loading);
    mark = {c.whereX() - int(loading.size()), c.whereY()};
    return true;
}

void loadTextFile(Machine& m, std::string_view name, std::int32_t offset, int& ioResult,
                  ParseLine parse) {
    Console& c = m.console;
    FileHandle file;
    LoadingMark mark{};
    if (!openForLoading(m, name, file, ioResult, mark)) return;
    m.state.loadError = false;

    FileSource source(*m.files, file);
    const TextLoadResult result = loadRecords(source, parse, m.buffer, offset);
    if (result.firstSeen) m.state.editAddress = editAddressFor(result.firstIndex);
    const std::string stopText = loadStopText(result);
    if (!stopText.empty()) {
        c.write(stopText);
        c.bell();
        m.state.loadError = true;
    }
    if (result.stop == LoadStop::readError) ioResult = result.readError;
    const int closed = file.close();
    if (ioResult == dos::ok) ioResult = closed;

    c.gotoXY(mark.column, mark.row);
    c.setTextAttr(std::uint8_t(c.textAttr() & ~blink));
    if (result.stop == LoadStop::complete && ioResult == dos::ok) {
        c.writeLn(" Loading...  complete       ");
    } else {
        c.writeLn(loading);
    }
    c.writeChar(7);
    c.writeLn();
}

}  // namespace koro
