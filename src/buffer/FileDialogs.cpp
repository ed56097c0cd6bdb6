/*
 * Asks for a file name and a number, runs the loader for the current file type and starts again,
 * until the user leaves with an empty name, a cancelled field or Esc at a wait prompt. Errors
 * travel back as DOS codes in ioResult and are shown in the box before the next name is asked for.
 * Record loaders also report through the loadError flag in the machine state.
 */
#include "buffer/FileDialogs.h"

#include "buffer/Binary.h"
#include "buffer/IntelHex.h"
#include "buffer/LoadSaveBox.h"
#include "buffer/SRecord.h"
#include "screen/Prompts.h"
#include "shell/Machine.h"

namespace koro {

namespace {

constexpr int lightGrey = 7, blue = 1, lightCyan = 11;
constexpr std::uint8_t esc = 27;

bool isRecordFile(char fileType) { return fileType == 'H' || fileType == 'S'; }

void runLoader(Machine& m, const std::string& name, std::int32_t value, int& ioResult) {
    // Types other than H and S load as plain binary. The number is an offset for record files and
    // a start address for binary ones.
    switch (m.state.fileType) {
        case 'H':
            loadIntelHex(m, name, value, ioResult);
            break;
        case 'S':
            loadSRecords(m, name, value, ioResult);
            break;
        default:
            loadBinary(m, name, value, ioResult);
            break;
    }
}

// Runs the load, retrying a drive that is not ready until it is or the user gives
// up. Returns false when a wait prompt was answered with Esc.
bool loadWithRetries(Machine& m, const std::string& name, std::int32_t value, int& ioResult) {
    Console& c = m.console;
    while (true) {
        runLoader(m, name, value, ioResult);
        // Only this code is retried here, with the same name and number; other codes go back to
        // the dialog, which asks for the name again.
        if (ioResult == dos::driveNotReady) {
            c.clrScr();
            showIoError(m, ioResult);
            c.write(" Strike any key...");
            if (waitForKey(m) == esc) return false;
            continue;
        }
        if (isRecordFile(m.state.fileType) && m.state.loadError) {
            c.write(" Strike any key...");
            // A key other than Esc returns true although the load failed: the result only says
            // whether the dialog goes on.
            return waitForKey(m) != esc;
        }
        return true;
    }
}

}  // namespace

void loadFileDialog(Machine& m) {
    Console& c = m.console;
    FileBox box(m, " LOAD FILE ");
    while (true) {
        c.textBackground(lightGrey);
        c.clrScr();
        m.state.loadError = false;
        bool loaded = false;
        // An I/O or number error repeats this inner loop, which does not clear the box, so the
        // message can stay while a name is typed. A finished load goes back to the outer loop,
        // which clears it.
        while (!loaded) {
            c.delLine();
            c.write(" FILE NAME :");
            std::string name = inputText(m, 36);
            if (name.empty() || isCancel(name)) {
                box.restore();
                c.textBackground(blue);
                return;
            }
            c.textColor(lightCyan);
            c.writeChar(13);
            c.writeChar(10);
            c.write(isRecordFile(m.state.fileType) ? " Offset    : " : " Start Address :");
            const std::string field = inputText(m, 5);
            if (isCancel(field)) {
                box.restore();
                return;
            }
            std::int32_t value = 0;
            int ioResult = dos::ok;
            if (!hexTextToLong(field, value)) {
                // A field that does not parse takes the same path as a DOS error, and no loader
                // runs.
                ioResult = dos::invalidNumericFormat;
            } else if (!loadWithRetries(m, name, value, ioResult)) {
                box.restore();
                return;
            }
            if (ioResult != dos::ok) {
                c.writeChar(10);
                c.writeChar(13);
                showIoError(m, ioResult);
                if (ioResult == dos::fileNotFound) {
                    c.write("   \"");
                    c.write(name);
                    c.writeLn("\"");
                }
                continue;
            }
            loaded = true;
        }
    }
}

}  // namespace koro
