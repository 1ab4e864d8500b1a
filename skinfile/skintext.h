#pragma once

// The skin file: three CR LF lines, the foreground colour literal, the
// background colour literal and the bare file name of the skin picture,
// e.g. "&H00000FF&\r\n&H0FFFFFF&\r\nwood.bmp\r\n". The writer composes the
// text; the reader cuts the file at fixed character positions and does not
// validate it. Text is UTF-8 on disk; positions count characters (Unicode
// code points), not bytes.
//
// Writer side:  MakeColorLiteral, PictureNameFromPath, ComposeSkinText,
//               SkinFileBytes (and WriteSkinFile in skinfileio.h).
// Reader side:  SliceSkinBytes (and SliceSkinText in skinfileio.h),
//               NumberFromText, ColorFromText.
// Failures are returned, never thrown: an empty optional, with the reason in
// *error when the caller asks for it.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// "&H", seven uppercase hexadecimal digits filled with "0", "&": always ten
// characters. A value that needs eight digits (a negative one) gives "".
QString MakeColorLiteral(qint32 color);

// The text after the last "/" of the path (the whole text when it has none).
QString PictureNameFromPath(const QString &path);

// Foreground literal, CR LF, background literal, CR LF, picture name; no line
// end after the name.
QString ComposeSkinText(const QString &foreground, const QString &background,
                        const QString &pictureName);

// The bytes of a skin file holding `skinText`: its UTF-8 followed by CR LF.
QByteArray SkinFileBytes(const QString &skinText);

// The three pieces the reader cuts from a file. For a well-formed file the
// colour slices are the colour lines with their CR (ColorFromText stops at
// it) and pictureName is line 3.
struct SkinSlices {
    QString foreground;  // characters 1 to 11 of the joined text
    QString background;  // characters 13 to 23
    QString pictureName; // characters 25 to the end
};

// The reader's text from the file's bytes: every line (ended by CR, CR LF or
// the end of the file; a lone LF stays in its line) followed by CR LF, less
// the final CR LF. No value for a file without lines.
std::optional<QString> JoinSkinLines(const QByteArray &bytes);

// Joins the lines and cuts the slices. No value (and the reason in *error)
// for a file without lines or a joined text shorter than 24 characters.
std::optional<SkinSlices> SliceSkinBytes(const QByteArray &bytes, QString *error = nullptr);

// The numeric reading of a text: spaces, tabs and LFs are ignored anywhere;
// "&H"/"&h" starts a hexadecimal literal (up to eight digits taken as a
// 32-bit two's-complement value, a closing "&" optional; more digits give
// their full value, which no colour can hold); otherwise an optional sign,
// digits, and an optional "." with digits. Reading stops at the first
// character that cannot continue the number; nothing read gives 0.
double NumberFromText(const QString &text);

// NumberFromText rounded to the nearest integer, halves to even. No value
// when the result is outside the signed 32-bit range (an overflow).
std::optional<qint32> ColorFromText(const QString &text);
