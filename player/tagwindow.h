#pragma once

#include "skinpart.h"

#include <QWidget>
#include <functional>
#include <optional>

class MessageBox;
class QLabel;
class QLineEdit;

namespace kovra {

class ClickLabel;
class DragLabel;
class Shape;

// The tag window: shows the title, artist, album, year and comment of the
// current file's ID3v1 tag in five boxes, filled by "Load" and written back
// by "Save". It asks the player window for the current file at each use;
// "Save" writes only while that is still the file the boxes belong to, so a
// tag never lands on a file the player moved on to. "X" closes and deletes
// it.
class TagWindow : public QWidget, public SkinnedWindow {
    Q_OBJECT
public:
    TagWindow(std::function<QString()> currentFile, MessageBox &messages,
              QWidget *parent = nullptr);

    QWidget *skinPart(SkinPart part) const override;

public slots:
    void load();        // "Load"
    void closeWindow(); // "X"
    void minimise();    // "_"
    void save();        // "Save"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setBoxes(const QStringList &texts);
    // Why "Save" must not write to `file` now, or nothing when it may.
    QString saveRefusal(const QString &file, const QString &current) const;

    std::function<QString()> m_currentFile;
    MessageBox &m_messages;
    // The file whose tag the boxes show: the current file of the last "Load",
    // or of the moment the window first showed its empty boxes. Until then
    // the boxes belong to whatever file is current.
    std::optional<QString> m_boxesFile;

    Shape *m_frame;         // frame and fill behind everything
    QLabel *m_headingLabel; // "ID³ Tags"
    DragLabel *m_dragLabel;
    ClickLabel *m_minimiseLabel; // minimise
    ClickLabel *m_closeLabel;    // close
    QLabel *m_titleCaption;      // caption of m_titleBox
    QLineEdit *m_titleBox;
    ClickLabel *m_loadLabel; // "Load"
    ClickLabel *m_saveLabel;
    QLabel *m_artistCaption; // caption of m_artistBox
    QLineEdit *m_artistBox;
    QLabel *m_albumCaption; // caption of m_albumBox
    QLineEdit *m_albumBox;
    QLabel *m_yearCaption; // caption of m_yearBox
    QLineEdit *m_yearBox;
    QLabel *m_commentCaption; // caption of m_commentBox
    QLineEdit *m_commentBox;
};

} // namespace kovra
