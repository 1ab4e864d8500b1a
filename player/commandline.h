#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kovra {

// What `kovra [FILE|URI]...` asks for. Parsing touches nothing but the file
// check it is given, so it runs before Qt or a display is there.
class CommandLine {
public:
    enum class Action {
        Run,     // start, opening files() (none: start as always)
        Help,    // print output() to stdout, exit 0
        Version, // likewise
        Usage,   // print output() to stderr, exit 2
    };
    using IsFile = std::function<bool(const QString &path)>;

    // `arguments` without the program's own name, as LocalName::decode made
    // them of the bytes. Local files become absolute paths (against the
    // current folder), file:// URIs (file:/// and file://localhost/) local paths;
    // other URIs are kept as given. A local file that is not there is left
    // out with a line in warnings().
    static CommandLine parse(const QStringList &arguments, const IsFile &isFile = existingFile);
    static bool existingFile(const QString &path);

    Action action() const { return m_action; }
    QStringList files() const { return m_files; }
    QStringList warnings() const { return m_warnings; }
    // A local file named was not there (one of the warnings says which).
    bool missingFiles() const { return m_missing; }
    QString output() const { return m_output; }
    int exitCode() const;

    static QString helpText();
    static QString versionText();

private:
    Action m_action = Action::Run;
    QStringList m_files;
    QStringList m_warnings;
    QString m_output;
    bool m_missing = false;
};

} // namespace kovra
