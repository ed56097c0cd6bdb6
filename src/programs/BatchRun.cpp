/*
 * Carries out one verb on the chip, from port set-up to the final message. A Run first selects the
 * port and checks the adapter, then settles the device type, and only then dispatches to the verb.
 * The steps share the machine's state (device limit, device range, buffer start) and its buffer,
 * so range, file, blank check, programming and verify must follow in that order where a verb uses
 * them. A step returns batchExit::ok to let the next one go on; another code has already been
 * reported and is passed up. Messages go to io.err, the signature verb's results to io.out.
 */
#include "programs/BatchRun.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <string>
#include <vector>

#include "device/Range.h"
#include "family20/Pins20.h"
#include "programs/BatchFiles.h"
#include "programs/BatchProgress.h"
#include "screen/Hex.h"
#include "shell/Machine.h"
#include "shell/Program.h"

namespace koro {
namespace {

std::string hex4(std::int64_t v) { return wordToHex(std::uint16_t(v & 0xFFFF)); }
std::string hex2(unsigned v) { return byteToHex(std::uint8_t(v & 0xFF)); }

class Run {
public:
    Run(Machine& m, const BatchCommand& c, BatchIo& io)
        : m_(m), c_(c), io_(io), name_(m.config.name) {}

    int execute();

private:
    // A failure: one line on stderr, whatever --quiet says.
    int fail(int code, const std::string& text) {
        std::fprintf(io_.err, "%s: %s\n", name_.c_str(), text.c_str());
        return code;
    }
    void say(const std::string& text) {
        if (!c_.quiet) std::fprintf(io_.err, "%s: %s\n", name_.c_str(), text.c_str());
    }
    void detail(const std::string& text) {
        if (c_.verbose) std::fprintf(io_.err, "%s: %s\n", name_.c_str(), text.c_str());
    }
    std::FILE* progressOut() const { return c_.quiet ? nullptr : io_.err; }
    WatchedClock* progressClock() const { return c_.quiet ? nullptr : io_.progressClock; }

    int startUp();
    int chooseType();
    int chooseRange();
    int loadFile();
    int checkBlankBeforeWriting(std::string_view what);
    int checkSocket();

    // True when the chip is blank. Otherwise address is one past the byte that is not FFh, which
    // is why the messages print address - 1.
    bool blank(std::int32_t& address);
    // Returns the address that failed, or a value above deviceLimit when the whole range was
    // programmed.
    std::int32_t program();
    // 0 when the chip equals the buffer over the range, else the report and 1.
    int verify(std::string_view against);
    std::string rangeText() const {
        return hex4(m_.state.startDevice) + "-" + hex4(m_.state.endDevice);
    }
    std::string chip() const { return std::string(type_->name); }

    int doSignature();
    int doBlank();
    int doErase();
    int doLock();
    int doRead();
    int doVerify();
    int doProgram();
    int doAuto();

    Machine& m_;
    const BatchCommand& c_;
    BatchIo& io_;
    std::string name_;
    // Null until chooseType has run; chip() dereferences it, so startUp must not call chip().
    const DeviceType* type_ = nullptr;
    bool haveSignature_ = false;
    std::array<std::uint8_t, 3> signature_{};
    LoadedImage image_;
};

// Gives the bar's full length for a blank check, so that counted blocks can be turned into
// percent. For 2048 bytes the second formula gives 1 + 1920 / 127 = 16; fewer than 128 bytes give
// 0, which ProgressBar raises to 1.
int blankBlocks(const Machine& m) {
    if (m.config.family == Family::forty) return 16;
    // One block after the 128th blank byte, then one after every further 127.
    const int bytes = m.state.deviceLimit + 1;
    return bytes < 128 ? 0 : 1 + (bytes - 128) / 127;
}

// Selects the port and checks the adapter before the chip is touched. Ports are numbered from 1 on
// the command line but lptBase is indexed from 0, so LPT2 uses entry 1; a base of 0 is taken as no
// port.
int Run::startUp() {
    ProgrammerState& s = m_.state;
    s.loadMethod = 3;
    s.fileType = 'H';
    const std::size_t lpt = std::size_t(c_.port - 1);
    const std::string portName = "LPT" + std::to_string(c_.port);
    if (m_.bios.lptBase[lpt] == 0) {
        return fail(batchExit::adapterError, portName +
                                                 " has no port (give it a backend with --lpt" +
                                                 std::to_string(c_.port) + ")");
    }
    selectPort(m_, m_.bios.lptBase[lpt]);
    // Provisional: the first type's limit stands until chooseType has settled the type.
    s.deviceLimit = m_.config.deviceTypes.front().limit;
    resetLatches(m_);
    s.adapterPresent = true;
    if (m_.config.probesAdapter && !m_.driver.identifyAdapter(m_)) {
        s.adapterPresent = false;
        return fail(batchExit::adapterError,
                    "no MUR adapter answers on " + portName + " (it reads " +
                        (s.adapterId.empty() ? std::string("nothing") : s.adapterId) +
                        ", a MUR adapter reads " + std::string(family20::expectedAdapterId) + ")");
    }
    return batchExit::ok;
}

// Settles type_ from three sources in falling order: the -t name, the signature, the first
// configured type. A -t that contradicts the signature wins, with a warning. With signature 1E 51
// and no -t, 51h becomes "51" and picks the type whose name ends in it.
int Run::chooseType() {
    const auto types = m_.config.deviceTypes;
    type_ = &types.front();
    haveSignature_ = m_.driver.readSignatureBytes(m_, signature_);
    const DeviceType* bySignature = nullptr;
    if (haveSignature_ && signature_[0] == 0x1E) {
        for (const auto& t : types) {
            // The type byte is the last two digits of the part's name: 51h for an AT89C51.
            if (t.name.ends_with(hex2(signature_[1]))) bySignature = &t;
        }
    }
    if (!c_.type.empty()) {
        for (const auto& t : types) {
            if (t.name == c_.type) type_ = &t;
        }
        if (bySignature && bySignature != type_) {
            say("warning: the chip's signature says " + std::string(bySignature->name) +
                ", working as " + chip() + " (-t)");
        }
    } else if (bySignature) {
        type_ = bySignature;
        detail("device type " + chip() + " from the chip's signature");
    }
    // As the Setup menu: the type sets deviceLimit and the whole chip as the range.
    m_.state.deviceLimit = type_->limit;
    // The blank, erase and lock verbs do not call chooseRange, so these defaults stay in force for
    // them.
    m_.state.startDevice = 0;
    m_.state.endDevice = type_->limit;
    m_.state.startBuffer = 0;
    return batchExit::ok;
}

// Turns the range options into startDevice, endDevice and startBuffer, and refuses what the chip,
// the adapter or the buffer cannot hold. It needs deviceLimit from chooseType. The comparisons use
// the 32-bit locals, because the state fields are narrowed to 16 bits and a large value could look
// acceptable there.
int Run::chooseRange() {
    ProgrammerState& s = m_.state;
    const std::int32_t reachable = reachableLimit(m_);
    const std::int32_t start = c_.start.value_or(0);
    const std::int32_t bufferStart = c_.bufferStart.value_or(0);
    std::int32_t end = c_.end.value_or(reachable);
    // A defaulted end shrinks to what fits in the buffer: with a last index of 0FFFh, start 0 and
    // buffer start 0800h, it is at most 07FFh. An end the user gave is left alone and refused
    // further down if it does not fit.
    if (!c_.end) end = std::min(end, start + (m_.bufferLast() - bufferStart));
    s.startDevice = std::int16_t(start);
    s.endDevice = std::int16_t(end);
    s.startBuffer = std::int16_t(bufferStart);
    // A start beyond the chip is left to the next check; with a defaulted end it would otherwise
    // be called empty rather than outside.
    if (start <= s.deviceLimit && start > end) {
        return fail(batchExit::usage, "range " + hex4(start) + "-" + hex4(end) + " is empty");
    }
    if (start > s.deviceLimit || end > reachable) {
        std::string why = "range " + hex4(start) + "-" + hex4(end) + " is outside the " + chip() +
                          " (0000-" + hex4(s.deviceLimit) + ")";
        if (reachable < s.deviceLimit) why += "; the adapter reaches 0000-" + hex4(reachable);
        return fail(batchExit::usage, why);
    }
    if (bufferStart + (end - start) > m_.bufferLast()) {
        return fail(batchExit::usage,
                    "buffer range " + hex4(bufferStart) + "-" + hex4(bufferStart + end - start) +
                        " is outside the buffer (0000-" + hex4(m_.bufferLast()) + ")");
    }
    if (!rangeAccepted(m_)) return fail(batchExit::usage, "range " + rangeText() + " refused");
    if (reachable < s.deviceLimit && !c_.end) {
        detail("the adapter reaches 0000-" + hex4(reachable) + " of the " + chip());
    }
    return batchExit::ok;
}

// Loads the file and, when no range option was given, refuses data that falls outside the chip's
// range. Call it after chooseRange, whose state it reads. With a range option, data beyond the
// range stays in the buffer and is not an error.
int Run::loadFile() {
    FileFormat format = resolveFormat(c_.format, c_.file);
    if (format == FileFormat::fromName) format = FileFormat::hex;
    std::string error;
    if (!loadImage(m_, c_.file, format, c_.lane.value_or(Lane::all), c_.offset.value_or(0), image_,
                   error)) {
        return fail(batchExit::fileError, error);
    }
    detail("loaded " + c_.file + ": " + std::to_string(image_.stored) + " bytes" +
           (image_.lowest >= 0 ? ", data at " + hex4(image_.lowest) + "-" + hex4(image_.highest)
                               : ""));
    const ProgrammerState& s = m_.state;
    const std::int64_t first = s.startBuffer, last = s.startBuffer + (s.endDevice - s.startDevice);
    const bool rangeGiven = c_.start || c_.end || c_.bufferStart;
    if (!rangeGiven && image_.lowest >= 0 && (image_.lowest < first || image_.highest > last)) {
        // Finds the first offending byte for the message. The scan ends at image_.highest at the
        // latest, since that byte is not FFh and lies beyond last. For range 0000-07FF and data at
        // 0000 and 0900, it starts at 0800 and stops at 0900.
        std::int64_t outside = image_.lowest;
        if (outside >= first) {
            for (outside = last + 1; m_.buffer.get(outside) == 0xFF; ++outside) {
            }
        }
        return fail(batchExit::fileError,
                    c_.file + ": data at " + hex4(outside) + " lies beyond the " + chip() +
                        " (0000-" + hex4(s.endDevice) + "); another -t, or --start/--end?");
    }
    return batchExit::ok;
}

// An empty socket, a chip without power or a locked chip, as far as the signature
// tells (only the 40-pin routines read one).
int Run::checkSocket() {
    if (!haveSignature_) return batchExit::ok;
    const auto all = [&](std::uint8_t v) {
        return std::all_of(signature_.begin(), signature_.end(),
                           [v](std::uint8_t b) { return b == v; });
    };
    // --force does not get past FF FF FF, but it does get past 00 00 00, so an erase of a locked
    // chip can go ahead with it.
    if (all(0xFF))
        return fail(batchExit::adapterError,
                    "signature reads FF FF FF: no chip in the socket, or no contact");
    if (all(0x00) && !c_.force) {
        return fail(
            batchExit::failed,
            "signature reads 00 00 00: the chip is locked, or has no power; --force goes on");
    }
    return batchExit::ok;
}

// Checks the chip up to deviceLimit, whatever range was chosen. The bar's scope encloses the
// driver call, so its final drawing comes after the routine has finished.
bool Run::blank(std::int32_t& address) {
    address = 0;
    ProgressBar bar(m_, progressClock(), progressOut(), "blank", blankBlocks(m_));
    return m_.driver.blankCheck(m_, address, m_.state.deviceLimit);
}

std::int32_t Run::program() {
    const ProgrammerState& s = m_.state;
    ProgressBar bar(m_, progressClock(), progressOut(), "program", 16);
    return m_.driver.programRange(m_, s.startDevice, s.endDevice, s.startBuffer);
}

// The whole chip must be blank, even if only a part is to be written. With --force the finding is
// still reported, as a notice that --quiet hides, and the run goes on.
int Run::checkBlankBeforeWriting(std::string_view what) {
    std::int32_t address = 0;
    if (blank(address)) return batchExit::ok;
    const std::string text =
        "the " + chip() + " is not blank (byte at " + hex4(address - 1) + " is not FF)";
    if (c_.force) {
        say(text + "; going on (--force)");
        return batchExit::ok;
    }
    return fail(batchExit::failed,
                text + "; " + std::string(what) + " stopped (erase it first, or --force)");
}

// Asks the driver to compare and, on a difference, reads the range back to describe it. A compare
// result above deviceLimit stands for no difference.
int Run::verify(std::string_view against) {
    const ProgrammerState& s = m_.state;
    std::int32_t differs = 0;
    {
        ProgressBar bar(m_, progressClock(), progressOut(), "verify", 15);
        differs = m_.driver.compareRange(m_, s.startDevice, s.endDevice, s.startBuffer);
    }
    if (differs > s.deviceLimit) return batchExit::ok;

    // The chip routine stops at the first difference; reading the range back tells
    // how many bytes differ and in which direction their bits are wrong.
    const std::vector<std::uint8_t> wanted(m_.buffer.bytes().begin(), m_.buffer.bytes().end());
    {
        ProgressBar bar(m_, progressClock(), progressOut(), "read back", 15);
        m_.driver.readRange(m_, s.startDevice, s.endDevice, s.startBuffer);
    }
    std::vector<std::uint8_t> chip(m_.buffer.bytes().begin(), m_.buffer.bytes().end());
    std::copy(wanted.begin(), wanted.end(), m_.buffer.bytes().begin());

    std::uint32_t count = 0;
    bool zerosWhereOne = false, onesWhereZero = false;
    std::vector<std::string> listed;
    for (std::int32_t a = s.startDevice; a <= s.endDevice; ++a) {
        const std::size_t i = std::size_t(s.startBuffer + (a - s.startDevice));
        const std::uint8_t have = chip[i], want = wanted[i];
        if (have == want) continue;
        ++count;
        // A bit set in want but clear in have is a 0 where the file has 1: want 0F and have 0E
        // give 01. The next line tests the opposite, so want F0 and have F1 give 01 there.
        zerosWhereOne = zerosWhereOne || (want & ~have) != 0;
        onesWhereZero = onesWhereZero || (have & ~want) != 0;
        if (listed.size() < 16)
            listed.push_back(hex4(a) + ": chip " + hex2(have) + ", file " + hex2(want));
    }
    // The routine reports an address of the range; anything else is taken as its start.
    const std::int32_t reported =
        differs >= s.startDevice && differs <= s.endDevice ? differs : s.startDevice;
    const std::size_t at = std::size_t(s.startBuffer + (reported - s.startDevice));
    std::string text = "verify failed against " + std::string(against) + ": first difference at " +
                       hex4(reported) + " (chip " + hex2(chip[at]) + ", file " + hex2(wanted[at]) +
                       "); " + std::to_string(count) +
                       (count == 1 ? " byte differs" : " bytes differ") + " in " + rangeText();
    if (zerosWhereOne && onesWhereZero) {
        text +=
            "; the chip holds 0 bits where the file has 1 (not erased) and 1 bits where it has 0 "
            "(did not program)";
    } else if (zerosWhereOne) {
        text += "; the chip holds 0 bits where the file has 1 (not erased)";
    } else if (onesWhereZero) {
        text += "; the chip holds 1 bits where the file has 0 (a bit that will not program)";
    } else {
        // Neither flag is set only when count is 0: the compare saw a difference that the second
        // read does not show.
        text += "; read back equal: the chip's reads are unstable";
    }
    for (const auto& line : listed) detail("  " + line);
    return fail(batchExit::failed, text);
}

// Prints what chooseType read; it does not read the chip again. The 20-pin branch names the first
// two configured types, so that family's configuration needs at least two.
int Run::doSignature() {
    if (m_.config.family == Family::twenty) {
        std::fprintf(io_.out, "adapter: MUR on LPT%d, identification %s\n", c_.port,
                     m_.state.adapterId.c_str());
        std::fprintf(io_.out,
                     "chip: the 20-pin routines have no signature read; the type is set with -t "
                     "(%s or %s)\n",
                     std::string(m_.config.deviceTypes[0].name).c_str(),
                     std::string(m_.config.deviceTypes[1].name).c_str());
        return batchExit::ok;
    }
    const auto& b = signature_;
    std::fprintf(io_.out, "signature: %s %s %s\n", hex2(b[0]).c_str(), hex2(b[1]).c_str(),
                 hex2(b[2]).c_str());
    const auto all = [&](std::uint8_t v) { return b[0] == v && b[1] == v && b[2] == v; };
    if (all(0xFF))
        return fail(batchExit::adapterError,
                    "signature FF FF FF: no chip in the socket, or no contact");
    if (all(0x00))
        return fail(batchExit::adapterError, "signature 00 00 00: a locked chip, or no power");
    const DeviceType* known = nullptr;
    for (const auto& t : m_.config.deviceTypes) {
        if (b[0] == 0x1E && t.name.ends_with(hex2(b[1]))) known = &t;
    }
    if (!known) {
        return fail(batchExit::adapterError, "signature " + hex2(b[0]) + " " + hex2(b[1]) + " " +
                                                 hex2(b[2]) + ": not a part " + name_ + " knows");
    }
    // limit is the last address, so 0FFFh + 1 is 4096 bytes, printed as 4 KB.
    std::fprintf(io_.out, "chip: Atmel %s, %s programming, %u KB\n",
                 std::string(known->name).c_str(), b[2] == 0x05 ? "5 V" : "12 V",
                 unsigned(known->limit + 1) / 1024);
    return batchExit::ok;
}

int Run::doBlank() {
    std::int32_t address = 0;
    if (!blank(address)) {
        return fail(batchExit::failed, "blank check failed: the " + chip() + " byte at " +
                                           hex4(address - 1) + " is not FF");
    }
    say("blank check ok: the " + chip() + " is blank (0000-" + hex4(m_.state.deviceLimit) + ")");
    return batchExit::ok;
}

// Erasing destroys data, so a chip that is not blank needs --force; a blank one is erased without
// it. The second blank check decides the result, since the driver call is not asked for one.
int Run::doErase() {
    if (int rc = checkSocket(); rc != batchExit::ok) return rc;
    std::int32_t address = 0;
    if (!blank(address)) {
        const std::string text =
            "the " + chip() + " is not blank (byte at " + hex4(address - 1) + " is not FF)";
        if (!c_.force) return fail(batchExit::failed, text + "; erase stopped (--force erases it)");
        say(text + "; erasing (--force)");
    }
    m_.driver.eraseChip(m_);
    if (!blank(address)) {
        return fail(batchExit::failed,
                    "erase failed: the byte at " + hex4(address - 1) + " is still not FF");
    }
    say("erased: the " + chip() + " is blank");
    return batchExit::ok;
}

int Run::doLock() {
    if (int rc = checkSocket(); rc != batchExit::ok) return rc;
    m_.driver.lock(m_, c_.lockLevel);
    say("lock level " + std::to_string(c_.lockLevel) + " programmed into the " + chip() +
        " (lock bits cannot be read back)");
    return batchExit::ok;
}

// Reads the range into the buffer and writes that part of it out. Record files are given the
// device address, not the buffer index: a start of 0100 with buffer start 0 labels the first
// record 0100.
int Run::doRead() {
    if (int rc = chooseRange(); rc != batchExit::ok) return rc;
    const ProgrammerState& s = m_.state;
    {
        ProgressBar bar(m_, progressClock(), progressOut(), "read", 15);
        m_.driver.readRange(m_, s.startDevice, s.endDevice, s.startBuffer);
    }
    FileFormat format = resolveFormat(c_.format, c_.file);
    if (format == FileFormat::fromName) format = FileFormat::bin;
    std::string error;
    if (!writeImage(m_, c_.file, format, s.startBuffer,
                    s.startBuffer + (s.endDevice - s.startDevice), std::uint32_t(s.startDevice),
                    error)) {
        return fail(batchExit::fileError, error);
    }
    say("read " + rangeText() + " of the " + chip() + " into " + c_.file);
    return batchExit::ok;
}

// The buffer is filled with FFh before loading, so chip bytes in the range that the file does not
// mention must read FFh to pass.
int Run::doVerify() {
    if (int rc = chooseRange(); rc != batchExit::ok) return rc;
    if (int rc = loadFile(); rc != batchExit::ok) return rc;
    if (int rc = verify(c_.file); rc != batchExit::ok) return rc;
    say("verify ok: " + rangeText() + " of the " + chip() + " equals " + c_.file);
    return batchExit::ok;
}

// Nothing is programmed until range, socket, file and blankness have been accepted. The verify
// afterwards is a separate pass over the range.
int Run::doProgram() {
    if (int rc = chooseRange(); rc != batchExit::ok) return rc;
    if (int rc = checkSocket(); rc != batchExit::ok) return rc;
    if (int rc = loadFile(); rc != batchExit::ok) return rc;
    if (int rc = checkBlankBeforeWriting("programming"); rc != batchExit::ok) return rc;
    const std::int32_t failed = program();
    if (failed <= m_.state.deviceLimit) {
        // Translates the failed device address to its buffer index: start 0100, buffer start 0 and
        // a failure at 0123 look up index 23h.
        return fail(batchExit::failed, "programming failed at " + hex4(failed) + ": the byte " +
                                           hex2(m_.buffer.get(m_.state.startBuffer +
                                                              (failed - m_.state.startDevice))) +
                                           " did not read back (a locked or worn chip?)");
    }
    detail("programmed " + rangeText());
    if (int rc = verify(c_.file); rc != batchExit::ok) return rc;
    say("programmed and verified " + rangeText() + " of the " + chip() + " from " + c_.file);
    return batchExit::ok;
}

// Like doProgram, with the lock as its last step. Each failure before it returns early, so the
// chip is locked only after the verify has passed.
int Run::doAuto() {
    if (int rc = chooseRange(); rc != batchExit::ok) return rc;
    if (int rc = checkSocket(); rc != batchExit::ok) return rc;
    if (int rc = loadFile(); rc != batchExit::ok) return rc;
    if (int rc = checkBlankBeforeWriting("auto program"); rc != batchExit::ok) return rc;
    detail("blank check ok");
    const std::int32_t failed = program();
    if (failed <= m_.state.deviceLimit) {
        return fail(batchExit::failed,
                    "auto program: programming failed at " + hex4(failed) + "; not locked");
    }
    detail("programmed " + rangeText());
    if (int rc = verify(c_.file); rc != batchExit::ok) {
        say("auto program: not locked, since verify failed");
        return rc;
    }
    m_.driver.autoProgramLock(m_);
    say("auto program done: " + rangeText() + " of the " + chip() + " programmed from " + c_.file +
        ", verified and locked");
    return batchExit::ok;
}

int Run::execute() {
    // The signature read in chooseType goes to the chip through the port that startUp selects, so
    // this order matters.
    if (int rc = startUp(); rc != batchExit::ok) return rc;
    if (int rc = chooseType(); rc != batchExit::ok) return rc;
    switch (c_.verb) {
        case BatchVerb::signature:
            return doSignature();
        case BatchVerb::blank:
            return doBlank();
        case BatchVerb::erase:
            return doErase();
        case BatchVerb::lock:
            return doLock();
        case BatchVerb::read:
            return doRead();
        case BatchVerb::verify:
            return doVerify();
        case BatchVerb::program:
            return doProgram();
        case BatchVerb::autoProgram:
            return doAuto();
    }
    return batchExit::usage;
}

}  // namespace

int runBatchCommand(Machine& m, const BatchCommand& command, BatchIo& io) {
    Run run(m, command, io);
    return run.execute();
}

}  // namespace koro
