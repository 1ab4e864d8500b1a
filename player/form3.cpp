#include "form3.h"

#include "audiokinds.h"
#include "bindings.h"
#include "clicklabel.h"
#include "clsmp3info.h"
#include "colors.h"
#include "draglabel.h"
#include "filedrop.h"
#include "fonts.h"
#include "m3uplaylist.h"
#include "playlisttext.h"
#include "regularfile.h"
#include "shape.h"
#include "shownchildrenaccessible.h"
#include "songinforeader.h"
#include "textfield.h"
#include "twips.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace kovra {

namespace {
template <class Label>
Label *place(Label *label, const char *name, const QRect &geometry, bool centred = false) {
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

Form3::Form3(Bindings &bindings, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_bindings(bindings),
      addsong(bindings.createMediaPlayer(QStringLiteral("addsong"))),
      Song(bindings.createCommonDialog(this, QStringLiteral("Song"))),
      common1(bindings.createCommonDialog(this, QStringLiteral("common1"))) {
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PlayList Editor"));
    setFixedSize(Twips::toPixels(3495), Twips::toPixels(2055));

    Shape1 = new Shape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(Twips::rect(0, 0, 3495, 2055));
    Shape1->setBorderColor(0x00C00000);
    Shape1->setFillColor(0x00FF8080);
    Shape1->setFillStyleSolid(true);

    DragDrop = place(new DragLabel(QStringLiteral("Playlist Editor"), this), "DragDrop",
                     Twips::rect(120, 15, 2895, 255));
    Label18 = place(new ClickLabel(QStringLiteral("_"), this), "Label18",
                    Twips::rect(3000, 15, 255, 255), true);
    Label11 = place(new ClickLabel(QStringLiteral("X"), this), "Label11",
                    Twips::rect(3240, 15, 255, 255), true);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(Twips::rect(120, 360, 3255, 1260));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line is one row of text; this keeps loading a long list fast.
    List1->setUniformItemSizes(true);
    QPalette listPalette = List1->palette();
    listPalette.setColor(QPalette::Base, QColor::fromRgb(Colors::rgbFromColor(0x00FFC0C0)));
    List1->setPalette(listPalette);
    List1->addItem(QStringLiteral("Playlist Pure Text"));

    Label3 = place(new ClickLabel(QStringLiteral("New"), this), "Label3",
                   Twips::rect(120, 1680, 375, 255));
    Label7 = place(new ClickLabel(QStringLiteral("Load"), this), "Label7",
                   Twips::rect(600, 1680, 375, 255));
    Label2 = place(new ClickLabel(QStringLiteral("Save"), this), "Label2",
                   Twips::rect(1200, 1680, 375, 255));
    Label1 = place(new ClickLabel(QStringLiteral("Add Song"), this), "Label1",
                   Twips::rect(1800, 1680, 735, 255));
    Label4 = place(new ClickLabel(QStringLiteral("Rem Song"), this), "Label4",
                   Twips::rect(2640, 1680, 735, 255));
    for (QLabel *label : {static_cast<QLabel *>(Label18), static_cast<QLabel *>(Label11),
                          static_cast<QLabel *>(Label3), static_cast<QLabel *>(Label7),
                          static_cast<QLabel *>(Label2), static_cast<QLabel *>(Label1),
                          static_cast<QLabel *>(Label4)})
        label->setFont(Fonts::timesNewRoman(8.25));

    Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips::rect(2040, 1320, 1335, 285));
    Text1->hide();

    List1->setAccessibleName(QStringLiteral("Playlist"));
    // Screen readers see the shown controls only, not the hidden members.
    ShownChildrenAccessible::install(this);
    List1->installEventFilter(this);
    // Tab walks the window as it reads: the caption's labels, the list, the
    // labels under it.
    const QList<QWidget *> order{Label18, Label11, List1, Label3, Label7, Label2, Label1, Label4};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Label3, &ClickLabel::clicked, this, &Form3::Label3_Click);
    connect(Label7, &ClickLabel::clicked, this, &Form3::Label7_Click);
    connect(Label2, &ClickLabel::clicked, this, &Form3::Label2_Click);
    connect(Label1, &ClickLabel::clicked, this, &Form3::Label1_Click);
    connect(Label4, &ClickLabel::clicked, this, &Form3::Label4_Click);
    connect(Label11, &ClickLabel::clicked, this, &Form3::Label11_Click);
    connect(Label18, &ClickLabel::clicked, this, &Form3::Label18_Click);
    new FileDrop(this, FileDrop::songSuffixes(), 32767,
                 [this](const QStringList &paths) { addDroppedSongs(paths); });
}

Form3::~Form3() = default;

QStringList Form3::lines() const {
    QStringList out;
    out.reserve(List1->count());
    for (int row = 0; row < List1->count(); ++row)
        out.append(List1->item(row)->text());
    return out;
}

void Form3::replaceLines(const QStringList &lines) {
    List1->clear();
    QStringList clean;
    clean.reserve(lines.size());
    for (const QString &line : lines)
        clean.append(TextField::beforeNul(line));
    List1->addItems(clean);
}

void Form3::appendLine(const QString &line) {
    List1->addItem(TextField::beforeNul(line));
}

void Form3::Label3_Click() {
    replaceLines({QLatin1String(PlaylistText::header)});
}

// The list is replaced only once the whole file was read, so a cancelled or
// failed load keeps an unsaved playlist.
void Form3::Label7_Click() {
    common1->setCancelError(true);
    common1->setFilter(QStringLiteral("Playlist Files|*.m3u"));
    common1->setFileName(QString());
    if (!common1->ShowOpen())
        return;
    const QString path = common1->FileName();
    QString reason;
    const std::optional<QByteArray> bytes =
        RegularFile::read(path, M3uPlaylist::kMaxFileBytes, &reason);
    if (!bytes) {
        m_bindings.messageBox().show(tr("Cannot load the playlist \"%1\": %2").arg(path, reason));
        return;
    }
    replaceLines(PlaylistText::linesFromBytes(*bytes));
}

// Written beside the old file and put in its place only once complete, so a
// failed save leaves the old playlist as it was. A name typed without an
// extension gets ".m3u", so that Open and Load list the file afterwards.
void Form3::Label2_Click() {
    common1->setCancelError(true);
    common1->setFilter(QStringLiteral("Playlist Files|*.m3u|"));
    common1->setFileName(QStringLiteral("untitled.m3u"));
    common1->setDefaultExt(QStringLiteral("m3u"));
    if (!common1->ShowSave())
        return;
    const QString path = common1->FileName();
    QString reason;
    if (RegularFile::replace(path, PlaylistText::bytesFromLines(lines()), &reason))
        return;
    m_bindings.messageBox().show(tr("Cannot save the playlist \"%1\": %2").arg(path, reason));
}

// Add Song's first steps: the header line must be there.
bool Form3::readyForSongs() {
    if (List1->count() == 0)
        return false;
    List1->setCurrentRow(0);
    List1->scrollToItem(List1->item(0));
    if (List1->item(0)->text() != QLatin1String(PlaylistText::header)) {
        m_bindings.messageBox().show(QStringLiteral("Please Make A New Playlist First"));
        return false;
    }
    return true;
}

void Form3::Label1_Click() {
    if (!readyForSongs())
        return;
    Song->setCancelError(true);
    Song->setFilter(QStringLiteral("Mpeg 3 Files|*.mp3|") + AudioKinds::compressedFilter());
    if (!Song->ShowOpen())
        return;
    addSong(Song->FileName());
}

// Songs dropped on the window: each is added as Add Song adds the song its
// dialog returns, in order; one that cannot be read leaves the others.
void Form3::addDroppedSongs(const QStringList &paths) {
    if (!readyForSongs())
        return;
    for (const QString &path : paths) {
        Song->setFileName(path);
        addSong(path);
    }
}

// A rich tag's title may hold line breaks, which would split the entry's
// information line in the saved playlist.
QString Form3::richTitle(const QString &path) {
    QString title = m_bindings.songInfoReader().read(path).title;
    for (QChar &c : title)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return title;
}

void Form3::addSong(const QString &path) {
    QString title;
    {
        clsMP3Info info;
        if (!info.setFilename(path))
            return;
        title = info.Title();
    }
    // The length is read once the file has opened; songs added one after
    // the other come in the order they were given.
    addsong->setFileName(path, [this, path, title](bool opened) {
        if (opened)
            appendSong(path, title);
    });
}

void Form3::appendSong(const QString &path, QString title) {
    const std::optional<double> length = addsong->duration();
    if (!length)
        return;
    const std::optional<qint64> seconds = PlaylistText::wholeSeconds(*length);
    if (!seconds)
        return;
    if (title.isEmpty() && AudioKinds::carriesRichTags(path))
        title = richTitle(path);
    appendLine(PlaylistText::infoLine(*seconds, title));
    appendLine(path);
}

void Form3::Label4_Click() {
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    const int row = selected.isEmpty() ? -1 : List1->row(selected.first());
    Text1->setText(row < 0 ? QString() : TextField::beforeNul(List1->item(row)->text()));
    const auto rows = PlaylistText::songRows(lines(), row);
    if (!rows) {
        m_bindings.messageBox().show(QStringLiteral("Please Choose A Song"));
        return;
    }
    List1->clearSelection();
    List1->setCurrentRow(-1);
    for (int i = 0; i < rows->second; ++i)
        delete List1->takeItem(rows->first);
}

bool Form3::eventFilter(QObject *watched, QEvent *event) {
    if (watched != List1 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Delete:
        Label4_Click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseEntry();
        return true;
    default:
        return false;
    }
}

void Form3::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Label11_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The song of the current line: the line itself, or the file after an
// information line.
void Form3::chooseEntry() {
    const QStringList all = lines();
    const int row = List1->currentRow();
    const auto rows = PlaylistText::songRows(all, row);
    if (!rows)
        return;
    const int file = all.at(row).startsWith(u'#') ? row + 1 : row;
    if (file < rows->first + rows->second && !all.at(file).startsWith(u'#'))
        emit entryChosen(all.at(file));
}

void Form3::Label11_Click() {
    close();
}

void Form3::Label18_Click() {
    showMinimized();
}

} // namespace kovra
