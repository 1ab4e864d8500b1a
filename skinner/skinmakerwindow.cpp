/*
 * Guides the making of a skin through a chain of buttons, where finishing one step unlocks the
 * next and the hidden fields carry the results between them. Picking colours and a picture fills
 * three fields, compiling joins them into a fourth, and saving writes that fourth one alone. Two
 * previews run differently: the colour sample is refreshed by a timer that reads the fields, while
 * the picture outline is updated directly when a picture is accepted, resizing the window as it
 * goes. The dialog bindings are held by reference and must live longer than the window.
 */
#include "skinmakerwindow.h"

#include "colors.h"
#include "dialogbindings.h"
#include "outlinepreview.h"
#include "pictureloader.h"
#include "shape.h"
#include "skinfileio.h"
#include "skinmakerdialogs.h"
#include "skinpicturekinds.h"
#include "statefield.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace skinner {

namespace {

// Whole pixels only, rounded towards zero: the designed size of 3015 by 1200 twips becomes 201 by
// 80, and a button height of 255 becomes 17.
int pixels(int twips) {
    return twips / 15;
}

// The window's client area as designed, before any picture is previewed.
const QSize DesignSize(pixels(3015), pixels(1200));
// Where the outline preview starts: below the controls, at their margin.
const QPoint OutlineAt(pixels(120), pixels(1200));

const QString SkinFilter = QStringLiteral("Kovra Skin Files|*.kvs");

// The colour of a literal, when it is one the window can show: plain RGB
// values only, 0x00BBGGRR.
std::optional<QColor> windowColour(const QString &text) {
    const std::optional<qint32> colour = ColorFromText(text);
    // Anything outside 24 bits is turned away before the cast to an unsigned type, where a
    // negative value could no longer be recognised.
    if (!colour || *colour < 0 || *colour > 0xFFFFFF)
        return std::nullopt;
    return QColor::fromRgb(Colors::rgbFromColor(quint32(*colour)));
}

} // namespace

SkinMakerWindow::SkinMakerWindow(DialogBindings &bindings, QWidget *parent)
    : QWidget(parent), m_bindings(bindings) {
    setObjectName(QStringLiteral("SkinMakerWindow"));
    setWindowTitle(QStringLiteral("Skin Maker for Kovra"));
    resize(DesignSize);

    m_backColourButton =
        addButton(QStringLiteral("backColourButton"), QStringLiteral("BackColor"), 120, 120, true);
    m_foreColourButton = addButton(QStringLiteral("foreColourButton"), QStringLiteral("ForeColor"),
                                   1680, 120, false);
    m_pictureButton =
        addButton(QStringLiteral("pictureButton"), QStringLiteral("Main Picture"), 120, 480, false);
    m_compileButton =
        addButton(QStringLiteral("compileButton"), QStringLiteral("Compile"), 1680, 480, false);
    m_saveButton =
        addButton(QStringLiteral("saveButton"), QStringLiteral("Save As"), 120, 840, false);

    // One rectangle serves both widgets of the colour sample. The label must stay above the shape
    // and leave its background unfilled, or one of them would cover the other.
    const QRect preview(pixels(1680), pixels(840), pixels(1250), pixels(255));
    m_preview = new Shape(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setGeometry(preview);
    m_preview->setFillColor(Qt::black);
    m_preview->setFillStyle(Shape::FillStyle::Solid);
    m_previewLabel = new QLabel(QStringLiteral("Preview"), this);
    m_previewLabel->setObjectName(QStringLiteral("previewLabel"));
    m_previewLabel->setGeometry(preview);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setAutoFillBackground(false);
    QPalette labelPalette = m_previewLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::black);
    m_previewLabel->setPalette(labelPalette);
    m_previewLabel->raise();

    m_outlinePreview = new OutlinePreview(this);
    m_outlinePreview->setObjectName(QStringLiteral("outlinePreview"));
    m_outlinePreview->move(OutlineAt);
    // An explicit hide is needed because showing the window also shows its children, except those
    // hidden on purpose. It is also what isHidden reports in showOutline.
    m_outlinePreview->hide();

    // "Text1" means that no background colour has been chosen; updatePreview looks for exactly
    // this text in this field and leaves the sample's fill alone while it is there.
    m_backColourField = new StateField(QStringLiteral("Text1"), this);
    m_backColourField->setObjectName(QStringLiteral("backColourField"));
    m_backColourField->setAccessibleName(QStringLiteral("Background colour"));
    m_foreColourField = new StateField(QStringLiteral("Text1"), this);
    m_foreColourField->setObjectName(QStringLiteral("foreColourField"));
    m_foreColourField->setAccessibleName(QStringLiteral("Foreground colour"));
    m_pictureField = new StateField(QStringLiteral("Text1"), this);
    m_pictureField->setObjectName(QStringLiteral("pictureField"));
    m_pictureField->setAccessibleName(QStringLiteral("Picture name"));
    m_skinTextField = new StateField(QStringLiteral("Text4"), this);
    m_skinTextField->setObjectName(QStringLiteral("skinTextField"));
    m_skinTextField->setAccessibleName(QStringLiteral("Skin text"));

    m_backColourDialog = SkinMakerDialogs::backColour(bindings, this);
    m_foreColourDialog = SkinMakerDialogs::foreColour(bindings, this);
    m_pictureDialog = SkinMakerDialogs::picture(bindings, this);
    // The picture and save dialogs are set up to report a cancel, which their handlers test for.
    // The two colour dialogs are not, as takeColour reads their colour in either case.
    m_pictureDialog->setCancelError(true);
    m_saveDialog = SkinMakerDialogs::save(bindings, this);
    m_saveDialog->setFilter(SkinFilter);
    m_saveDialog->setCancelError(true);
    // A name typed without an extension gets ".kvs": Kovra's Skin dialog
    // lists only those.
    m_saveDialog->setDefaultExt(QStringLiteral("kvs"));

    connect(m_backColourButton, &QPushButton::clicked, this, &SkinMakerWindow::pickBackColour);
    connect(m_foreColourButton, &QPushButton::clicked, this, &SkinMakerWindow::pickForeColour);
    connect(m_pictureButton, &QPushButton::clicked, this, &SkinMakerWindow::pickPicture);
    connect(m_compileButton, &QPushButton::clicked, this, &SkinMakerWindow::compile);
    connect(m_saveButton, &QPushButton::clicked, this, &SkinMakerWindow::saveAs);

    m_previewTimer = new QTimer(this);
    m_previewTimer->setObjectName(QStringLiteral("previewTimer"));
    m_previewTimer->setInterval(100);
    connect(m_previewTimer, &QTimer::timeout, this, &SkinMakerWindow::updatePreview);
    // Started at the end of the constructor, because each tick reads the fields and changes the
    // sample built above.
    m_previewTimer->start();
}

SkinMakerWindow::~SkinMakerWindow() = default;

void SkinMakerWindow::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
    // The keypad's Enter key carries the keypad modifier, so that one is masked out first; with
    // Shift, Ctrl or Alt held the key goes to the base class. A focused button in another window,
    // such as a dialog, is left alone too.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button &&
        button->window() == this && button->isEnabled()) {
        event->accept();
        // Key repeats are swallowed without a click, so holding Return opens a dialog once rather
        // than again and again.
        if (!event->isAutoRepeat())
            button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QPushButton *SkinMakerWindow::addButton(const QString &name, const QString &caption, int leftTwips,
                                        int topTwips, bool enabled) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(pixels(leftTwips), pixels(topTwips), pixels(1250), pixels(255));
    button->setEnabled(enabled);
    return button;
}

// The field is filled again even after a cancel, so it never stays empty once this returns, and
// the caller can unlock the next step without checking.
void SkinMakerWindow::takeColour(CommonDialog &dialog, StateField *field) {
    field->setText(QString());
    dialog.ShowColor(); // a cancel keeps the dialog's previous colour
    field->setText(MakeColorLiteral(qint32(dialog.Color())));
}

void SkinMakerWindow::pickBackColour() {
    takeColour(*m_backColourDialog, m_backColourField);
    m_foreColourButton->setEnabled(true);
}

void SkinMakerWindow::pickForeColour() {
    takeColour(*m_foreColourDialog, m_foreColourField);
    m_pictureButton->setEnabled(true);
}

// Runs its checks before it changes any state: a cancel or an unsuitable name leaves the former
// picture name, its outline and the Compile button untouched.
void SkinMakerWindow::pickPicture() {
    m_pictureDialog->setFilter(SkinPictureKinds::pickerFilter());
    if (!m_pictureDialog->ShowOpen())
        return;
    // A name typed past the filter may name a kind that Kovra cannot draw;
    // the skin would then keep its old picture without a word.
    if (!SkinPictureKinds::isSkinPictureName(m_pictureDialog->FileName())) {
        m_bindings.messageBox().show(
            tr("Kovra cannot show %1 as a skin picture. Pick a bitmap (.bmp, .dib), GIF, JPEG, "
               "metafile (.wmf, .emf), icon, cursor, PNG, WebP or SVG picture.")
                .arg(m_pictureDialog->FileName()),
            QStringLiteral("KovraSkinner"));
        return;
    }
    // The picture name is stored and Compile enabled before the image is loaded, so neither
    // depends on the loading. A null image only means that no outline is shown.
    m_pictureField->setText(PictureNameFromPath(m_pictureDialog->FileName()));
    m_compileButton->setEnabled(true);
    showOutline(PictureLoader::loadFile(m_pictureDialog->FileName()));
}

void SkinMakerWindow::showOutline(const QImage &picture) {
    // The window grows to hold the preview below its controls, and is its
    // designed size again when there is nothing to show.
    m_outlinePreview->setPicture(picture);
    // setPicture has just set both the visibility and the size read here, so it has to run first.
    // isHidden tells whether the preview itself was hidden; isVisible would also be false while
    // the window is not yet on screen.
    if (m_outlinePreview->isHidden()) {
        resize(DesignSize);
        return;
    }
    // Leaves a margin of 8 pixels left, right and below. A preview of 400 by 300 needs 416 by 308,
    // so the window becomes 416 by 388; one of 100 by 100 keeps the designed width of 201 and
    // gives a height of 188.
    const QSize room = m_outlinePreview->size() + QSize(2 * OutlineAt.x(), OutlineAt.x());
    resize(qMax(DesignSize.width(), room.width()), OutlineAt.y() + room.height());
}

// Takes a snapshot of the three fields. A colour or picture picked afterwards does not reach the
// saved file until this runs again.
void SkinMakerWindow::compile() {
    // The foreground is line 1 of the file although its button comes second.
    m_skinTextField->setText(ComposeSkinText(m_foreColourField->text(), m_backColourField->text(),
                                             m_pictureField->text()));
    m_saveButton->setEnabled(true);
}

void SkinMakerWindow::saveAs() {
    if (!m_saveDialog->ShowSave())
        return;
    QString error;
    // On failure the reason comes back through error and is shown with the file name. The skin
    // text is kept, so saving can be tried again.
    if (!WriteSkinFile(m_saveDialog->FileName(), m_skinTextField->text(), &error))
        m_bindings.messageBox().show(
            tr("The skin file %1 could not be saved: %2").arg(m_saveDialog->FileName(), error),
            QStringLiteral("KovraSkinner"));
}

// Runs on every tick of the timer, ten times a second at most, because the fields give no notice
// when their text changes.
void SkinMakerWindow::updatePreview() {
    // Each step that cannot take its colour is skipped; the next one runs.
    if (m_backColourField->text() != QLatin1String("Text1")) {
        if (const std::optional<QColor> fill = windowColour(m_backColourField->text()))
            m_preview->setFillColor(*fill);
        // The style is set even when the text gives no usable colour; the rectangle then stays
        // solid in its previous colour.
        m_preview->setFillStyle(Shape::FillStyle::Solid);
    }
    if (const std::optional<QColor> text = windowColour(m_foreColourField->text())) {
        QPalette palette = m_previewLabel->palette();
        palette.setColor(QPalette::WindowText, *text);
        m_previewLabel->setPalette(palette);
    }
}

} // namespace skinner
