/*
 * Edits an m3u playlist whose only model is the list widget: each row is one line of the file,
 * with the header in row 0 and then an information line and a path for each song added. Loading
 * and saving convert between the rows and the file's bytes. Songs from the dialog and from a drop
 * take one path: the header check, the tag reader, the song meter, and last the two new rows.
 * Removing a song and choosing one both ask PlaylistText which rows belong together, so the order
 * of each pair matters.
 */
#include "playlisteditor.h"

#include "audiokinds.h"
#include "bindings.h"
#include "clicklabel.h"
#include "colors.h"
#include "draglabel.h"
#include "escapecloses.h"
#include "filedrop.h"
#include "fonts.h"
#include "m3uplaylist.h"
#include "mp3tagreader.h"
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
// Returns the label with its own type, so the constructor can create, place and store it in one
// statement without a cast.
template <class Label>
Label *place(Label *label, const char *name, const QRect &geometry, bool centred = false) {
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

PlaylistEditor::PlaylistEditor(Bindings &bindings, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_bindings(bindings),
      m_songMeter(bindings.newSongMeter()), m_songDialog(bindings.newSongDialog(this)),
      m_playlistDialog(bindings.newPlaylistDialog(this)) {
    setObjectName(QStringLiteral("PlaylistEditor"));
    // Closing also deletes the editor, so a pointer to it must not be used after closeWindow().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PlayList Editor"));
    setFixedSize(Twips::toPixels(3495), Twips::toPixels(2055));

    // Made before the other children, because Qt stacks later siblings above earlier ones; it
    // fills the whole window and would otherwise cover them.
    m_frame = new Shape(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setGeometry(Twips::rect(0, 0, 3495, 2055));
    m_frame->setBorderColor(0x00C00000);
    m_frame->setFillColor(0x00FF8080);
    m_frame->setFillStyleSolid(true);

    m_dragLabel = place(new DragLabel(QStringLiteral("Playlist Editor"), this), "dragLabel",
                        Twips::rect(120, 15, 2895, 255));
    m_minimiseLabel = place(new ClickLabel(QStringLiteral("_"), this), "minimiseLabel",
                            Twips::rect(3000, 15, 255, 255), true);
    m_closeLabel = place(new ClickLabel(QStringLiteral("X"), this), "closeLabel",
                         Twips::rect(3240, 15, 255, 255), true);

    m_songList = new QListWidget(this);
    m_songList->setObjectName(QStringLiteral("songList"));
    m_songList->setGeometry(Twips::rect(120, 360, 3255, 1260));
    // At most one row can be selected, which is why removeSong() needs to look at the first
    // selected item only.
    m_songList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line is one row of text; this keeps loading a long list fast.
    m_songList->setUniformItemSizes(true);
    QPalette listPalette = m_songList->palette();
    listPalette.setColor(QPalette::Base, QColor::fromRgb(Colors::rgbFromColor(0x00FFC0C0)));
    m_songList->setPalette(listPalette);
    m_songList->addItem(QStringLiteral("Playlist Pure Text"));

    m_newLabel = place(new ClickLabel(QStringLiteral("New"), this), "newLabel",
                       Twips::rect(120, 1680, 375, 255));
    m_loadLabel = place(new ClickLabel(QStringLiteral("Load"), this), "loadLabel",
                        Twips::rect(600, 1680, 375, 255));
    m_saveLabel = place(new ClickLabel(QStringLiteral("Save"), this), "saveLabel",
                        Twips::rect(1200, 1680, 375, 255));
    m_addSongLabel = place(new ClickLabel(QStringLiteral("Add Song"), this), "addSongLabel",
                           Twips::rect(1800, 1680, 735, 255));
    m_removeSongLabel = place(new ClickLabel(QStringLiteral("Rem Song"), this), "removeSongLabel",
                              Twips::rect(2640, 1680, 735, 255));
    for (QLabel *label :
         {static_cast<QLabel *>(m_minimiseLabel), static_cast<QLabel *>(m_closeLabel),
          static_cast<QLabel *>(m_newLabel), static_cast<QLabel *>(m_loadLabel),
          static_cast<QLabel *>(m_saveLabel), static_cast<QLabel *>(m_addSongLabel),
          static_cast<QLabel *>(m_removeSongLabel)})
        label->setFont(Fonts::timesNewRoman(8.25));

    // Stays hidden; removeSong() copies the text of the selected row into it, or empties it when
    // no row is selected.
    m_selectedLine = new QLineEdit(QStringLiteral("Text1"), this);
    m_selectedLine->setObjectName(QStringLiteral("selectedLine"));
    m_selectedLine->setGeometry(Twips::rect(2040, 1320, 1335, 285));
    m_selectedLine->hide();

    m_songList->setAccessibleName(QStringLiteral("Playlist"));
    // Screen readers see the shown controls only, not the hidden members.
    ShownChildrenAccessible::install(this);
    // The list has the focus while its rows are walked, so Delete and Enter arrive there; the
    // filter sees them before the list does.
    m_songList->installEventFilter(this);
    // Tab walks the window as it reads: the caption's labels, the list, the
    // labels under it.
    const QList<QWidget *> order{m_minimiseLabel, m_closeLabel, m_songList,     m_newLabel,
                                 m_loadLabel,     m_saveLabel,  m_addSongLabel, m_removeSongLabel};
    // Each call links one pair of neighbours, so the count starts at 1 and eight widgets need
    // seven links.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_newLabel, &ClickLabel::clicked, this, &PlaylistEditor::newPlaylist);
    connect(m_loadLabel, &ClickLabel::clicked, this, &PlaylistEditor::load);
    connect(m_saveLabel, &ClickLabel::clicked, this, &PlaylistEditor::save);
    connect(m_addSongLabel, &ClickLabel::clicked, this, &PlaylistEditor::addSong);
    connect(m_removeSongLabel, &ClickLabel::clicked, this, &PlaylistEditor::removeSong);
    connect(m_closeLabel, &ClickLabel::clicked, this, &PlaylistEditor::closeWindow);
    EscapeCloses::install(this, [this] { closeWindow(); });
    connect(m_minimiseLabel, &ClickLabel::clicked, this, &PlaylistEditor::minimise);
    new FileDrop(this, FileDrop::songSuffixes(), 32767,
                 [this](const QStringList &paths) { addDroppedSongs(paths); });
}

PlaylistEditor::~PlaylistEditor() = default;

// A copy of the rows as they are now; later changes to the list do not reach it.
QStringList PlaylistEditor::lines() const {
    QStringList out;
    out.reserve(m_songList->count());
    for (int row = 0; row < m_songList->count(); ++row)
        out.append(m_songList->item(row)->text());
    return out;
}

// Discards the old rows without asking, so callers must be sure first. Each new line passes
// through TextField::beforeNul(), as in appendLine(), so loaded and added rows follow the same
// rule.
void PlaylistEditor::replaceLines(const QStringList &lines) {
    m_songList->clear();
    QStringList clean;
    clean.reserve(lines.size());
    for (const QString &line : lines)
        clean.append(TextField::beforeNul(line));
    m_songList->addItems(clean);
}

void PlaylistEditor::appendLine(const QString &line) {
    m_songList->addItem(TextField::beforeNul(line));
}

// Leaves the header as the single row, which is what readyForSongs() looks for before it lets
// songs in.
void PlaylistEditor::newPlaylist() {
    replaceLines({QLatin1String(PlaylistText::header)});
}

// The list is replaced only once the whole file was read, so a cancelled or
// failed load keeps an unsaved playlist.
void PlaylistEditor::load() {
    m_playlistDialog->setCancelError(true);
    m_playlistDialog->setFilter(QStringLiteral("Playlist Files|*.m3u"));
    // The dialog is shared with save(), which leaves its own filter and suggested name behind, so
    // both are set again at each use.
    m_playlistDialog->setFileName(QString());
    if (!m_playlistDialog->ShowOpen())
        return;
    const QString path = m_playlistDialog->FileName();
    QString reason;
    const std::optional<QByteArray> bytes =
        RegularFile::read(path, M3uPlaylist::kMaxFileBytes, &reason);
    // Tests whether there is a value, not whether there are bytes: an empty array would still
    // replace the list. A failed read has put its cause in reason.
    if (!bytes) {
        m_bindings.messageBox().show(tr("Cannot load the playlist \"%1\": %2").arg(path, reason));
        return;
    }
    // The lines are taken with or without a header; if row 0 is not the header, readyForSongs()
    // later turns down added songs.
    replaceLines(PlaylistText::linesFromBytes(*bytes));
}

// Written beside the old file and put in its place only once complete, so a
// failed save leaves the old playlist as it was. A name typed without an
// extension gets ".m3u", so that Open and Load list the file afterwards.
void PlaylistEditor::save() {
    m_playlistDialog->setCancelError(true);
    m_playlistDialog->setFilter(QStringLiteral("Playlist Files|*.m3u|"));
    m_playlistDialog->setFileName(QStringLiteral("untitled.m3u"));
    m_playlistDialog->setDefaultExt(QStringLiteral("m3u"));
    if (!m_playlistDialog->ShowSave())
        return;
    const QString path = m_playlistDialog->FileName();
    QString reason;
    // Success is silent; only a failure goes on to the message, with the cause that replace() put
    // in reason.
    if (RegularFile::replace(path, PlaylistText::bytesFromLines(lines()), &reason))
        return;
    m_bindings.messageBox().show(tr("Cannot save the playlist \"%1\": %2").arg(path, reason));
}

// Add m_songDialog's first steps: the header line must be there.
bool PlaylistEditor::readyForSongs() {
    // Must come first, since item(0) is null in an empty list and is used below. This case is
    // refused without a message, unlike a wrong first line.
    if (m_songList->count() == 0)
        return false;
    // Moves the current row to the top even when the check then fails, so the user sees the line
    // that was tested.
    m_songList->setCurrentRow(0);
    m_songList->scrollToItem(m_songList->item(0));
    if (m_songList->item(0)->text() != QLatin1String(PlaylistText::header)) {
        m_bindings.messageBox().show(QStringLiteral("Please Make A New Playlist First"));
        return false;
    }
    return true;
}

void PlaylistEditor::addSong() {
    // Checked before the dialog opens, so nobody picks a file that would then be refused.
    if (!readyForSongs())
        return;
    m_songDialog->setCancelError(true);
    // The filter is a run of description and pattern pairs parted by bars; the bar at the end of
    // the first pair joins it to the next.
    m_songDialog->setFilter(QStringLiteral("Mpeg 3 Files|*.mp3|") + AudioKinds::compressedFilter());
    if (!m_songDialog->ShowOpen())
        return;
    addSongFile(m_songDialog->FileName());
}

// Songs dropped on the window: each is added as Add m_songDialog adds the song its
// dialog returns, in order; one that cannot be read leaves the others.
void PlaylistEditor::addDroppedSongs(const QStringList &paths) {
    if (!readyForSongs())
        return;
    for (const QString &path : paths) {
        // Leaves the dialog as if the user had picked this file; after several songs it holds the
        // last path.
        m_songDialog->setFileName(path);
        addSongFile(path);
    }
}

// A rich tag's title may hold line breaks, which would split the entry's
// information line in the saved playlist.
QString PlaylistEditor::richTitle(const QString &path) {
    QString title = m_bindings.songInfoReader().read(path).title;
    // Each character is replaced one for one, so a title "A\r\nB" becomes "A  B" with two spaces.
    for (QChar &c : title)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return title;
}

void PlaylistEditor::addSongFile(const QString &path) {
    QString title;
    {
        // The inner block ends the reader's life before the meter is given the same file; only the
        // title is carried out. A file the reader refuses is skipped without a message.
        Mp3TagReader info;
        if (!info.setFilename(path))
            return;
        title = info.Title();
    }
    // The length is read once the file has opened; songs added one after
    // the other come in the order they were given.
    m_songMeter->setFileName(path, [this, path, title](bool opened) {
        // A song that did not open adds no rows. Path and title are captured by value, so they
        // still hold when the call comes after addSongFile() has returned.
        if (opened)
            appendSong(path, title);
    });
}

void PlaylistEditor::appendSong(const QString &path, QString title) {
    // The meter's length belongs to the file it opened last, so this method is meant to run from
    // that file's callback. Both the length and its whole seconds are checked before a row is
    // added, so a refused song leaves no half pair.
    const std::optional<double> length = m_songMeter->duration();
    if (!length)
        return;
    const std::optional<qint64> seconds = PlaylistText::wholeSeconds(*length);
    if (!seconds)
        return;
    // The second tag reader is a fallback: it runs only if the first gave no title and this kind
    // of file carries rich tags.
    if (title.isEmpty() && AudioKinds::carriesRichTags(path))
        title = richTitle(path);
    // The information line must come directly before its path; chooseEntry() looks for the file in
    // the row after it.
    appendLine(PlaylistText::infoLine(*seconds, title));
    appendLine(path);
}

void PlaylistEditor::removeSong() {
    const QList<QListWidgetItem *> selected = m_songList->selectedItems();
    // Row -1 stands for no selection and is passed on to songRows(), whose empty answer leads to
    // the message.
    const int row = selected.isEmpty() ? -1 : m_songList->row(selected.first());
    m_selectedLine->setText(row < 0 ? QString()
                                    : TextField::beforeNul(m_songList->item(row)->text()));
    const auto rows = PlaylistText::songRows(lines(), row);
    if (!rows) {
        m_bindings.messageBox().show(QStringLiteral("Please Choose A Song"));
        return;
    }
    // With no current row, the list does not select a neighbour as rows go, so pressing Delete
    // again cannot take the next song by accident.
    m_songList->clearSelection();
    m_songList->setCurrentRow(-1);
    // The pair is the first row and a count. The same index is taken each time because later rows
    // move up: for {3, 2}, old rows 3 and 4 both leave from index 3. takeItem() hands over
    // ownership, hence the delete.
    for (int i = 0; i < rows->second; ++i)
        delete m_songList->takeItem(rows->first);
}

bool PlaylistEditor::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_songList || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the number pad carries the keypad modifier, so that one is ignored; combinations
    // with Shift, Ctrl or Alt stay with the list.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Delete:
        removeSong();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseEntry();
        return true;
    default:
        // False hands the key on to the list, which keeps its own handling of arrows and typed
        // letters.
        return false;
    }
}

// The song of the current line: the line itself, or the file after an
// information line.
void PlaylistEditor::chooseEntry() {
    const QStringList all = lines();
    const int row = m_songList->currentRow();
    const auto rows = PlaylistText::songRows(all, row);
    // Also guards at(row) below, which needs a valid index: with no current row, row is -1.
    if (!rows)
        return;
    const int file = all.at(row).startsWith(u'#') ? row + 1 : row;
    // Keeps the file within the song's own rows. For rows {1, 2}, choosing 1 or 2 gives file 2;
    // for a lone information line {1, 1}, file 2 is past the end and nothing is emitted. A line
    // starting with # is never sent as a file.
    if (file < rows->first + rows->second && !all.at(file).startsWith(u'#'))
        emit entryChosen(all.at(file));
}

void PlaylistEditor::closeWindow() {
    close();
}

void PlaylistEditor::minimise() {
    showMinimized();
}

// Gives null for parts this window does not have, so callers must test the result. The widgets
// remain the editor's children and go with it.
QWidget *PlaylistEditor::skinPart(SkinPart part) const {
    switch (part) {
    case SkinPart::Frame:
        return m_frame;
    case SkinPart::DragLabel:
        return m_dragLabel;
    case SkinPart::MinimiseLabel:
        return m_minimiseLabel;
    case SkinPart::CloseLabel:
        return m_closeLabel;
    case SkinPart::SongList:
        return m_songList;
    case SkinPart::NewLabel:
        return m_newLabel;
    case SkinPart::LoadLabel:
        return m_loadLabel;
    case SkinPart::SaveLabel:
        return m_saveLabel;
    case SkinPart::AddSongLabel:
        return m_addSongLabel;
    case SkinPart::RemoveSongLabel:
        return m_removeSongLabel;
    default:
        return nullptr;
    }
}

} // namespace kovra
