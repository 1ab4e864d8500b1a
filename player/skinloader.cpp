/*
 * Turns a chosen skin file into colours on the player, tag and playlist windows and a picture for
 * the player. load takes a path from the dialog; loadFile slices the file's text, has restyle walk
 * the table of rows through setColor, and hands the picture to the target last. Before a control's
 * first change setColor keeps the old value as a dynamic property on the control itself, so the
 * functions share no state of their own, and restoreDesignColours can undo the colours later by
 * walking the same table. The picture is not part of that undo.
 */
#include "skinloader.h"

#include "colors.h"
#include "commondialog.h"
#include "line.h"
#include "logging.h"
#include "pictureloader.h"
#include "shape.h"
#include "skinfileio.h"
#include "skintext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace kovra {

namespace {

using W = SkinLoader::Window;
using P = SkinLoader::Property;
using S = SkinLoader::Slice;
using SP = SkinPart;

} // namespace

// The one place the colour rows are written. Each row keeps the control
// name the skin format's documentation keys its rows on, for the log.
const QList<SkinLoader::Row> &SkinLoader::rows() {
    // The order decides how much of a half-good skin shows, since restyle stops at the first row
    // that fails. All rows down to the playlist's DragDrop use the fore slice, so with a good
    // foreground and a bad background they are all applied, and the stop comes at Line2, before
    // any frame changes.
    static const QList<Row> table{
        {W::Player, "Label1", SP::OpenLabel, P::ForeColor, S::Fore},        // "Open"
        {W::Player, "Label2", SP::PauseLabel, P::ForeColor, S::Fore},       // "Pause"
        {W::Player, "Label3", SP::ResumeLabel, P::ForeColor, S::Fore},      // "Resume"
        {W::Player, "Label4", SP::PlayLabel, P::ForeColor, S::Fore},        // "Play"
        {W::Player, "Label5", SP::StopLabel, P::ForeColor, S::Fore},        // "Stop"
        {W::Player, "Label6", SP::VersionLabel, P::ForeColor, S::Fore},     // "2.2b"
        {W::Player, "Label7", SP::CounterBuffer, P::ForeColor, S::Fore},    // hidden time
        {W::Player, "Label8", SP::LoopLabel, P::ForeColor, S::Fore},        // loop toggle
        {W::Player, "Label9", SP::StatusLabel, P::ForeColor, S::Fore},      // status
        {W::Player, "Label10", SP::PlayTimeCaption, P::ForeColor, S::Fore}, // "P L A Y T I M E"
        {W::Player, "Label11", SP::ExitLabel, P::ForeColor, S::Fore},       // "X"
        {W::Player, "Label12", SP::VolumeCaption, P::ForeColor, S::Fore},   // "V O L U M E"
        {W::Player, "Label13", SP::FileSizeLabel, P::ForeColor, S::Fore},   // hidden "File Size"
        {W::Player, "Label15", SP::TagsLabel, P::ForeColor, S::Fore},       // "ID3 Tags"
        {W::Player, "Label16", SP::TitleLabel, P::ForeColor, S::Fore},      // title
        {W::Player, "Label17", SP::CounterLabel, P::ForeColor, S::Fore},    // seconds counter
        {W::Player, "Label18", SP::MinimiseLabel, P::ForeColor, S::Fore},   // "_"
        {W::Player, "Label19", SP::PlaylistLabel, P::ForeColor, S::Fore},   // "Playlist Editor"
        {W::Player, "Label20", SP::SkinLabel, P::ForeColor, S::Fore},       // "Skin"
        {W::Player, "Question", SP::AboutLabel, P::ForeColor, S::Fore},     // "?"
        {W::Player, "DragDrop", SP::DragLabel, P::ForeColor, S::Fore},
        {W::Player, "Command1", SP::PositionKnob, P::BackColor, S::Fore}, // position knob
        {W::Player, "Line1", SP::KnobTrack, P::BorderColor, S::Fore},     // knob track
        {W::Tags, "Label1", SP::TitleCaption, P::ForeColor, S::Fore},     // "Title:"
        {W::Tags, "Label2", SP::ArtistCaption, P::ForeColor, S::Fore},    // "Artist:"
        {W::Tags, "Label3", SP::AlbumCaption, P::ForeColor, S::Fore},     // "Album:"
        {W::Tags, "Label4", SP::YearCaption, P::ForeColor, S::Fore},      // "Year:"
        {W::Tags, "Label5", SP::CommentCaption, P::ForeColor, S::Fore},   // "Comments:"
        {W::Tags, "Label7", SP::LoadLabel, P::ForeColor, S::Fore},        // "Load"
        {W::Tags, "LabelSave", SP::SaveLabel, P::ForeColor, S::Fore}, // "Save", styled like "Load"
        {W::Tags, "Label11", SP::CloseLabel, P::ForeColor, S::Fore},  // "X"
        {W::Tags, "Label18", SP::MinimiseLabel, P::ForeColor, S::Fore}, // "_"
        {W::Tags, "Title", SP::HeadingLabel, P::ForeColor, S::Fore},
        {W::Playlist, "Label1", SP::AddSongLabel, P::ForeColor, S::Fore},    // "Add Song"
        {W::Playlist, "Label2", SP::SaveLabel, P::ForeColor, S::Fore},       // "Save"
        {W::Playlist, "Label3", SP::NewLabel, P::ForeColor, S::Fore},        // "New"
        {W::Playlist, "Label4", SP::RemoveSongLabel, P::ForeColor, S::Fore}, // "Rem Song"
        {W::Playlist, "Label7", SP::LoadLabel, P::ForeColor, S::Fore},       // "Load"
        {W::Playlist, "Label11", SP::CloseLabel, P::ForeColor, S::Fore},     // "X"
        {W::Playlist, "Label18", SP::MinimiseLabel, P::ForeColor, S::Fore},  // "_"
        {W::Playlist, "List1", SP::SongList, P::ForeColor, S::Fore},
        {W::Playlist, "DragDrop", SP::DragLabel, P::ForeColor, S::Fore}, // title "Playlist Editor"
        {W::Player, "Line2", SP::KnobTrackShadow, P::BorderColor, S::Back}, // under the knob track
        {W::Tags, "Shape1", SP::Frame, P::FillColor, S::Back},              // window frame
        {W::Tags, "Shape1", SP::Frame, P::BorderColor, S::Fore},
        {W::Playlist, "Shape1", SP::Frame, P::FillColor, S::Back},
        {W::Playlist, "Shape1", SP::Frame, P::BorderColor, S::Fore},
        {W::Playlist, "List1", SP::SongList, P::BackColor, S::Back},
    };
    return table;
}

std::optional<quint32> SkinLoader::colorOf(const QString &slice) {
    // The value is signed, so the test for negatives has to come before the cast: -1 would turn
    // into 4294967295. The largest number accepted is 16777215 (0xFFFFFF); 16777216 gives nothing.
    const std::optional<qint32> value = ColorFromText(slice);
    if (!value || *value < 0 || *value > 0xFFFFFF)
        return std::nullopt;
    return quint32(*value);
}

namespace {

// Text and face colours both live in the palette, kept whole before the
// first of them changes.
const char *designName(SkinLoader::Property property) {
    switch (property) {
    // Both palette properties share one name on purpose. The playlist's List1 gets a ForeColor row
    // and later a BackColor row; under a name of its own the second would keep a palette that the
    // first had already changed.
    case P::ForeColor:
    case P::BackColor:
        return "kovraDesignPalette";
    case P::BorderColor:
        return "kovraDesignBorderColor";
    case P::FillColor:
        return "kovraDesignFillColor";
    }
    return "";
}

// The property's value now: the palette the control set itself (an empty
// one when it inherits its parent's), or a shape's or line's colour.
QVariant currentValue(QWidget *control, SkinLoader::Property property) {
    // Setting an empty palette later clears WA_SetPalette again, so a control that inherited its
    // colours goes back to inheriting them instead of being pinned to a copy of its parent's.
    if (property == P::ForeColor || property == P::BackColor)
        return QVariant::fromValue(control->testAttribute(Qt::WA_SetPalette) ? control->palette()
                                                                             : QPalette());
    if (auto *shape = qobject_cast<Shape *>(control))
        return property == P::BorderColor ? shape->borderColor() : shape->fillColor();
    if (auto *line = qobject_cast<Line *>(control))
        return line->borderColor();
    // A control that is neither a shape nor a line has no border or fill. The invalid value leaves
    // no property behind, so restoreDesignColours passes the control over.
    return {};
}

void keepDesign(QWidget *control, SkinLoader::Property property) {
    // An invalid property means nothing is kept yet. Without this test a second skin would
    // overwrite the design colour with the first skin's colour.
    if (!control->property(designName(property)).isValid())
        control->setProperty(designName(property), currentValue(control, property));
}

} // namespace

void SkinLoader::restoreDesignColours(const std::function<SkinnedWindow *(Window)> &windowFor) {
    for (const Row &row : rows()) {
        SkinnedWindow *window = windowFor(row.window);
        QWidget *control = window ? window->skinPart(row.part) : nullptr;
        if (!control)
            continue;
        // The kept value stays on the control after the restore, so the next skin finds it and
        // does not keep a new one. Controls no skin has touched have none and are skipped.
        const QVariant design = control->property(designName(row.property));
        if (!design.isValid())
            continue;
        // The type of the kept value tells the two kinds apart: a palette for text and face
        // colours, a plain number for shapes and lines.
        if (design.typeId() == QMetaType::QPalette)
            control->setPalette(design.value<QPalette>());
        else if (auto *shape = qobject_cast<Shape *>(control))
            row.property == P::BorderColor ? shape->setBorderColor(design.toUInt())
                                           : shape->setFillColor(design.toUInt());
        else if (auto *line = qobject_cast<Line *>(control))
            line->setBorderColor(design.toUInt());
    }
}

bool SkinLoader::setColor(QWidget *control, Property property, quint32 bgr) {
    if (!control)
        return false;
    // This has to run before any of the setters below, or the skin's own colour would be kept as
    // the design colour.
    keepDesign(control, property);
    // The number has red in its low byte, while QColor wants it above green and blue, so palette
    // colours are converted. Shapes and lines take the number as it is.
    const QColor color = QColor::fromRgb(Colors::rgbFromColor(bgr));
    switch (property) {
    case Property::ForeColor: {
        // Labels paint their text with WindowText, lists with Text.
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        control->setPalette(palette);
        return true;
    }
    case Property::BackColor: {
        // A button shows its face in Button, a list its background in Base.
        QPalette palette = control->palette();
        // Starting from the control's present palette keeps what an earlier row set: the song
        // list's text colour survives its BackColor row.
        palette.setColor(QPalette::Button, color);
        palette.setColor(QPalette::Base, color);
        control->setPalette(palette);
        return true;
    }
    case Property::BorderColor:
        if (auto *shape = qobject_cast<Shape *>(control)) {
            shape->setBorderColor(bgr);
            return true;
        }
        if (auto *line = qobject_cast<Line *>(control)) {
            line->setBorderColor(bgr);
            return true;
        }
        return false;
    // Only a shape can be filled. False for anything else makes restyle stop at that row.
    case Property::FillColor:
        if (auto *shape = qobject_cast<Shape *>(control)) {
            shape->setFillColor(bgr);
            return true;
        }
        return false;
    }
    return false;
}

bool SkinLoader::restyle(const QString &foreSlice, const QString &backSlice,
                         const std::function<SkinnedWindow *(Window)> &windowFor) {
    // Indexed by the value of Window, so the names must stay in the order of that enum.
    static const char *const windows[] = {"player window", "tag window", "playlist editor"};
    for (const Row &row : rows()) {
        const QString &slice = row.slice == Slice::Fore ? foreSlice : backSlice;
        const std::optional<quint32> color = colorOf(slice);
        // windowFor may create the window, so it is not asked when the colour is already known to
        // be bad. A part the window does not have comes back null, which setColor answers with
        // false, so it ends the restyle in the same way.
        SkinnedWindow *window = color ? windowFor(row.window) : nullptr;
        if (!color || !window || !setColor(window->skinPart(row.part), row.property, *color)) {
            qCWarning(kovraSkins).noquote().nospace()
                << "The skin stopped at " << row.control << " on the " << windows[int(row.window)]
                << (color ? ": no such control there, or it has no such colour"
                          : QStringLiteral(": no colour the window system takes in \"%1\"")
                                .arg(slice.trimmed()));
            return false;
        }
    }
    return true;
}

bool SkinLoader::isBareFileName(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Both separators are refused on every platform: "art\back.bmp" is no bare name on Linux
    // either, where a backslash could be part of a file name.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            return false;
    return true;
}

QStringList SkinLoader::pictureFolders() {
    // The program's folder must stay first: the one-argument skinDialogFolder takes entry 0 as the
    // program's folder and the rest as data folders.
    QStringList folders{QCoreApplication::applicationDirPath()};
    for (const QString &data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(QStringLiteral("kovra/skins"));
    return folders;
}

QString SkinLoader::skinDialogFolder(const QString &lastSkinFile, const QStringList &dataFolders,
                                     const QString &programFolder) {
    if (!lastSkinFile.isEmpty()) {
        // Only the folder has to exist still; the skin file itself may be gone. When the folder is
        // gone too, the search goes on with the data folders.
        const QString folder = QFileInfo(lastSkinFile).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    for (const QString &folder : dataFolders)
        if (QFileInfo(folder).isDir())
            return folder;
    if (!QDir(programFolder).entryList({QStringLiteral("*.kvs")}, QDir::Files).isEmpty())
        return programFolder;
    return {};
}

QString SkinLoader::skinDialogFolder(const QString &lastSkinFile) {
    const QStringList folders = pictureFolders();
    return skinDialogFolder(lastSkinFile, folders.mid(1), folders.value(0));
}

QString SkinLoader::findPicture(const QString &name) {
    if (!isBareFileName(name))
        return {};
    for (const QString &folder : pictureFolders()) {
        const QFileInfo file(QDir(folder), name);
        // A folder that happens to bear the picture's name does not count, and the search moves on
        // to the next place.
        if (file.isFile())
            return file.filePath();
    }
    return {};
}

QImage SkinLoader::loadPicture(const QString &name) {
    const QString path = findPicture(name);
    if (path.isEmpty()) {
        qCWarning(kovraSkins).noquote() << "The skin's picture" << name << "is in none of"
                                        << pictureFolders().join(QStringLiteral(", "));
        return {};
    }
    return PictureLoader::loadFile(path); // which says why it failed, if it does
}

bool SkinLoader::load(const Target &target) {
    target.dialog.setCancelError(true);
    if (!target.dialog.ShowOpen())
        return false;
    // The path is read only after the dialog was accepted; a cancelled dialog leaves the present
    // skin untouched.
    return loadFile(target, target.dialog.FileName(), Apply::AsFarAsItGoes);
}

bool SkinLoader::loadFile(const Target &target, const QString &path, Apply apply) {
    QString error;
    const std::optional<SkinSlices> slices = SliceSkinText(path, &error);
    if (!slices) {
        qCWarning(kovraSkins).noquote() << "The skin file" << path << "was not read:" << error;
        return false;
    }
    qCDebug(kovraSkins).noquote() << "Applying the skin" << path;
    QImage picture;
    // Both slices are checked here even though restyle reads them again, because restyle would
    // find a bad background only after it had changed the foreground rows.
    if (apply == Apply::WholeOrNothing) {
        // Everything that can fail, before anything changes.
        if (!colorOf(slices->foreground) || !colorOf(slices->background))
            return false;
        picture = loadPicture(slices->pictureName);
        if (picture.isNull())
            return false;
    }
    // The colours come before the picture, so in the AsFarAsItGoes mode a skin whose picture is
    // missing still leaves its colours on the windows, although the result is false.
    if (!restyle(slices->foreground, slices->background, target.windowFor))
        return false;
    // Still null only in the AsFarAsItGoes mode; the other one loaded the picture above and does
    // not load it twice.
    if (picture.isNull())
        picture = loadPicture(slices->pictureName);
    if (picture.isNull())
        return false;
    target.setPicture(picture);
    return true;
}

} // namespace kovra
