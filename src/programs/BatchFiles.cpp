/*
 * Moves chip images between files and the machine's buffer. Loading resets the buffer to FFh,
 * opens the file through m.files, hands it to the raw or record reader and turns the reader's stop
 * reason into one line of error text; after a good load the buffer is scanned for where data
 * landed. Writing goes the other way: a buffer range is sent out raw, or first built as a complete
 * HEX or S-record text in memory. The bool result tells success, and the error string is set only
 * on failure.
 */
#include "programs/BatchFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "buffer/BinaryLanes.h"
#include "buffer/IntelHexRecord.h"
#include "buffer/LoadRecords.h"
#include "buffer/SRecordLine.h"
#include "buffer/SaveRange.h"
#include "buffer/TextLines.h"
#include "screen/Prompts.h"
#include "shell/Machine.h"

namespace koro {
namespace {

std::string hex2(unsigned v) {
    char t[3];
    std::snprintf(t, sizeof t, "%02X", v & 0xFF);
    return t;
}

std::string checkText(LineCheck check) {
    switch (check) {
        case LineCheck::notARecord:
            return "not a record";
        case LineCheck::badDigit:
            return "bad hex digit";
        case LineCheck::shortRecord:
            return "record shorter than its byte count";
        case LineCheck::badChecksum:
            return "checksum error";
        case LineCheck::badType:
            return "unknown record type";
        case LineCheck::badLength:
            return "byte count does not fit the record type";
        case LineCheck::ok:
            break;
    }
    return "bad record";
}

// Which buffer indices the load changed: every byte that is not the FFh the buffer
// was filled with. A file's own FFh bytes leave no mark, and need none: they are
// neither programmed nor different from an erased cell.
void measure(const DeviceBuffer& buffer, LoadedImage& image) {
    for (std::int64_t i = 0; i <= buffer.last(); ++i) {
        if (buffer.get(i) == 0xFF) continue;
        // The scan runs upwards, so the first marked byte fixes lowest and each later one moves
        // highest. This relies on lowest being -1 on entry; data at 0010h and 0020h gives 16 and
        // 32, and an all-FFh buffer leaves both at -1.
        if (image.lowest < 0) image.lowest = i;
        image.highest = i;
    }
}

}  // namespace

std::string fileErrorText(const Machine& m, int code) {
    std::string text(ioErrorText(m, code));
    if (text.empty()) return "error " + std::to_string(code);
    const auto first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool loadImage(Machine& m, const std::string& file, FileFormat format, Lane lane,
               std::int64_t offset, LoadedImage& image, std::string& error) {
    // Done before the file is opened, so a failed open also leaves the buffer at FFh and no
    // earlier contents. measure depends on this fill to tell loaded bytes from untouched ones.
    std::fill(m.buffer.bytes().begin(), m.buffer.bytes().end(), std::uint8_t{0xFF});
    FileHandle handle;
    if (int rc = m.files->openRead(file, handle); rc != dos::ok) {
        error = file + ": " + fileErrorText(m, rc);
        return false;
    }
    FileSource source(*m.files, handle);
    image = {};
    if (format == FileFormat::bin) {
        const BinaryLoadResult r = loadBinaryBytes(source, std::uint16_t(lane), m.buffer, offset);
        // Closed before the result is examined, so the early returns below need no cleanup of
        // their own.
        handle.close();
        image.stored = r.stored;
        if (r.stop == BinaryStop::readError) {
            error = file + ": " + fileErrorText(m, r.readError);
            return false;
        }
        if (r.stop == BinaryStop::overflow) {
            error = file + ": longer than the buffer (" + std::to_string(m.buffer.size) +
                    " bytes from index " + std::to_string(offset) + ")";
            return false;
        }
    } else {
        // Formats other than srec are parsed as Intel HEX here, fromName included, so the caller
        // settles the format first.
        const ParseLine parse = format == FileFormat::srec ? parseSRecordLine : parseIntelHexLine;
        const TextLoadResult r = loadRecords(source, parse, m.buffer, offset);
        handle.close();
        image.stored = r.stored;
        const std::string at = file + ":" + std::to_string(r.line) + ": ";
        switch (r.stop) {
            case LoadStop::complete:
                break;
            case LoadStop::readError:
                error = file + ": " + fileErrorText(m, r.readError);
                return false;
            case LoadStop::tooLong:
                error = at + "line too long for a record";
                return false;
            case LoadStop::overflow:
                error = at + "data outside the buffer (0000-" +
                        hex2(unsigned(m.bufferLast() >> 8)) + hex2(unsigned(m.bufferLast())) + ")";
                return false;
            case LoadStop::refused:
                error = at + checkText(r.check);
                if (r.check == LineCheck::notARecord) {
                    error += format == FileFormat::srec ? " (not an S-record file?)"
                                                        : " (not an Intel HEX file?)";
                }
                return false;
        }
    }
    measure(m.buffer, image);
    return true;
}

// Each record's checksum makes its bytes add up to zero modulo 256. The byte 41h at address 0100h
// sums to 01+01+00+41 = 43h, so the record is :0101000041BD. Addresses are written as 16 bits, and
// empty input yields the end record alone.
std::string intelHexText(std::span<const std::uint8_t> bytes, std::uint32_t address) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
        const std::uint32_t a = address + std::uint32_t(at);
        unsigned sum = unsigned(n) + ((a >> 8) & 0xFF) + (a & 0xFF);
        std::string line = ":" + hex2(unsigned(n)) + hex2(a >> 8) + hex2(a) + "00";
        for (std::size_t i = 0; i < n; ++i) {
            line += hex2(bytes[at + i]);
            sum += bytes[at + i];
        }
        // The outer mask is for a sum whose low byte is 0: 100h - 0 would be 100h, and the
        // checksum must be 00.
        text += line + hex2((0x100 - (sum & 0xFF)) & 0xFF) + "\n";
    }
    return text + ":00000001FF\n";
}

std::string sRecordText(std::span<const std::uint8_t> bytes, std::uint32_t address) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
        const std::uint32_t a = address + std::uint32_t(at);
        // The S-record count covers two address bytes and the checksum besides the data, so 16
        // data bytes give 13h.
        const unsigned count = unsigned(n) + 3;
        unsigned sum = count + ((a >> 8) & 0xFF) + (a & 0xFF);
        std::string line = "S1" + hex2(count) + hex2(a >> 8) + hex2(a);
        for (std::size_t i = 0; i < n; ++i) {
            line += hex2(bytes[at + i]);
            sum += bytes[at + i];
        }
        // Ones' complement of the sum, not the two's complement used in HEX: 41h at 0100h sums to
        // 04+01+00+41 = 46h, giving S104010041B9.
        text += line + hex2(~sum & 0xFF) + "\n";
    }
    return text + "S9030000FC\n";
}

bool writeImage(Machine& m, const std::string& file, FileFormat format, std::int64_t first,
                std::int64_t last, std::uint32_t firstAddress, std::string& error) {
    FileHandle handle;
    if (int rc = m.files->create(file, handle); rc != dos::ok) {
        error = file + ": " + fileErrorText(m, rc);
        return false;
    }
    int rc = dos::ok;
    if (format == FileFormat::bin) {
        rc = writeRange(*m.files, handle, m.buffer, first, last);
    } else {
        const auto bytes =
            m.buffer.bytes().subspan(std::size_t(first), std::size_t(last - first + 1));
        const std::string text = format == FileFormat::srec ? sRecordText(bytes, firstAddress)
                                                            : intelHexText(bytes, firstAddress);
        std::size_t written = 0;
        rc = m.files->write(
            handle, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            written);
        // A write that reports success but took fewer bytes is turned into an error.
        if (rc == dos::ok && written < text.size()) rc = dos::writeFault;
        const int closed = handle.close();
        // Closing can fail too, but its code counts only when nothing went wrong earlier, so the
        // first error is the one reported.
        if (rc == dos::ok) rc = closed;
    }
    if (rc != dos::ok) {
        error = file + ": " + fileErrorText(m, rc);
        return false;
    }
    return true;
}

}  // namespace koro
