#pragma once

#include "skinpart.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class CommonDialog;
class QWidget;

namespace kovra {

// Applying a skin: the colour rows in the order they are applied, where the
// picture is looked for, and loading it.
class SkinLoader {
public:
    enum class Window { Player, Tags, Playlist };
    enum class Property { ForeColor, BackColor, BorderColor, FillColor };
    enum class Slice { Fore, Back };
    struct Row {
        Window window;
        const char *control; // the control's name in the skin format's tables
        SkinPart part;
        Property property;
        Slice slice;
    };

    // What a skin load works on: the skin dialog, the windows to restyle
    // and the picture box.
    struct Target {
        CommonDialog &dialog;
        std::function<SkinnedWindow *(Window)> windowFor;
        // Puts the picture in place, resizes the window to it at the same
        // place and cuts the outline from it.
        std::function<void(const QImage &)> setPicture;
    };

    // The whole load: cancel error on, buffer emptied, dialog, file, colours,
    // picture. Stops silently at the first step that fails, keeping what it
    // did; true when every step was done.
    static bool load(const Target &target);
    // The steps after the dialog, for a file chosen already: as far as they
    // go, as "Skin" does, or only when every one of them can be done.
    enum class Apply { AsFarAsItGoes, WholeOrNothing };
    static bool loadFile(const Target &target, const QString &path, Apply apply);

    // Every colour assignment of a skin load, in order.
    static const QList<Row> &rows();

    // Reads a slice as a colour: nothing when it overflows or is no colour
    // the window system takes (0 to 0xFFFFFF, 0x00BBGGRR).
    static std::optional<quint32> colorOf(const QString &slice);

    // Applies the rows one after the other, each reading its slice anew; the
    // first row that fails ends the restyle. windowFor gives (creating it
    // when needed) the window a row is about. Returns whether every row
    // was applied.
    static bool restyle(const QString &foreSlice, const QString &backSlice,
                        const std::function<SkinnedWindow *(Window)> &windowFor);

    // Sets one colour property of a control; false when the control does not
    // have that property. The control keeps the colour it had before the
    // first change, its design colour.
    static bool setColor(QWidget *control, Property property, quint32 bgr);
    // Gives every control a skin restyled its design colour back, on the
    // windows there are (windowFor gives none for a window not made yet: it
    // has its design colours anyway).
    static void restoreDesignColours(const std::function<SkinnedWindow *(Window)> &windowFor);

    // Whether a picture name names a file right inside a folder: not empty,
    // not "." or "..", no separator and no control character.
    static bool isBareFileName(const QString &name);
    // The folders a skin picture is looked for in, in order: that of the
    // running program, then kovra/skins in the user's and the system's data
    // folders.
    static QStringList pictureFolders();
    // Where the Skin dialog starts: the folder of the skin file loaded last,
    // else the first of the data folders that exists, else the program's
    // folder when skin files lie in it (a build tree), else nothing.
    static QString skinDialogFolder(const QString &lastSkinFile, const QStringList &dataFolders,
                                    const QString &programFolder);
    static QString skinDialogFolder(const QString &lastSkinFile);
    // The path of the picture of that name in the first folder that has it;
    // empty when the name is not bare or no folder has it.
    static QString findPicture(const QString &name);
    // The picture of that name, or a null image when it is missing or cannot
    // be loaded.
    static QImage loadPicture(const QString &name);
};

} // namespace kovra
