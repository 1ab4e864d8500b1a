#include "commandline.h"

#include "localname.h"
#include "version.h"

#include <QDir>
#include <QRegularExpression>

namespace kovra {

namespace {

QString usageLine() {
    return QStringLiteral("Usage: kovra [FILE|URI]...\n");
}

// "scheme:" before anything else, as in "file:///a.mp3" or "http://host/x".
// A local name with a colon in it ("a:b.mp3") counts as a URI only when it
// is not a file there.
bool looksLikeUri(const QString &argument) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(argument).hasMatch();
}

QString absolute(const QString &path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

bool CommandLine::existingFile(const QString &path) {
    return LocalName::isFile(path);
}

QString CommandLine::helpText() {
    return usageLine() +
           QStringLiteral("Plays the files or playlists given, several one after the other.\n"
                          "A file given while Kovra runs already is played there.\n"
                          "\n"
                          "  -h, --help     show this help and exit\n"
                          "      --version  show the version and exit\n"
                          "      --         take what follows as files, even if it starts "
                          "with -\n");
}

QString CommandLine::versionText() {
    return QStringLiteral("Kovra " KOVRA_VERSION "\n");
}

int CommandLine::exitCode() const {
    return m_action == Action::Usage ? 2 : 0;
}

CommandLine CommandLine::parse(const QStringList &arguments, const IsFile &isFile) {
    // Help, version and usage errors stop at once: files before them do
    // not count.
    auto stop = [](Action action, const QString &output) {
        CommandLine stopped;
        stopped.m_action = action;
        stopped.m_output = output;
        return stopped;
    };
    CommandLine line;
    bool options = true;
    for (const QString &argument : arguments) {
        if (options && argument == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (options && (argument == QLatin1String("-h") || argument == QLatin1String("--help")))
            return stop(Action::Help, helpText());
        if (options && argument == QLatin1String("--version"))
            return stop(Action::Version, versionText());
        // A lone "-" is a file name, as with most programs that take files.
        if (options && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-"))
            return stop(Action::Usage, QStringLiteral("kovra: unknown option %1\n").arg(argument) +
                                           usageLine() +
                                           QStringLiteral("Try 'kovra --help' for more.\n"));
        QString path = absolute(argument);
        if (looksLikeUri(argument) && !isFile(path)) {
            const std::optional<QString> local = LocalName::fromUri(argument);
            if (!local) {
                line.m_files << argument;
                continue;
            }
            path = absolute(*local);
        }
        if (isFile(path)) {
            line.m_files << path;
        } else {
            line.m_warnings << QStringLiteral("kovra: no such file: %1").arg(argument);
            line.m_missing = true;
        }
    }
    return line;
}

} // namespace kovra
