#pragma once

#include <QString>
#include <QStringList>

namespace skinner {

// What `kovraskinner` is asked on its command line: it takes no files, only
// --help and --version, and refuses anything else. Parsing needs neither Qt's
// application nor a display.
class CommandLine {
public:
    enum class Action {
        Run,     // open the window
        Help,    // print output() to stdout, exit 0
        Version, // likewise
        Usage,   // print output() to stderr, exit 2
    };

    // `arguments` without the program's own name.
    static CommandLine parse(const QStringList &arguments);

    Action action() const { return m_action; }
    QString output() const { return m_output; }
    int exitCode() const { return m_action == Action::Usage ? 2 : 0; }

private:
    Action m_action = Action::Run;
    QString m_output;
};

} // namespace skinner
