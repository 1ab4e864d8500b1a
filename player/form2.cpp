/*
 * Builds a fixed-size frameless window and carries tag text between its five boxes and the
 * player's file. Loading reads the tag through clsMP3Info and notes the file in m_boxesFile;
 * saving asks the player again, compares the two names and hands the boxes to Id3Module only when
 * they match. The first show also notes a file, so boxes that were never loaded are tied to what
 * was current then.
 */
#include "form2.h"

#include "clicklabel.h"
#include "clsmp3info.h"
#include "draglabel.h"
#include "fonts.h"
#include "id3module.h"
#include "messagebox.h"
#include "shape.h"
#include "shownchildrenaccessible.h"
#include "textfield.h"
#include "twips.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

namespace kovra {

namespace {
template <typename W>
W *place(W *widget, const char *name, double left, double top, double width, double height) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(Twips::rect(left, top, width, height));
    return widget;
}

// Labels draw no background of their own: the frame shows through.
template <typename L>
L *caption(L *label, const char *name, double left, double top, double width, double height) {
    place(label, name, left, top, width, height);
    label->setFont(Fonts::timesNewRoman(8.25));
    return label;
}

QLineEdit *box(QWidget *parent, const char *name, double left, double top, double width,
               double height) {
    auto *edit = place(new QLineEdit(parent), name, left, top, width, height);
    edit->setFont(Fonts::timesNewRoman(8.25));
    return edit;
}
} // namespace

// currentFile is called without a check for an empty function, so it must be callable; messages is
// kept by reference and has to outlive the window.
Form2::Form2(std::function<QString()> currentFile, MessageBox &messages, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_currentFile(std::move(currentFile)),
      m_messages(messages) {
    setObjectName(QStringLiteral("Form2"));
    // close() deletes the window, so it must be created with new, and a plain pointer to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ID\u00b3 Tags"));
    setFixedSize(Twips::toPixels(3495), Twips::toPixels(2055));

    // Created in stacking order: each one above the ones before it.
    Shape1 = place(new Shape(this), "Shape1", 0, 0, 3495, 2055);
    Shape1->setBorderColor(0x00C00000);
    Shape1->setFillColor(0x00FF8080);
    Shape1->setFillStyleSolid(true);

    Title = caption(new QLabel(QStringLiteral("ID\u00b3 Tags"), this), "Title", 120, 0, 2775, 255);
    // Lies above Title, so the mouse meets it first, while its empty text lets Title be read. It
    // reaches 3015 and Label18 starts at 3000; Label18 is created later and so wins the shared 15
    // twips.
    DragDrop = caption(new DragLabel(QString(), this), "DragDrop", 0, 0, 3015, 255);
    Label18 = caption(new ClickLabel(QStringLiteral("_"), this), "Label18", 3000, 0, 255, 255);
    Label18->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label11 = caption(new ClickLabel(QStringLiteral("X"), this), "Label11", 3240, 0, 255, 255);
    Label11->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label1 = caption(new QLabel(QStringLiteral("Title:"), this), "Label1", 120, 240, 1095, 255);
    // The title box is narrower than the other boxes to make room for
    // "Save", which sits left of "Load" on the same row and looks like it.
    sTitle = box(this, "sTitle", 1080, 240, 1395, 285);
    m_labelSave =
        caption(new ClickLabel(QStringLiteral("Save"), this), "LabelSave", 2580, 240, 375, 255);
    Label7 = caption(new ClickLabel(QStringLiteral("Load"), this), "Label7", 3000, 240, 375, 255);

    Label2 = caption(new QLabel(QStringLiteral("Artist:"), this), "Label2", 120, 600, 1095, 255);
    sArtist = box(this, "sArtist", 1080, 600, 2295, 285);
    Label3 = caption(new QLabel(QStringLiteral("Album:"), this), "Label3", 120, 960, 1095, 255);
    sAlbum = box(this, "sAlbum", 1080, 960, 2295, 285);
    Label4 = caption(new QLabel(QStringLiteral("Year:"), this), "Label4", 120, 1320, 1095, 255);
    sYear2 = box(this, "sYear2", 1080, 1320, 2295, 285);
    Label5 = caption(new QLabel(QStringLiteral("Comments:"), this), "Label5", 120, 1680, 1095, 255);
    sComment = box(this, "sComment", 1080, 1680, 2295, 285);

    Combo1 = place(new QComboBox(this), "Combo1", 3480, 2040, 2295, 315);
    Combo1->setEditable(true);
    Combo1->setEditText(QStringLiteral("Combo1"));
    Combo1->hide();

    // Each box is named by the caption before it; Tab walks the window as
    // it reads.
    Label1->setBuddy(sTitle);
    Label2->setBuddy(sArtist);
    Label3->setBuddy(sAlbum);
    Label4->setBuddy(sYear2);
    Label5->setBuddy(sComment);
    const QList<QWidget *> order{Label18, Label11, sTitle, m_labelSave, Label7,
                                 sArtist, sAlbum,  sYear2, sComment};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Label7, &ClickLabel::clicked, this, &Form2::Label7_Click);
    // Screen readers see the shown controls only, not the hidden members.
    ShownChildrenAccessible::install(this);
    connect(m_labelSave, &ClickLabel::clicked, this, &Form2::SaveTags);
    connect(Label11, &ClickLabel::clicked, this, &Form2::Label11_Click);
    connect(Label18, &ClickLabel::clicked, this, &Form2::Label18_Click);
}

// Expects title, artist, album, year and comment in that order. value() gives an empty string past
// the end of the list, so a short list clears the remaining boxes.
void Form2::setBoxes(const QStringList &texts) {
    QLineEdit *boxes[] = {sTitle, sArtist, sAlbum, sYear2, sComment};
    for (int i = 0; i < 5; ++i)
        boxes[i]->setText(TextField::beforeNul(texts.value(i)));
}

// Showing the window again after minimising keeps the file already noted. An empty name counts as
// noted: if no file was current at the first show, saving is refused until a load, even when the
// player has since opened a song.
void Form2::showEvent(QShowEvent *event) {
    if (!m_boxesFile)
        m_boxesFile = m_currentFile();
    QWidget::showEvent(event);
}

// The file is asked for once and noted before the read, so the boxes belong to it even if the read
// fails. The reader is new each time and the boxes are refilled from it in both cases; text left
// from the previous file would otherwise pass as this file's tag and could be saved into it.
void Form2::Label7_Click() {
    const QString file = m_currentFile();
    m_boxesFile = file;
    clsMP3Info reader;
    QString error;
    const bool read = reader.setFilename(file, &error);
    setBoxes({reader.Title(), reader.Artist(), reader.Album(), reader.Year(), reader.Comment()});
    if (!read)
        m_messages.show(QStringLiteral("Could not read the tag of %1: %2").arg(file, error));
}

void Form2::keyPressEvent(QKeyEvent *event) {
    // Escape closes the window as its "X" does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Label11_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form2::Label11_Click() {
    close();
}

void Form2::Label18_Click() {
    showMinimized();
}

// The first check that fails decides the message, and an empty result means go ahead. Names are
// compared as plain text: with boxes of a.mp3 and the player at b.mp3 the save is refused, and so
// it is for one file spelled in two ways.
QString Form2::saveRefusal(const QString &file, const QString &current) const {
    if (file.isEmpty())
        return QStringLiteral("No file to save to");
    if (file != current) {
        const QString now = current.isEmpty() ? QStringLiteral("no file") : current;
        return QStringLiteral("The tag shown is of %1, but the player has moved on to %2; "
                              "nothing was saved.")
            .arg(file, now);
    }
    // The same check that "Load" and the tag tick make: a tag is only
    // written where the reader would look for one.
    if (!clsMP3Info::isMpegFile(file)) {
        // Only the wording depends on this; either way nothing is written.
        const QString why = QFileInfo::exists(file) ? QStringLiteral("it is not an MP3 file")
                                                    : QStringLiteral("the file does not exist");
        return QStringLiteral("Could not save the tag to %1: %2; nothing was saved.")
            .arg(file, why);
    }
    return QString();
}

// Before the first show or load m_boxesFile is unset and the current file stands in for it, so the
// two names are equal then.
void Form2::SaveTags() {
    const QString current = m_currentFile();
    const QString file = m_boxesFile.value_or(current);
    const QString refusal = saveRefusal(file, current);
    if (!refusal.isEmpty()) {
        m_messages.show(refusal);
        return;
    }
    QString error;
    bool replaced = false;
    // The qualifier is needed: inside this class plain SaveTags means this method. On failure only
    // the error is shown; a success is silent unless characters were replaced.
    if (!Id3Module::SaveTags(file, sTitle->text(), sArtist->text(), sAlbum->text(), sYear2->text(),
                             sComment->text(), &error, &replaced))
        m_messages.show(QStringLiteral("Could not save the tag to %1: %2").arg(file, error));
    else if (replaced)
        m_messages.show(QStringLiteral("Characters that an ID3v1 tag cannot hold were saved as ?"));
}

} // namespace kovra
