/*
 * Runs a separate program for one file dialog and holds back the user's input here until it ends.
 * run() sends the request as command line options, waits in a ModalWait, and reads the answer from
 * the exit code and standard output. arguments() and parseArguments() are two ends of one format,
 * as are output() and the last lines of run(), so they must change together. An unanswered outcome
 * lets the caller try another dialog; an answered one without a choice is a cancel.
 */
#include "pickerprocess.h"

#include "modalwait.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

namespace {

Q_LOGGING_CATEGORY(lcPicker, "kovra.dialogs.picker", QtInfoMsg)

const QString PickerName = QStringLiteral("kovra-file-picker");

} // namespace

PickerProcess::PickerProcess(QString program) : m_program(std::move(program)) {}

QString PickerProcess::installedProgram() {
    const QString here = QCoreApplication::applicationDirPath();
    // The first candidate that is an executable file wins. With neither there the result is empty,
    // which run() treats as not answered.
    for (const QString &candidate : {here + QLatin1Char('/') + PickerName,
                                     here + QStringLiteral("/../libexec/kovra/") + PickerName}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return {};
}

QStringList PickerProcess::arguments(const FileRequest &request, quint64 transientFor) {
    QStringList arguments{request.mode == FileRequest::Mode::Open ? QStringLiteral("--open")
                                                                  : QStringLiteral("--save")};
    arguments << QStringLiteral("--title") << request.title;
    for (const QString &filter : request.nameFilters)
        arguments << QStringLiteral("--filter") << filter;
    arguments << QStringLiteral("--name") << request.offeredFileName;
    arguments << QStringLiteral("--folder") << request.initialFolder;
    arguments << QStringLiteral("--suffix") << request.defaultSuffix;
    if (request.suffixFromSelectedFilter)
        arguments << QStringLiteral("--suffix-from-filter") << QStringLiteral("yes");
    // 0 means no window; parseArguments() starts from 0 too, so leaving the option out loses
    // nothing.
    if (transientFor)
        arguments << QStringLiteral("--transient-for") << QString::number(transientFor);
    return arguments;
}

std::optional<FileRequest> PickerProcess::parseArguments(const QStringList &arguments,
                                                         quint64 *transientFor) {
    FileRequest request;
    *transientFor = 0;
    if (arguments.isEmpty())
        return std::nullopt;
    if (arguments.first() == QLatin1String("--open"))
        request.mode = FileRequest::Mode::Open;
    else if (arguments.first() == QLatin1String("--save"))
        request.mode = FileRequest::Mode::Save;
    else
        return std::nullopt;
    // After the mode, options come in pairs of name and value. A name without a value, or an
    // unknown name, rejects the whole request.
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return std::nullopt;
        const QString &option = arguments[i], &value = arguments[i + 1];
        if (option == QLatin1String("--title"))
            request.title = value;
        else if (option == QLatin1String("--filter"))
            request.nameFilters << value;
        else if (option == QLatin1String("--name"))
            request.offeredFileName = value;
        else if (option == QLatin1String("--folder"))
            request.initialFolder = value;
        else if (option == QLatin1String("--suffix"))
            request.defaultSuffix = value;
        else if (option == QLatin1String("--suffix-from-filter"))
            request.suffixFromSelectedFilter = value == QLatin1String("yes");
        else if (option == QLatin1String("--transient-for"))
            *transientFor = value.toULongLong();
        else
            return std::nullopt;
    }
    return request;
}

QByteArray PickerProcess::output(const FileChoice &choice) {
    return choice.path.toUtf8() + '\n' + choice.selectedFilter.toUtf8() + '\n';
}

FileOutcome PickerProcess::run(const FileRequest &request, quint64 transientFor) {
    if (m_program.isEmpty())
        return {};
    QProcess picker;
    // Standard output stays captured, as it carries the answer; the picker's error messages go to
    // this program's own standard error.
    picker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ModalWait wait;
    QObject::connect(&picker, &QProcess::finished, &wait, &ModalWait::finish);
    // A program that fails to start never emits finished, so without this the wait would not end.
    // A crash does emit it.
    QObject::connect(&picker, &QProcess::errorOccurred, &wait, [&wait](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            wait.finish();
    });
    // Started only after both connections are made. A failure reported at once is not lost either,
    // since ModalWait::run() returns immediately when already finished.
    picker.start(m_program, arguments(request, transientFor));
    if (!wait.run()) {
        // The program is quitting: the dialog goes with it.
        picker.kill();
        // Gives the killed process up to a second to end before the QProcess is destroyed.
        picker.waitForFinished(1000);
        // Counts as answered, so that DesktopCommonDialog does not open its own dialog while
        // quitting.
        return {true, std::nullopt};
    }
    // Exit code 0 is a choice and 1 a cancel; anything higher is a failure.
    if (picker.exitStatus() != QProcess::NormalExit || picker.error() == QProcess::FailedToStart ||
        picker.exitCode() > 1) {
        qCWarning(lcPicker) << "the file picker" << m_program << "failed:" << picker.errorString();
        return {};
    }
    if (picker.exitCode() == 1)
        return {true, std::nullopt};
    const QList<QByteArray> lines = picker.readAllStandardOutput().split('\n');
    // A full answer, "path\nfilter\n", splits into three parts, the last one empty. The filter may
    // be empty, the path may not.
    if (lines.size() < 2 || lines.first().isEmpty())
        return {};
    return {true, FileChoice{QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1])}};
}
