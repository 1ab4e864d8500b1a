/*
 * Walks the user through five steps in order: the handlers of the first four buttons each store a
 * result in a hidden text field and then enable the next button. Buttons are not disabled again,
 * so an earlier step can be repeated, but the text to save changes only when Compile is clicked
 * again. The preview is not told of changes; a timer polls the two colour fields and repaints from
 * them. Dialogs and message boxes come from the bindings, which must outlive the form because it
 * keeps a reference to them.
 */
#include "form1.h"

#include "colors.h"
#include "dialogbindings.h"
#include "shape.h"
#include "skinfileio.h"
#include "skinpicturekinds.h"
#include "statefield.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace skinner {

namespace {

// At 96 dots per inch one pixel is 15 twips. The division drops any remainder: 3015 gives 201
// exactly, while 1250 gives 83.
int pixels(int twips) {
    return twips / 15;
}

const QString SkinFilter = QStringLiteral("Kovra Skin Files|*.kvs");

// The colour of a literal, when it is one the window can show: plain RGB
// values only, 0x00BBGGRR.
std::optional<QColor> windowColour(const QString &text) {
    const std::optional<qint32> colour = ColorFromText(text);
    // The range is tested while the value is still signed; after the cast below a negative number
    // would look like a large positive one.
    if (!colour || *colour < 0 || *colour > 0xFFFFFF)
        return std::nullopt;
    return QColor::fromRgb(Colors::rgbFromColor(quint32(*colour)));
}

} // namespace

Form1::Form1(DialogBindings &bindings, QWidget *parent) : QWidget(parent), m_bindings(bindings) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Skin Maker for Kovra"));
    resize(pixels(3015), pixels(1200));

    m_command1 = addButton(QStringLiteral("Command1"), QStringLiteral("BackColor"), 120, 120, true);
    m_command2 =
        addButton(QStringLiteral("Command2"), QStringLiteral("ForeColor"), 1680, 120, false);
    m_command3 =
        addButton(QStringLiteral("Command3"), QStringLiteral("Main Picture"), 120, 480, false);
    m_command4 = addButton(QStringLiteral("Command4"), QStringLiteral("Compile"), 1680, 480, false);
    m_command5 = addButton(QStringLiteral("Command5"), QStringLiteral("Save As"), 120, 840, false);

    // The rectangle and the label share this geometry, 83 by 17 pixels at (112, 56), so the word
    // lies centred on the fill. The label paints no background of its own and is raised last,
    // which leaves the shape visible behind the letters.
    const QRect preview(pixels(1680), pixels(840), pixels(1250), pixels(255));
    m_shape1 = new Shape(this);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    m_shape1->setGeometry(preview);
    m_shape1->setFillColor(Qt::black);
    m_shape1->setFillStyle(Shape::FillStyle::Solid);
    m_label1 = new QLabel(QStringLiteral("Preview"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(preview);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setAutoFillBackground(false);
    QPalette labelPalette = m_label1->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::black);
    m_label1->setPalette(labelPalette);
    m_label1->raise();

    // The starting text "Text1" also serves as a mark: Timer1_Timer compares m_text1 with it to
    // tell that no background has been picked yet. Change it in both places or not at all.
    m_text1 = new StateField(QStringLiteral("Text1"), this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text2 = new StateField(QStringLiteral("Text1"), this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text3 = new StateField(QStringLiteral("Text1"), this);
    m_text3->setObjectName(QStringLiteral("Text3"));
    m_text4 = new StateField(QStringLiteral("Text4"), this);
    m_text4->setObjectName(QStringLiteral("Text4"));

    m_b = bindings.createCommonDialog(this, QStringLiteral("b"));
    m_f = bindings.createCommonDialog(this, QStringLiteral("f"));
    m_p = bindings.createCommonDialog(this, QStringLiteral("p"));
    m_p->setCancelError(true);
    m_sa = bindings.createCommonDialog(this, QStringLiteral("sa"));
    m_sa->setFilter(SkinFilter);
    m_sa->setCancelError(true);
    // A name typed without an extension gets ".kvs": Kovra's Skin dialog
    // lists only those.
    m_sa->setDefaultExt(QStringLiteral("kvs"));

    connect(m_command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(m_command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(m_command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(m_command5, &QPushButton::clicked, this, &Form1::Command5_Click);

    // The timer starts last, when every widget its slot reads exists.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    m_timer1->start();
}

Form1::~Form1() = default;

void Form1::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    // The cast gives null when nothing has the focus or the focused widget is no push button, so
    // the test for button must come before its members are used.
    auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button &&
        button->window() == this && button->isEnabled()) {
        event->accept();
        // A held key is accepted but clicks once only, so its repeats neither run the step again
        // nor travel on to the base class.
        if (!event->isAutoRepeat())
            button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QPushButton *Form1::addButton(const QString &name, const QString &caption, int leftTwips,
                              int topTwips, bool enabled) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(pixels(leftTwips), pixels(topTwips), pixels(1250), pixels(255));
    button->setEnabled(enabled);
    return button;
}

// Nothing is reported back on a cancel, so both callers enable their next button whichever way the
// dialog was closed.
void Form1::takeColour(CommonDialog &dialog, StateField *field) {
    field->setText(QString());
    dialog.ShowColor(); // a cancel keeps the dialog's previous colour
    field->setText(MakeColorLiteral(qint32(dialog.Color())));
}

void Form1::Command1_Click() {
    takeColour(*m_b, m_text1);
    m_command2->setEnabled(true);
}

void Form1::Command2_Click() {
    takeColour(*m_f, m_text2);
    m_command3->setEnabled(true);
}

// Both early returns leave the picture name and the Compile button as they were, so a cancelled or
// refused choice does not undo an earlier good one.
void Form1::Command3_Click() {
    m_p->setFilter(SkinPictureKinds::pickerFilter());
    if (!m_p->ShowOpen())
        return;
    // A name typed past the filter may name a kind that Kovra cannot draw;
    // the skin would then keep its old picture without a word.
    if (!SkinPictureKinds::isSkinPictureName(m_p->FileName())) {
        m_bindings.messageBox().show(
            tr("Kovra cannot show %1 as a skin picture. Pick a bitmap (.bmp, .dib), GIF, JPEG, "
               "metafile (.wmf, .emf), icon, cursor or PNG picture.")
                .arg(m_p->FileName()),
            QStringLiteral("KovraSkinner"));
        return;
    }
    m_text3->setText(PictureNameFromPath(m_p->FileName()));
    m_command4->setEnabled(true);
}

void Form1::Command4_Click() {
    // The foreground is line 1 of the file although its button comes second.
    m_text4->setText(ComposeSkinText(m_text2->text(), m_text1->text(), m_text3->text()));
    m_command5->setEnabled(true);
}

// The composed text stays in its field after a failure, so the user can click again and choose
// another place.
void Form1::Command5_Click() {
    if (!m_sa->ShowSave())
        return;
    QString error;
    // Both values go into one arg call, which fills the places in a single pass: a file name that
    // itself contains "%2" is shown unchanged.
    if (!WriteSkinFile(m_sa->FileName(), m_text4->text(), &error))
        m_bindings.messageBox().show(
            tr("The skin file %1 could not be saved: %2").arg(m_sa->FileName(), error),
            QStringLiteral("KovraSkinner"));
}

// StateField sends no signal when its text changes, hence the polling. Ticks without a new colour
// cost little for the rectangle, since Shape ignores a value it already has.
void Form1::Timer1_Timer() {
    // Each step that cannot take its colour is skipped; the next one runs.
    if (m_text1->text() != QLatin1String("Text1")) {
        if (const std::optional<QColor> fill = windowColour(m_text1->text()))
            m_shape1->setFillColor(*fill);
        m_shape1->setFillStyle(Shape::FillStyle::Solid);
    }
    if (const std::optional<QColor> text = windowColour(m_text2->text())) {
        // The palette is copied, changed in one role and set back, which keeps the label's other
        // colours.
        QPalette palette = m_label1->palette();
        palette.setColor(QPalette::WindowText, *text);
        m_label1->setPalette(palette);
    }
}

} // namespace skinner
