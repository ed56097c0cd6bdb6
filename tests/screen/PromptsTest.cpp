/*
 * Checks the keyboard prompts, the hexadecimal text conversions and the table of I/O error
 * messages. The prompt tests queue their keys on the rig first and then call inputText or
 * chooseKey, which read that queue up to a key that ends the prompt, so the queue has to hold one
 * for each call. Refused keys are counted by the rig's bell counter, and the screen is read back
 * to check what was echoed.
 */
#include <gtest/gtest.h>

#include "screen/Hex.h"
#include "screen/Prompts.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

class Prompts : public ::testing::Test {
protected:
    Rig rig{vokConfig()};
    Machine& m = rig.machine();
};

TEST_F(Prompts, InputTextKeepsToItsLimitAndRingsForTheRest) {
    // The field holds five, so the 6 rings and is dropped; the blank in column 6 shows that it was
    // not echoed either.
    rig.keys.type("123456").press(key::enter);
    EXPECT_EQ(inputText(m, 5), "12345");
    EXPECT_EQ(rig.video.bells, 1u);
    EXPECT_EQ(rig.text(1, 1, 6), "12345 ");
}

TEST_F(Prompts, InputTextEditingKeys) {
    // The first Backspace finds nothing to erase and rings; the second removes b, so c takes its
    // place in column 2.
    rig.keys.press(key::backspace).type("ab").press(key::backspace).type("c").press(key::enter);
    EXPECT_EQ(inputText(m, 5), "ac");
    EXPECT_EQ(rig.video.bells, 1u);  // Backspace on the empty field
    EXPECT_EQ(rig.text(1, 1, 3), "ac ");
}

TEST_F(Prompts, InputTextRefusesNonPrintableAndExtendedKeys) {
    // Five refused keys give five bells: the arrow, which counts once, then codes 1, 127 and 200,
    // and Tab. None of them ends the input or reaches the result.
    rig.keys.extended(key::up).press(1).press(127).press(200).press(key::tab).type("x").press(
        key::enter);
    EXPECT_EQ(inputText(m, 5), "x");
    EXPECT_EQ(rig.video.bells, 5u);
}

TEST_F(Prompts, InputTextEscCancelsAndEnterAloneIsEmpty) {
    // One queue serves two calls: the first reads up to Esc and gives up the 12 already typed, the
    // second gets Enter alone. A cancelled prompt and an empty answer are different results, so
    // isCancel has to be asked before the text is used.
    rig.keys.type("12").press(key::esc).press(key::enter);
    EXPECT_TRUE(isCancel(inputText(m, 5)));
    std::string empty = inputText(m, 5);
    EXPECT_TRUE(empty.empty());
    EXPECT_FALSE(isCancel(empty));
}

TEST_F(Prompts, ChooseKeyAcceptsOnlyItsSet) {
    std::uint8_t answer = 0;
    // Enter, with answer still 0, neither ends the prompt nor rings. The y is matched as Y, and
    // the upper-case form is both stored and shown.
    rig.keys.press(key::enter).type("x").extended(key::down).type("y");
    chooseKey(m, answer, keySet("NY"), 5, 2);
    EXPECT_EQ(answer, 'Y');
    EXPECT_EQ(rig.video.bells, 2u);  // 'x' and the arrow
    EXPECT_EQ(rig.video.charAt(5, 2), 'Y');
    EXPECT_EQ(rig.video.cursorColumn, 5);

    rig.keys.press(key::esc).press(key::esc);
    // Esc counts as an answer here because 1B is in the set; it comes back as 27 and replaces the
    // earlier Y.
    chooseKey(m, answer, keySet("NY\x1B"), 5, 2);
    EXPECT_EQ(answer, 27);
}

struct HexCase {
    const char* text;
    bool valid;
    std::int32_t value;
};

TEST(HexTextToLong, OrdinaryAndHostileTexts) {
    // Failure sets the value to -1, while an empty text is a valid 0. Blanks, signs and a 0x
    // prefix are refused. 7fffffff is the largest value the signed 32-bit result can hold, and the
    // nine digits of 123456789 are too many.
    for (auto c : {HexCase{"1f", true, 31}, HexCase{"0", true, 0}, HexCase{"", true, 0},
                   HexCase{"FFFFF", true, 0xFFFFF}, HexCase{"7fffffff", true, 0x7FFFFFFF},
                   HexCase{"1G", false, -1}, HexCase{" 12", false, -1}, HexCase{"12-", false, -1},
                   HexCase{"123456789", false, -1}, HexCase{"\x80", false, -1},
                   HexCase{"0x10", false, -1}}) {
        // A start value that no row expects, so a conversion that leaves v untouched is caught.
        std::int32_t v = 12345;
        EXPECT_EQ(hexTextToLong(c.text, v), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
}

TEST(HexText, ConversionsBothWays) {
    EXPECT_EQ(byteToHex(0xAB), "AB");
    EXPECT_EQ(byteToHex(5), "05");
    EXPECT_EQ(wordToHex(0x1F), "001F");
    EXPECT_EQ(hexToWord("1f"), 0x1F);
    // hexToWord has no way to report failure. It keeps the low 16 bits, so 12345 gives 2345, and
    // skips a character that is not a hex digit, so 1G2 gives 12.
    EXPECT_EQ(hexToWord("12345"), 0x2345);
    EXPECT_EQ(hexToWord("1G2"), 0x12);
    EXPECT_EQ(hexToWord(""), 0);
}

TEST(ShowIoError, EveryCodeOfTheTable) {
    Rig vok(vokConfig()), mur(murConfig());
    // The texts are compared whole, with leading space and exact spelling, so a change of wording
    // has to be made here too.
    const std::pair<int, const char*> table[] = {{1, " Invalid Function Number"},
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
                                                 {162, " Hardware Failure"}};
    for (const auto& [code, text] : table)
        EXPECT_EQ(ioErrorText(vok.machine(), code), text) << code;
    // The text for 255 depends on the program, which is why both rigs are built.
    EXPECT_EQ(ioErrorText(vok.machine(), 255), " Writing VOK error...");
    EXPECT_EQ(ioErrorText(mur.machine(), 255), " Writing TALAN error...");
    // A code without an entry gives an empty text, the case that the last showIoError call below
    // puts on screen.
    EXPECT_EQ(ioErrorText(vok.machine(), 7), "");

    showIoError(vok.machine(), 2);
    // The message is 15 characters long with its leading space, so column 16 must still be blank.
    EXPECT_EQ(vok.text(1, 1, 16), " File Not Found ");
    EXPECT_EQ(vok.video.cursorRow, 2);
    showIoError(vok.machine(), 7);
    EXPECT_EQ(vok.video.cursorRow, 2);  // nothing written, no line end
}

}  // namespace
}  // namespace koro::test
