/*
 * Runs CommandLine::parse over argument lists and checks the action, exit code and text it settles
 * on. In these cases the first argument decides: -h before --bogus is a request for help, while
 * --bogus before --help is refused with code 2. The lists do not include the program name.
 */
#include "commandline.h"

#include <gtest/gtest.h>

using skinner::CommandLine;

TEST(SkinnerCommandLine, HelpAndVersionPrintAndAnythingElseIsRefused) {
    using A = CommandLine::Action;
    struct Case {
        QStringList arguments;
        A action;
        int exitCode;
        QString outputStart;
    } cases[] = {
        {{}, A::Run, 0, ""},
        {{"--help"}, A::Help, 0, "Usage: kovraskinner [--help | --version]\n"},
        {{"-h", "--bogus"}, A::Help, 0, "Usage: kovraskinner"},
        {{"--version"}, A::Version, 0, "KovraSkinner 2.2b\n"},
        {{"--bogus"}, A::Usage, 2, "kovraskinner: unknown option --bogus\nUsage: kovraskinner"},
        {{"-platform", "xcb"}, A::Usage, 2, "kovraskinner: unknown option -platform\n"},
        {{"sunset.kvs"}, A::Usage, 2, "kovraskinner: takes no files, but was given sunset.kvs\n"},
        {{"--bogus", "--help"}, A::Usage, 2, "kovraskinner: unknown option --bogus\n"},
    };
    for (const Case &c : cases) {
        const CommandLine line = CommandLine::parse(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.action(), c.action) << what;
        EXPECT_EQ(line.exitCode(), c.exitCode) << what;
        // Every string starts with an empty one, so the case without output needs its own check
        // that nothing is printed.
        EXPECT_TRUE(c.outputStart.isEmpty() ? line.output().isEmpty()
                                            : line.output().startsWith(c.outputStart))
            << what << ": " << line.output().toStdString();
    }
    EXPECT_TRUE(CommandLine::parse({"--help"}).output().contains("--version"));
    EXPECT_TRUE(CommandLine::parse({"--bogus"}).output().endsWith("--help' for more.\n"));
}
