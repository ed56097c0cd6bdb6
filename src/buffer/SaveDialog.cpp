#include <array>

#include "buffer/FileDialogs.h"
#include "buffer/LoadSaveBox.h"
#include "buffer/SaveRange.h"
#include "screen/Hex.h"
#include "screen/Prompts.h"
#include "shell/Machine.h"

namespace koro {

namespace {

constexpr int black = 0, lightGrey = 7, lightCyan = 11, yellow = 14, white = 15;
constexpr std::uint8_t esc = 27;

void leave(Machine& m, FileBox& box) {
    box.restore();
    m.console.textBackground(black);
    m.console.textColor(white);
}

// The key wait after a failure that ends the dialog.
void strikeAnyKey(Machine& m) {
    m.console.write(" Strike any key...");
    waitForKey(m);
}

enum class Opened { ok, left };

// The existence test, the overwrite question and the create, with the retries of a
// write-protected disk or a drive that is not ready. A file is overwritten only
// when the test found it and the user said Y.
Opened openForSave(Machine& m, FileBox& box, const std::string& name, FileHandle& file) {
    Console& c = m.console;
    Files& files = *m.files;
    int status = dos::ok;
    while (true) {
        if (status != dos::writeProtected) status = files.openExisting(name, file);
        if (status == dos::fileNotFound || status == dos::writeProtected ||
            status == dos::driveNotReady) {
            status = files.create(name, file);
        } else if (status == dos::ok) {
            c.clrScr();
            c.write(" \"");
            c.write(name);
            c.write("\" is exist Over write Y/N :");
            std::uint8_t answer = 0;
            chooseKey(m, answer, keySet("NY"), c.whereX(), c.whereY());
            file = FileHandle{};
            if (answer != 'Y') {
                leave(m, box);
                return Opened::left;
            }
            status = files.create(name, file);
        } else {
            c.clrScr();
            showIoError(m, status);
            strikeAnyKey(m);
            leave(m, box);
            return Opened::left;
        }
        if (status == dos::ok) return Opened::ok;
        c.clrScr();
        showIoError(m, status);
        if (status == dos::driveNotReady || status == dos::writeProtected) {
            c.write(status == dos::driveNotReady ? " Stricke any key when ready..."
                                                 : " Strike any key when ready...");
            if (waitForKey(m) == esc) {
                leave(m, box);
                return Opened::left;
            }
            continue;
        }
        strikeAnyKey(m);
        leave(m, box);
        return Opened::left;
    }
}

}  // namespace

void saveFileDialog(Machine& m) {
    Console& c = m.console;
    FileBox box(m, " SAVE to FILE  ");
    c.textBackground(lightGrey);
    c.clrScr();
    c.textColor(lightCyan);
    c.writeLn(" Start Address : ");
    c.writeLn(" End Address   : ");
    c.textColor(white);
    c.gotoXY(20, 1);
    const std::string startText = inputText(m, 5);
    if (isCancel(startText)) return leave(m, box);
    c.gotoXY(20, 2);
    const std::string endText = inputText(m, 5);
    if (isCancel(endText)) return leave(m, box);

    std::int32_t start = 0, end = 0;
    const bool numbers = hexTextToLong(startText, start) && hexTextToLong(endText, end);
    if (!numbers || !saveRangeFits(m.buffer, start, end)) {
        c.textColor(yellow);
        c.writeChar(10);
        c.writeChar(13);
        c.write(" Range error 0000-" + wordToHex(std::uint16_t(m.bufferLast())));
        c.bell();
        strikeAnyKey(m);
        return leave(m, box);
    }

    c.textColor(yellow);
    c.writeChar(10);
    c.writeChar(13);
    c.write(" FILE NAME : ");
    const std::string name = inputText(m, 30);
    if (name.empty() || isCancel(name)) return leave(m, box);
    if (m.files == nullptr) return leave(m, box);

    FileHandle file;
    if (openForSave(m, box, name, file) == Opened::left) return;

    c.gotoXY(1, c.whereY());
    c.delLine();
    c.write(" Writing...");
    c.write(name);
    if (writeRange(*m.files, file, m.buffer, start, end) != dos::ok) {
        c.writeChar(13);
        c.writeChar(10);
        c.writeLn("  Write Error or Disk Full");
        c.write("  Strike any key...");
        c.bell();
        waitForKey(m);
        return;  // the box stays until the area is redrawn
    }
    leave(m, box);
}

}  // namespace koro
