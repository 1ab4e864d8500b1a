/*
 * Turns the arguments into an action and the text that goes with it, leaving the printing and
 * exiting to the caller. Refusals share one helper, which builds the message around the usage
 * line.
 */
#include "commandline.h"

#include "version.h"

namespace skinner {

namespace {

const QString kUsage = QStringLiteral("Usage: kovraskinner [--help | --version]\n");

// Fills the text and returns the action, so that a refusal sets both together.
CommandLine::Action refuse(QString *output, const QString &why) {
    *output = QStringLiteral("kovraskinner: %1\n").arg(why) + kUsage +
              QStringLiteral("Try 'kovraskinner --help' for more.\n");
    return CommandLine::Action::Usage;
}

} // namespace

// The first argument decides; what follows it is not looked at.
CommandLine CommandLine::parse(const QStringList &arguments) {
    CommandLine line;
    // The defaults stand here: Run, no text and exit code 0.
    if (arguments.isEmpty())
        return line;
    const QString &argument = arguments.first();
    if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
        line.m_action = Action::Help;
        line.m_output =
            kUsage + QStringLiteral("Makes skin files (.kvs) for the Kovra audio player: "
                                    "two colours and a picture's name.\n"
                                    "\n"
                                    "  -h, --help     show this help and exit\n"
                                    "      --version  show the version and exit\n");
    } else if (argument == QLatin1String("--version")) {
        line.m_action = Action::Version;
        line.m_output = QStringLiteral("KovraSkinner " KOVRA_VERSION "\n");
    } else if (argument.startsWith(QLatin1Char('-'))) {
        // The known options begin with a dash too, so they have to be compared before this case.
        line.m_action = refuse(&line.m_output, QStringLiteral("unknown option %1").arg(argument));
    } else {
        // An empty argument also ends up here, since it has no leading dash.
        line.m_action = refuse(&line.m_output,
                               QStringLiteral("takes no files, but was given %1").arg(argument));
    }
    return line;
}

} // namespace skinner
