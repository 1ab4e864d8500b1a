#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class MessageBox;
class QComboBox;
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
class Form2 : public QWidget {
    Q_OBJECT
public:
    Form2(std::function<QString()> currentFile, MessageBox &messages, QWidget *parent = nullptr);

public slots:
    void Label7_Click();  // "Load"
    void Label11_Click(); // "X"
    void Label18_Click(); // "_"
    void SaveTags();      // "Save"

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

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

    Shape *Shape1; // frame and fill behind everything
    QLabel *Title; // "ID³ Tags"
    DragLabel *DragDrop;
    ClickLabel *Label18; // minimise
    ClickLabel *Label11; // close
    QLabel *Label1;      // caption of sTitle
    QLineEdit *sTitle;
    ClickLabel *Label7; // "Load"
    ClickLabel *m_labelSave;
    QLabel *Label2; // caption of sArtist
    QLineEdit *sArtist;
    QLabel *Label3; // caption of sAlbum
    QLineEdit *sAlbum;
    QLabel *Label4; // caption of sYear2
    QLineEdit *sYear2;
    QLabel *Label5; // caption of sComment
    QLineEdit *sComment;
    QComboBox *Combo1; // hidden and empty, used by nothing
};

} // namespace kovra
