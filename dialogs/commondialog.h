#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// An open, save or colour dialog with the properties of the common dialog
// control. Each instance keeps its file name and colour from one show to the
// next. A show returns true when the caller may go on: the user confirmed, or
// cancelled while CancelError is off (then FileName and Color keep their old
// values). With CancelError on, a cancel fails back to the caller (false).
class CommonDialog {
public:
    virtual ~CommonDialog() = default;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QString Filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }
    quint32 Color() const { return m_color; } // 0x00BBGGRR
    void setColor(quint32 color) { m_color = color; }
    QString DialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString &title) { m_dialogTitle = title; }

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    // Whether the user cancelled the last show, whatever CancelError says.
    bool lastShowCancelled() const { return m_lastCancelled; }

    // "Wave Files|*.wav|Mpeg Files|*.mp3; *.mp2|" -> {"Wave Files (*.wav)",
    // "Mpeg Files (*.mp3 *.mp2)"}; a trailing "|" is ignored.
    static QStringList nameFiltersFromFilter(const QString &filter);

protected:
    enum class FileMode { Open, Save };
    // Shows the dialog; the chosen path, or nothing when cancelled.
    virtual std::optional<QString> runFileDialog(FileMode mode, const QString &title,
                                                 const QStringList &nameFilters,
                                                 const QString &offeredFileName) = 0;
    // Shows the colour dialog; the chosen colour, or nothing when cancelled.
    virtual std::optional<quint32> runColorDialog(quint32 current) = 0;

private:
    bool showFile(FileMode mode);
    bool finish(bool cancelled);

    QString m_fileName;
    QString m_filter;
    QString m_dialogTitle;
    quint32 m_color = 0;
    bool m_cancelError = false;
    bool m_lastCancelled = false;
};
