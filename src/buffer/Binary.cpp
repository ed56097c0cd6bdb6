/*
 * Runs a binary load from open to close: the bytes go through loadBinaryBytes into the machine's
 * buffer, and the outcome is shown on the console. A failed open returns before the edit address
 * changes. An overflow is only shown, not reported through ioResult.
 */
#include "buffer/Binary.h"

#include "buffer/LoadSaveBox.h"
#include "buffer/LoadText.h"
#include "shell/Machine.h"

namespace koro {

void loadBinary(Machine& m, std::string_view name, std::int32_t start, int& ioResult) {
    Console& c = m.console;
    FileHandle file;
    LoadingMark mark{};
    if (!openForLoading(m, name, file, ioResult, mark)) return;
    m.state.editAddress = start;

    FileSource source(*m.files, file);
    const BinaryLoadResult result = loadBinaryBytes(source, m.state.loadMethod, m.buffer, start);
    if (result.stop == BinaryStop::overflow) {
        c.write("Exceed buffer error");
        c.bell();
        waitForKey(m);
    }
    if (result.stop == BinaryStop::readError) ioResult = result.readError;
    c.setTextAttr(std::uint8_t(c.textAttr() & 0x7F));  // blink off
    const int closed = file.close();
    // A close error counts only when nothing failed before it, so it cannot hide a read error.
    if (ioResult == dos::ok) ioResult = closed;

    c.gotoXY(mark.column, mark.row);
    c.write(" Loading...");
    c.bell();
}

}  // namespace koro
