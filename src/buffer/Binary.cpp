#include "buffer/Binary.h"

#include "buffer/LoadSaveBox.h"
#include "shell/Machine.h"

namespace koro {

void loadBinary(Machine& m, std::string_view name, std::int32_t start, int& ioResult) {
    Console& c = m.console;
    if (m.files == nullptr) {
        ioResult = dos::invalidHandle;
        return;
    }
    FileHandle file;
    ioResult = m.files->openRead(name, file);
    if (ioResult != dos::ok) return;

    constexpr std::uint8_t blink = 0x80;
    constexpr std::string_view loading = " Loading...";
    c.setTextAttr(std::uint8_t(c.textAttr() | blink));
    c.writeChar(10);
    c.writeChar(13);
    c.write(loading);
    const int column = c.whereX() - int(loading.size());
    const int row = c.whereY();
    m.state.editAddress = start;

    FileSource source(*m.files, file);
    const BinaryLoadResult result = loadBinaryBytes(source, m.state.loadMethod, m.buffer, start);
    if (result.stop == BinaryStop::overflow) {
        c.write("Exceed buffer error");
        c.bell();
        waitForKey(m);
    }
    if (result.stop == BinaryStop::readError) ioResult = result.readError;
    c.setTextAttr(std::uint8_t(c.textAttr() & ~blink));
    const int closed = file.close();
    if (ioResult == dos::ok) ioResult = closed;

    c.gotoXY(column, row);
    c.write(loading);
    c.bell();
}

}  // namespace koro
