#include <gtest/gtest.h>

#include "terminal/KeyDecoder.h"

namespace koro {
namespace {

std::vector<int> drain(KeyDecoder& d) {
    std::vector<int> out;
    while (auto k = d.pending()) out.push_back(*k);
    return out;
}

int named(NamedKey k) { return KeyDecoder::functionKeyFlag | int(k); }

struct Case {
    const char* name;
    std::vector<int> input;  // -1 stands for the escape wait running out
    std::vector<int> pc;
};

class Decode : public ::testing::TestWithParam<Case> {};

TEST_P(Decode, ToPcKeyCodes) {
    KeyDecoder d;
    for (int i : GetParam().input) {
        if (i < 0)
            d.escapeTimeout();
        else
            d.feed(i);
    }
    EXPECT_EQ(drain(d), GetParam().pc);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Decode,
    ::testing::Values(
        Case{"Arrows",
             {named(NamedKey::up), named(NamedKey::down), named(NamedKey::left),
              named(NamedKey::right)},
             {0, 72, 0, 80, 0, 75, 0, 77}},
        Case{"PagesHomeEnd",
             {named(NamedKey::pageUp), named(NamedKey::pageDown), named(NamedKey::home),
              named(NamedKey::end), named(NamedKey::ctrlHome), named(NamedKey::ctrlEnd)},
             {0, 73, 0, 81, 0, 71, 0, 79, 0, 119, 0, 117}},
        Case{"InsDelAndFunctionKeys",
             {named(NamedKey::insert), named(NamedKey::del), named(NamedKey::f1),
              named(NamedKey::f10)},
             {0, 82, 0, 83, 0, 59, 0, 68}},
        Case{"EnterEitherWay", {'\r', '\n', named(NamedKey::enter)}, {13, 13, 13}},
        Case{"BackspaceEitherWay", {127, 8, named(NamedKey::backspace)}, {8, 8, 8}},
        Case{"LoneEscAfterTimeout", {27, -1}, {27}}, Case{"EscHeldUntilTimeout", {27}, {}},
        Case{"AltA", {27, 'a', 27, 'A'}, {0, 30, 0, 30}},
        Case{"EscThenOtherLetter", {27, 'x'}, {27, 'x'}},
        Case{"EscThenArrowIsEscAndArrow", {27, named(NamedKey::up)}, {27, 0, 72}},
        Case{"NulIsDropped", {0, 'a'}, {'a'}}, Case{"WideCharactersDropped", {0x20AC, 'b'}, {'b'}},
        Case{"UnknownFunctionKeyDropped", {named(NamedKey::other), 'c'}, {'c'}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace koro
