/*
 * Builds the tag window from fixed positions and moves a song's tag between its file and five text
 * boxes. load asks m_currentFile for the player's song, reads its tag and fills the boxes; save
 * writes them back through Id3Module. m_boxesFile ties the two together: it remembers which file
 * the boxes belong to, and saveRefusal compares it with the player's song at the moment of saving,
 * so that texts meant for one song do not end up in another. Problems are reported through the
 * message box.
 */
#include "tagwindow.h"

#include "clicklabel.h"
#include "draglabel.h"
#include "escapecloses.h"
#include "fonts.h"
#include "id3module.h"
#include "messagebox.h"
#include "mp3tagreader.h"
#include "shape.h"
#include "shownchildrenaccessible.h"
#include "textfield.h"
#include "twips.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

namespace kovra {

namespace {
template <typename W>
W *place(W *widget, const char *name, double left, double top, double width, double height) {
    // Positions are in twips, 1440 to the inch. Handing the widget back with its own type lets the
    // constructor create, place and assign it in one expression.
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

TagWindow::TagWindow(std::function<QString()> currentFile, MessageBox &messages, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_currentFile(std::move(currentFile)),
      m_messages(messages) {
    setObjectName(QStringLiteral("TagWindow"));
    // Closing destroys the window along with the boxes and m_boxesFile, so unsaved edits are gone
    // and a pointer kept elsewhere has to notice the deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ID\u00b3 Tags"));
    setFixedSize(Twips::toPixels(3495), Twips::toPixels(2055));

    // Created in stacking order: each one above the ones before it.
    m_frame = place(new Shape(this), "frame", 0, 0, 3495, 2055);
    // These numbers hold blue in the high byte, as the skin colours do: 0x00C00000 is a dark blue,
    // not a dark red.
    m_frame->setBorderColor(0x00C00000);
    m_frame->setFillColor(0x00FF8080);
    m_frame->setFillStyleSolid(true);

    m_headingLabel = caption(new QLabel(QStringLiteral("ID\u00b3 Tags"), this), "headingLabel", 120,
                             0, 2775, 255);
    // Lies over the heading with no text of its own, so the heading stays readable while the mouse
    // reaches this label. It ends at 3015 and "_" starts at 3000; "_" is created later and so wins
    // the overlap.
    m_dragLabel = caption(new DragLabel(QString(), this), "dragLabel", 0, 0, 3015, 255);
    m_minimiseLabel =
        caption(new ClickLabel(QStringLiteral("_"), this), "minimiseLabel", 3000, 0, 255, 255);
    m_minimiseLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_closeLabel =
        caption(new ClickLabel(QStringLiteral("X"), this), "closeLabel", 3240, 0, 255, 255);
    m_closeLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_titleCaption =
        caption(new QLabel(QStringLiteral("Title:"), this), "titleCaption", 120, 240, 1095, 255);
    // The title box is narrower than the other boxes to make room for
    // "Save", which sits left of "Load" on the same row and looks like it.
    m_titleBox = box(this, "titleBox", 1080, 240, 1395, 285);
    m_saveLabel =
        caption(new ClickLabel(QStringLiteral("Save"), this), "saveLabel", 2580, 240, 375, 255);
    m_loadLabel =
        caption(new ClickLabel(QStringLiteral("Load"), this), "loadLabel", 3000, 240, 375, 255);

    m_artistCaption =
        caption(new QLabel(QStringLiteral("Artist:"), this), "artistCaption", 120, 600, 1095, 255);
    m_artistBox = box(this, "artistBox", 1080, 600, 2295, 285);
    m_albumCaption =
        caption(new QLabel(QStringLiteral("Album:"), this), "albumCaption", 120, 960, 1095, 255);
    m_albumBox = box(this, "albumBox", 1080, 960, 2295, 285);
    m_yearCaption =
        caption(new QLabel(QStringLiteral("Year:"), this), "yearCaption", 120, 1320, 1095, 255);
    m_yearBox = box(this, "yearBox", 1080, 1320, 2295, 285);
    m_commentCaption = caption(new QLabel(QStringLiteral("Comments:"), this), "commentCaption", 120,
                               1680, 1095, 255);
    m_commentBox = box(this, "commentBox", 1080, 1680, 2295, 285);

    // Each box is named by the caption before it; Tab walks the window as
    // it reads.
    m_titleCaption->setBuddy(m_titleBox);
    m_artistCaption->setBuddy(m_artistBox);
    m_albumCaption->setBuddy(m_albumBox);
    m_yearCaption->setBuddy(m_yearBox);
    m_commentCaption->setBuddy(m_commentBox);
    const QList<QWidget *> order{m_minimiseLabel, m_closeLabel, m_titleBox,
                                 m_saveLabel,     m_loadLabel,  m_artistBox,
                                 m_albumBox,      m_yearBox,    m_commentBox};
    // setTabOrder links just two widgets at a time, so the chain has to be built from the first to
    // the last.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    connect(m_loadLabel, &ClickLabel::clicked, this, &TagWindow::load);
    // Screen readers see the shown controls only, not the hidden members.
    ShownChildrenAccessible::install(this);
    connect(m_saveLabel, &ClickLabel::clicked, this, &TagWindow::save);
    connect(m_closeLabel, &ClickLabel::clicked, this, &TagWindow::closeWindow);
    EscapeCloses::install(this, [this] { closeWindow(); });
    connect(m_minimiseLabel, &ClickLabel::clicked, this, &TagWindow::minimise);
}

void TagWindow::setBoxes(const QStringList &texts) {
    // The order is that of the list load passes: title, artist, album, year, comment. A list that
    // is too short clears the remaining boxes, because value gives an empty string past the end.
    QLineEdit *boxes[] = {m_titleBox, m_artistBox, m_albumBox, m_yearBox, m_commentBox};
    for (int i = 0; i < 5; ++i)
        boxes[i]->setText(TextField::beforeNul(texts.value(i)));
}

QWidget *TagWindow::skinPart(SkinPart part) const {
    switch (part) {
    case SkinPart::Frame:
        return m_frame;
    case SkinPart::HeadingLabel:
        return m_headingLabel;
    case SkinPart::DragLabel:
        return m_dragLabel;
    case SkinPart::MinimiseLabel:
        return m_minimiseLabel;
    case SkinPart::CloseLabel:
        return m_closeLabel;
    case SkinPart::TitleCaption:
        return m_titleCaption;
    case SkinPart::LoadLabel:
        return m_loadLabel;
    case SkinPart::SaveLabel:
        return m_saveLabel;
    case SkinPart::ArtistCaption:
        return m_artistCaption;
    case SkinPart::AlbumCaption:
        return m_albumCaption;
    case SkinPart::YearCaption:
        return m_yearCaption;
    case SkinPart::CommentCaption:
        return m_commentCaption;
    // Null makes the skin loader stop at that row, so each part the loader's table lists for the
    // tag window needs a case above.
    default:
        return nullptr;
    }
}

void TagWindow::showEvent(QShowEvent *event) {
    // Set only once, so showing the window again after the player has moved on does not tie old
    // texts to the new song. An empty path counts as set too; load is what replaces it.
    if (!m_boxesFile)
        m_boxesFile = m_currentFile();
    QWidget::showEvent(event);
}

void TagWindow::load() {
    const QString file = m_currentFile();
    // Set before the outcome is known, because the boxes are overwritten even when the read fails.
    // File and texts thus change together.
    m_boxesFile = file;
    Mp3TagReader reader;
    QString error;
    const bool read = reader.setFilename(file, &error);
    setBoxes({reader.Title(), reader.Artist(), reader.Album(), reader.Year(), reader.Comment()});
    // Both texts go into one arg call, which fills the places in a single pass; with chained calls
    // a "%2" inside a file name would be taken for a place to fill.
    if (!read)
        m_messages.show(QStringLiteral("Could not read the tag of %1: %2").arg(file, error));
}

void TagWindow::closeWindow() {
    close();
}

void TagWindow::minimise() {
    showMinimized();
}

QString TagWindow::saveRefusal(const QString &file, const QString &current) const {
    // An empty result means the save may go ahead. The checks run from the cheapest to the one
    // that looks at the file, and the first that fails gives the message.
    if (file.isEmpty())
        return QStringLiteral("No file to save to");
    // With the tag of a.mp3 in the boxes and b.mp3 now playing, the save is refused; "Load" ties
    // the boxes to b.mp3 and replaces their texts.
    if (file != current) {
        const QString now = current.isEmpty() ? QStringLiteral("no file") : current;
        return QStringLiteral("The tag shown is of %1, but the player has moved on to %2; "
                              "nothing was saved.")
            .arg(file, now);
    }
    // The same check that "Load" and the tag tick make: a tag is only
    // written where the reader would look for one.
    if (!Mp3TagReader::isMpegFile(file)) {
        // The refusal is already certain here; whether the file exists only picks the reason to
        // give.
        const QString why = QFileInfo::exists(file) ? QStringLiteral("it is not an MP3 file")
                                                    : QStringLiteral("the file does not exist");
        return QStringLiteral("Could not save the tag to %1: %2; nothing was saved.")
            .arg(file, why);
    }
    return QString();
}

void TagWindow::save() {
    const QString current = m_currentFile();
    // With no file remembered the current one stands in, and then the comparison in saveRefusal
    // cannot fail. The player is asked just once, so the check and the write use the same path.
    const QString file = m_boxesFile.value_or(current);
    const QString refusal = saveRefusal(file, current);
    if (!refusal.isEmpty()) {
        m_messages.show(refusal);
        return;
    }
    QString error;
    bool replaced = false;
    // A plain success shows nothing. The note about replaced characters comes only after a save
    // that worked, since the file then differs from what the boxes show.
    if (!Id3Module::SaveTags(file, m_titleBox->text(), m_artistBox->text(), m_albumBox->text(),
                             m_yearBox->text(), m_commentBox->text(), &error, &replaced))
        m_messages.show(QStringLiteral("Could not save the tag to %1: %2").arg(file, error));
    else if (replaced)
        m_messages.show(QStringLiteral("Characters that an ID3v1 tag cannot hold were saved as ?"));
}

} // namespace kovra
