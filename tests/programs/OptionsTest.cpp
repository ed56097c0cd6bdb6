/*
 * Checks how the start-up options are parsed: refusals with their exact messages, accepted values
 * and defaults, and the help text. The parse helper builds an argv from a list of strings and
 * returns the outcome, the filled Options and the error together, so the tests compare plain
 * values. The config passed in supplies the program name shown in messages and the chips that are
 * accepted.
 */
#include <gtest/gtest.h>

#include "programs/Options.h"

namespace koro::test {
namespace {

struct Parsed {
    OptionsResult result;
    Options options;
    std::string error;
};

// The config's name goes in first because options start at index 1. argv points into args, so args
// must not change once the pointers are taken.
Parsed parse(const ProgramConfig& config, std::vector<std::string> args) {
    args.insert(args.begin(), std::string(config.name));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    p.result = parseOptions(config, int(argv.size()), argv.data(), p.options, p.error);
    return p;
}

TEST(Options, BadOptionsGetOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // A port takes three registers from its base: 0xFFFE is refused because FFFE + 2 passes FFFF,
    // and 0x379 clashes with 0x37A because both cover 0x37A and 0x37B. The row with --lpt2
    // io:0x378 alone counts on --lpt1 defaulting to sim, which holds that address. Chip names must
    // match in case, and the stuck-bit row ending in 8 asks for a bit beyond 7, the last one in a
    // byte.
    const std::vector<Case> cases{
        {{"--bogus"}, "unknown option: --bogus"},
        {{"stray"}, "unknown option: stray"},
        {{"--lpt1"}, "--lpt1 needs a value"},
        {{"--lpt1", "bogus"}, "bad backend for --lpt1: bogus"},
        {{"--lpt1="}, "bad backend for --lpt1: "},
        {{"--lpt2", "/dev/"}, "bad backend for --lpt2: /dev/"},
        {{"--lpt1", "io:"}, "bad backend for --lpt1: io:"},
        {{"--lpt1", "io:0x"}, "bad backend for --lpt1: io:0x"},
        {{"--lpt1", "io:0x378g"}, "bad backend for --lpt1: io:0x378g"},
        {{"--lpt1", "io:0x10000"}, "bad backend for --lpt1: io:0x10000"},
        {{"--lpt1", "io:0xFFFE"}, "bad backend for --lpt1: io:0xFFFE"},
        {{"--lpt1", "io:0"}, "bad backend for --lpt1: io:0"},
        {{"--lpt1", "io:-1"}, "bad backend for --lpt1: io:-1"},
        {{"--lpt4", "sim"}, "unknown option: --lpt4"},
        {{"--chip", "AT89C2051"}, "unknown chip for vok: AT89C2051"},
        {{"--chip", "at89c51"}, "unknown chip for vok: at89c51"},
        {{"--chip-vpp", "21"}, "--chip-vpp takes 5 or 12"},
        {{"--adapter-id", "1234567"}, "--adapter-id takes 8 upper-case hex digits"},
        {{"--adapter-id", "1234567g"}, "--adapter-id takes 8 upper-case hex digits"},
        {{"--fault", "melt"}, "unknown fault: melt"},
        {{"--fault", "stuck-bit=0x10:8"}, "unknown fault: stuck-bit=0x10:8"},
        {{"--fault", "stuck-bit=10"}, "unknown fault: stuck-bit=10"},
        {{"--fault", "slow-byte=0:0"}, "unknown fault: slow-byte=0:0"},
        {{"--fault", "slow-byte=0:1001"}, "unknown fault: slow-byte=0:1001"},
        {{"--log", ""}, "--log needs a file name"},
        {{"--chip-image="}, "--chip-image needs a file name"},
        {{"--virtual-clock=yes"}, "--virtual-clock takes no value"},
        {{"--help=x"}, "--help takes no value"},
        // Two LPTs on one port: one port's accesses would reach the other's backend.
        {{"--lpt2", "io:0x378"}, "--lpt2 io:0x378 is the same port as --lpt1 sim"},
        {{"--lpt1", "none", "--lpt2", "io:0x379", "--lpt3", "io:0x37A"},
         "--lpt3 io:0x37A is the same port as --lpt2 io:0x379"},
        {{"--lpt1", "/dev/parport0", "--lpt2", "/dev/parport0"},
         "--lpt2 /dev/parport0 is the same port as --lpt1 /dev/parport0"},
        {{"--port-test"},
         "--port-test needs a real port (--lpt1 /dev/parportN or --lpt1 io:0xHHH)"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        // Puts the arguments into a failure message, since all rows run through the same checks.
        SCOPED_TRACE(shown);
        Parsed p = parse(vokConfig(), c.args);
        EXPECT_EQ(p.result, OptionsResult::error);
        EXPECT_EQ(p.error, c.error);
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

TEST(Options, GoodOptionsAreTaken) {
    // Both ways of giving a value, as the next argument and after an equals sign, are mixed here.
    // --port-test is accepted because --lpt1 names a real port; with the default sim it is an
    // error.
    Parsed p =
        parse(vokConfig(), {"--lpt1", "/dev/parport0", "--lpt2=io:0x278", "--lpt3", "sim", "--chip",
                            "AT89C55", "--log=reg.log", "--virtual-clock", "--port-test"});
    ASSERT_EQ(p.result, OptionsResult::run) << p.error;
    EXPECT_EQ(p.options.lpt, (std::array<std::string, 3>{"/dev/parport0", "io:0x278", "sim"}));
    EXPECT_EQ(p.options.sim.chip, "AT89C55");
    EXPECT_EQ(p.options.logPath, "reg.log");
    EXPECT_TRUE(p.options.virtualClock);
    EXPECT_TRUE(p.options.portTest);

    // Starting without arguments is valid: LPT1 is simulated and the other two are absent.
    Parsed none = parse(murConfig(), {});
    EXPECT_EQ(none.result, OptionsResult::run);
    EXPECT_EQ(none.options.lpt, (std::array<std::string, 3>{"sim", "none", "none"}));
    EXPECT_FALSE(none.options.portTest);

    // Neighbouring ports that do not overlap, and the same port named twice on one LPT.
    EXPECT_EQ(parse(vokConfig(), {"--lpt1", "io:0x378", "--lpt2", "io:0x37B"}).result,
              OptionsResult::run);
    // An LPT is compared with the others, not with its own earlier value, so repeating --lpt1 is
    // no clash.
    EXPECT_EQ(parse(vokConfig(), {"--lpt1", "io:0x378", "--lpt1", "io:0x378"}).result,
              OptionsResult::run);
    EXPECT_EQ(parse(murConfig(), {"--chip", "AT89C1051", "--adapter-id", "0123ABCD"}).result,
              OptionsResult::run);
    // Help and version are outcomes of their own, so a caller can tell them from both run and
    // error.
    EXPECT_EQ(parse(vokConfig(), {"--help"}).result, OptionsResult::help);
    EXPECT_EQ(parse(vokConfig(), {"-V"}).result, OptionsResult::version);
}

TEST(Options, HelpNamesEveryOption) {
    const std::string help = usageText(vokConfig());
    // The space after --chip matters: without it --chip-image or --chip-vpp would satisfy the
    // search and a missing --chip would go unseen. The last two entries are forms of a backend
    // value, not options.
    for (const char* o : {"--lpt1", "--lpt2", "--lpt3", "--chip ", "--chip-image", "--chip-vpp",
                          "--adapter-id", "--fault", "--log", "--port-test", "--virtual-clock",
                          "--help", "--version", "/dev/parportN", "io:0xHHH"}) {
        EXPECT_NE(help.find(o), std::string::npos) << o;
    }
}

}  // namespace
}  // namespace koro::test
