#pragma once

#include "portalfilechooser.h"

#include <QStringList>

// The file dialog shown by a small program of our own (kovra-file-picker),
// transient for the calling window, so that the dialog's code, caches and
// memory go away with it. The picker is told the request on its command
// line and prints the chosen path and name filter, one a line.
class PickerProcess {
public:
    explicit PickerProcess(QString program);

    // Beside the running program, or where it is installed.
    static QString installedProgram();
    // Not answered when the picker cannot start or ends abnormally.
    FileOutcome run(const FileRequest &request, quint64 transientFor);

    // The picker's side: its arguments to a request and back, and what it
    // prints for a choice.
    static QStringList arguments(const FileRequest &request, quint64 transientFor);
    static std::optional<FileRequest> parseArguments(const QStringList &arguments,
                                                     quint64 *transientFor);
    static QByteArray output(const FileChoice &choice);

private:
    QString m_program;
};
