#pragma once
// The keyboard side of every dialog: a one-key choice, a one-line text field, the
// conversion of typed hexadecimal text, and the texts of file error codes.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace koro {

struct Machine;

using KeySet = std::bitset<256>;
KeySet keySet(std::string_view members);

// The text inputText returns for Esc.
inline const std::string cancelMarker(1, char(27));
inline bool isCancel(const std::string& text) { return text == cancelMarker; }

// Reads keys until one of allowed (upper-cased) arrives; refused keys are echoed
// at (column, row) with a bell.
void chooseKey(Machine& m, std::uint8_t& answer, const KeySet& allowed, int column, int row);
// A field at the cursor of at most maxLength printable characters.
std::string inputText(Machine& m, std::uint8_t maxLength);
void upperCaseText(std::string& text);
// Value of hexadecimal text in 32 bits. Text that holds a non-hex character or more
// than eight digits gives -1 and false, which callers refuse; empty text gives 0.
bool hexTextToLong(std::string_view text, std::int32_t& value);
// The message for a file error code, or an empty view for a code without one.
std::string_view ioErrorText(const Machine& m, int code);
// Writes the message at the cursor followed by a line end; nothing for unknown codes.
void showIoError(Machine& m, int code);

}  // namespace koro
