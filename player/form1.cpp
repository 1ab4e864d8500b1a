#include "form1.h"

#include "audiokinds.h"
#include "besideplacement.h"
#include "clicklabel.h"
#include "colors.h"
#include "currentsongtags.h"
#include "draglabel.h"
#include "equalizerwindow.h"
#include "fonts.h"
#include "form2.h"
#include "form3.h"
#include "knobseek.h"
#include "line.h"
#include "picturebox.h"
#include "playbackmonitor.h"
#include "openlocationdialog.h"
#include "playermenu.h"
#include "regionfrompicture.h"
#include "scrollbarevents.h"
#include "shape.h"
#include "shownchildrenaccessible.h"
#include "skinloader.h"
#include "slideraccessible.h"
#include "songinfocache.h"
#include "spokenvalues.h"
#include "version.h"
#include "streamaddress.h"
#include "soundsettings.h"
#include "windowshape.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kovra {

namespace {

const QString kOpenFilter =
    QStringLiteral("Wave Files|*.wav|Mpeg 2 and 3 Files|*.mp3; *.mp2|Midi Sequences|*.mid; "
                   "*.rmi|UNIX Sound Files|*.au; *.snd|Playlist Files|*.m3u|") +
    AudioKinds::compressedFilter();
const QString kAboutTitle = QStringLiteral("About & Stuff");
const QString kAboutText = QStringLiteral(
    "Kovra: a small skinnable audio player, version " KOVRA_VERSION ", made with Qt and "
    "GStreamer.\r\n\r\nGreetings to everyone who still draws their own skins!");
constexpr qint32 kLoopForever = PlayCount::Forever;
// Hidden members lie beyond the built-in picture's right edge, outside the outline.
constexpr int kHiddenLeft = 248;

// Places the label and gives it its name, font and alignment; labels draw
// their text from the top, with a transparent background.
template <class L>
L *placeLabel(L *label, const QString &name, const QRect &place, Qt::Alignment horizontal,
              const QFont &font) {
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setFont(font);
    return label;
}

QLineEdit *hiddenField(QWidget *parent, const QString &name, const QString &text, int top) {
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setGeometry(kHiddenLeft, top, 60, 20);
    field->hide();
    return field;
}

} // namespace

Form1::Form1(Bindings &bindings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_bindings(bindings),
      m_mp3p(bindings.createMediaPlayer(QStringLiteral("mp3p"))),
      m_CommonDialog1(bindings.createCommonDialog(this, QStringLiteral("CommonDialog1"))),
      m_so(bindings.createCommonDialog(this, QStringLiteral("so"))),
      m_songInfo(std::make_unique<SongInfoCache>(bindings.songInfoReader())),
      m_nowPlaying(std::make_unique<NowPlaying>(bindings.songInfoReader())) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kovra "));
    // Cut-away pixels are painted transparent: that shapes the window where a
    // mask alone does not (Wayland).
    setAttribute(Qt::WA_TranslucentBackground);
    m_CommonDialog1->setDialogTitle(QStringLiteral("Open Music File..."));
    m_so->setFilter(QStringLiteral("Kovra Skin Files|*.kvs"));
    buildFace();
    buildHiddenMembers();
    m_knobSeek = new KnobSeek(
        {picMainSkin, Command1, Line1},
        {[this] { return m_mp3p->canSeek(); }, [this] { return m_mp3p->duration(); },
         [this](double seconds) { seekTo(seconds); }, [this] { return m_mp3p->position(); }},
        this);
    orderTabs();
    // Screen readers see the shown controls only, not the hidden members.
    ShownChildrenAccessible::install(this);
    // A stream that cannot be reached, or is lost while it plays, says so;
    // a file that fails stops silently, as it always did.
    connect(m_mp3p.get(), &MediaPlayer::openFailed, this, &Form1::streamFailed);
    m_sound = new SoundSettings(*m_mp3p, this);
    Form_Load();
    startTimers();
}

Form1::~Form1() {
    // The bar's focus events send the volume: let go of the focus while the
    // media player is still there, not as the window closes after it.
    HScroll1->clearFocus();
}

bool Form1::playingStream() const {
    // The address itself, or a playlist's entry.
    return StreamAddress::isStream(currentFile()) ||
           StreamAddress::isStream(m_mp3p->currentEntry());
}

void Form1::openLocation() {
    auto *dialog = new OpenLocationDialog(m_recentAddresses, Line1->borderColor(),
                                          Line2->borderColor(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const QString address = dialog->address();
        m_recentAddresses = OpenLocationDialog::remembered(m_recentAddresses, address);
        openFile(address);
    });
    dialog->open();
}

void Form1::streamFailed(const QString &address, const QString &reason) {
    if (!StreamAddress::isStream(address))
        return;
    m_bindings.messageBox().show(QStringLiteral("Cannot play \"%1\": %2.").arg(address, reason));
}


// The tag window holds the skin's colours once a skin has restyled it.
void Form1::colourEqualizer() {
    const Shape *frame = m_form2 ? m_form2->findChild<Shape *>(QStringLiteral("Shape1")) : nullptr;
    m_equalizer->setColors(frame ? frame->borderColor() : 0x00C00000,
                           frame ? frame->fillColor() : 0x00FF8080);
}

EqualizerWindow *Form1::showEqualizer() {
    if (!m_equalizer) {
        m_equalizer = new EqualizerWindow(*m_sound, this);
        m_equalizer->setAttribute(Qt::WA_DeleteOnClose);
        connect(this, &Form1::skinLoaded, m_equalizer, [this] { colourEqualizer(); });
    }
    colourEqualizer();
    m_equalizer->show();
    m_equalizer->raise();
    m_equalizer->activateWindow();
    return m_equalizer;
}

QImage Form1::builtInPicture() {
    return QImage(QStringLiteral(":/skin/builtin-skin.png"));
}

void Form1::buildFace() {
    picMainSkin = new PictureBox(this);
    picMainSkin->setObjectName(QStringLiteral("picMainSkin"));
    picMainSkin->move(0, 0);

    QWidget *p = picMainSkin;
    const QFont times = Fonts::timesNewRoman(8.25);
    const QFont timesBold = Fonts::timesNewRoman(8.25, true);
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    auto click = [&](const QString &name, const QString &text, QRect place, Qt::Alignment align,
                     const QFont &font, void (Form1::*slot)()) {
        ClickLabel *label = placeLabel(new ClickLabel(text, p), name, place, align, font);
        connect(label, &ClickLabel::clicked, this, slot);
        return label;
    };
    auto text = [&](const QString &name, const QString &caption, QRect place, Qt::Alignment align,
                    const QFont &font) {
        return placeLabel(new QLabel(caption, p), name, place, align, font);
    };

    // Lines and frames first, labels over them; the knob and the volume bar,
    // being real controls, on top of everything.
    Shape1 = new Shape(p);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(96, 96, 129, 73);
    Shape1->setRounded(true);
    Shape1->setBorderWidth(2);
    Line1 = new Line(p);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setLine(104, 135, 216, 135);
    Line1->setBorderColor(0x0080C0FF);
    Line2 = new Line(p);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setLine(104, 136, 216, 136);
    Line2->setBorderColor(0x000040C0);

    Label16 =
        text(QStringLiteral("Label16"), QStringLiteral("Kovra"), {136, 73, 49, 17}, left, times);
    DragDrop = placeLabel(new DragLabel(QString(), p), QStringLiteral("DragDrop"),
                          {136, 72, 49, 17}, left, times);
    Label18 = click(QStringLiteral("Label18"), QStringLiteral("_"), {184, 72, 17, 17}, centre,
                    times, &Form1::Label18_Click);
    Question = click(QStringLiteral("Question"), QStringLiteral("?"), {200, 73, 17, 17}, centre,
                     times, &Form1::Question_Click);
    Label11 = click(QStringLiteral("Label11"), QStringLiteral("X"), {216, 73, 17, 17}, centre,
                    times, &Form1::Label11_Click);
    Label6 = click(QStringLiteral("Label6"), QStringLiteral(KOVRA_VERSION), {214, 88, 17, 9}, right,
                   Fonts::impact(5.25), &Form1::Label6_Click);
    Label1 = click(QStringLiteral("Label1"), QStringLiteral("Open"), {24, 88, 25, 17}, left, times,
                   &Form1::Label1_Click);
    Label4 = click(QStringLiteral("Label4"), QStringLiteral("Play"), {24, 104, 25, 17}, left, times,
                   &Form1::Label4_Click);
    Label5 = click(QStringLiteral("Label5"), QStringLiteral("Stop"), {24, 120, 25, 17}, left, times,
                   &Form1::Label5_Click);
    Label2 = click(QStringLiteral("Label2"), QStringLiteral("Pause"), {24, 136, 25, 17}, left,
                   times, &Form1::Label2_Click);
    Label3 = click(QStringLiteral("Label3"), QStringLiteral("Resume"), {24, 152, 35, 17}, left,
                   times, &Form1::Label3_Click);
    Label8 = click(QStringLiteral("Label8"), QStringLiteral("No Loop"), {24, 168, 43, 17}, left,
                   times, &Form1::Label8_Click);
    Label15 = click(QStringLiteral("Label15"), QStringLiteral("ID3 Tags"), {24, 184, 49, 17}, left,
                    times, &Form1::Label15_Click);
    Label12 = text(QStringLiteral("Label12"), QStringLiteral("V O L U M E"), {104, 112, 113, 17},
                   centre, timesBold);
    Label10 = text(QStringLiteral("Label10"), QStringLiteral("P L A Y T I M E"),
                   {104, 136, 113, 17}, centre, timesBold);
    Label17 = text(QStringLiteral("Label17"), QStringLiteral("0 / 0"), {104, 151, 113, 17}, centre,
                   Fonts::timesNewRoman(12, true));
    Label20 = click(QStringLiteral("Label20"), QStringLiteral("Skin"), {176, 168, 49, 17}, right,
                    times, &Form1::Label20_Click);
    Label19 = click(QStringLiteral("Label19"), QStringLiteral("Playlist Editor"), {96, 176, 73, 17},
                    right, times, &Form1::Label19_Click);
    Label9 =
        text(QStringLiteral("Label9"), QStringLiteral("Status"), {176, 184, 49, 17}, right, times);

    HScroll1 = new QScrollBar(Qt::Horizontal, p);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(104, 104, 113, 10);
    HScroll1->setRange(-50, -1);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    HScroll1->setValue(-5);
    HScroll1->setFocusPolicy(Qt::WheelFocus);
    // Left arrow and wheel down turn the volume down, as on a slider (a
    // scroll bar's controls run the other way by default).
    HScroll1->setInvertedControls(false);
    // Home and Shift with an arrow seek, window-wide: the bar would take
    // them for its own ends and steps.
    auto *barEvents = new ScrollBarEvents(HScroll1, [](const QKeyEvent &key) {
        return key.key() == Qt::Key_Home ||
               ((key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) &&
                (key.modifiers() & Qt::ShiftModifier));
    });
    connect(barEvents, &ScrollBarEvents::gotFocus, this, &Form1::HScroll1_GotFocus);
    connect(barEvents, &ScrollBarEvents::lostFocus, this, &Form1::HScroll1_LostFocus);
    connect(barEvents, &ScrollBarEvents::keyDown, this, &Form1::HScroll1_KeyDown);
    connect(barEvents, &ScrollBarEvents::keyPress, this, &Form1::HScroll1_KeyPress);
    connect(barEvents, &ScrollBarEvents::keyUp, this, &Form1::HScroll1_KeyUp);
    connect(barEvents, &ScrollBarEvents::dragOver, this, &Form1::HScroll1_DragOver);
    connect(barEvents, &ScrollBarEvents::dragDrop, this, &Form1::HScroll1_DragDrop);
    // The window's own menu, not the bar's, on a right click or the Menu key.
    HScroll1->setContextMenuPolicy(Qt::NoContextMenu);
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);
    connect(HScroll1, &QScrollBar::sliderMoved, this, &Form1::HScroll1_Scroll);

    // The knob shows nothing but its face colour (the Button role, which
    // skins restyle); mouse presses go through it to the face (KnobSeek),
    // and Tab reaches it, where the arrows seek.
    Command1 = new QPushButton(p);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(98, 128, 8, 18);
    Command1->setFlat(true);
    Command1->setAutoFillBackground(true);
    QPalette knob = Command1->palette();
    knob.setColor(QPalette::Button, QColor::fromRgb(Colors::rgbFromColor(0x0000FFFF)));
    Command1->setPalette(knob);
    Command1->setFocusPolicy(Qt::TabFocus);
    describeSliders();

    // Last, so that a start-up thread can have the image decoders ready.
    picMainSkin->setPicture(builtInPicture());
}

void Form1::describeSliders() {
    SliderAccessible::describe(
        HScroll1, {QStringLiteral("Volume"), [this] { return double(HScroll1->value()); },
                   [this] { return double(HScroll1->minimum()); },
                   [this] { return double(HScroll1->maximum()); }, 1,
                   [this](double value) { HScroll1->setValue(int(std::lround(value))); },
                   [this] { return SpokenValues::volume(HScroll1->value()); }});
    SliderAccessible::describe(
        Command1,
        {QStringLiteral("Position"), [this] { return m_mp3p->position().value_or(0); },
         [] { return 0.0; }, [this] { return m_mp3p->duration().value_or(0); }, KnobSeek::KeyStep,
         [this](double seconds) { seekTo(seconds); },
         [this] { return SpokenValues::position(m_mp3p->position(), m_mp3p->duration()); }});
    // The knob follows the song at every tick; a screen reader hears of it
    // when it is moved, not forty times a second.
    connect(this, &Form1::seeked, this, [this] { SliderAccessible::changed(Command1); });
}

// Tab walks the face as it reads: the title tab, the left column, the
// volume and the knob, the labels at the foot. The volume bar holds the
// focus at first, where every key of the window works.
void Form1::orderTabs() {
    const QList<QWidget *> order{Label18, Question, Label11,  Label6,  Label1,
                                 Label4,  Label5,   Label2,   Label3,  Label8,
                                 Label15, HScroll1, Command1, Label19, Label20};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    HScroll1->setFocus();
}

void Form1::buildHiddenMembers() {
    Label7 = placeLabel(new QLabel(QStringLiteral("Time"), this), QStringLiteral("Label7"),
                        {kHiddenLeft, 0, 60, 17}, Qt::AlignLeft, Fonts::timesNewRoman(8.25));
    Label7->hide();
    Label13 = placeLabel(new QLabel(QStringLiteral("File Size"), this), QStringLiteral("Label13"),
                         {kHiddenLeft, 20, 60, 17}, Qt::AlignLeft, Fonts::timesNewRoman(8.25));
    Label13->hide();
    txtTitle = hiddenField(this, QStringLiteral("txtTitle"), QStringLiteral("Text4"), 40);
    txtArtist = hiddenField(this, QStringLiteral("txtArtist"), QStringLiteral("Text3"), 60);
    txtAlbum = hiddenField(this, QStringLiteral("txtAlbum"), QStringLiteral("Text1"), 80);
    txtYear = hiddenField(this, QStringLiteral("txtYear"), QStringLiteral("Text2"), 100);
    txtComment = hiddenField(this, QStringLiteral("txtComment"), QStringLiteral("Text1"), 120);
    txtGenreCode = hiddenField(this, QStringLiteral("txtGenreCode"), QStringLiteral("Text1"), 140);
    // A list that never gets entries, so no index but -1 can be selected;
    // with none selected it shows its name.
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setPlaceholderText(QStringLiteral("Combo1"));
    Combo1->setGeometry(kHiddenLeft, 160, 60, 20);
    Combo1->hide();
    READER = new QPlainTextEdit(this);
    READER->setObjectName(QStringLiteral("READER"));
    READER->setGeometry(kHiddenLeft, 180, 60, 40);
    READER->hide();
}

void Form1::startTimers() {
    auto timer = [this](const QString &name, int ms, void (Form1::*slot)()) {
        auto *t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(ms);
        connect(t, &QTimer::timeout, this, slot);
        t->start();
        return t;
    };
    Timer1 = timer(QStringLiteral("Timer1"), 35, &Form1::Timer1_Timer);
    Timer2 = timer(QStringLiteral("Timer2"), 200, &Form1::Timer2_Timer);
    Timer3 = timer(QStringLiteral("Timer3"), 650, &Form1::Timer3_Timer);
}

void Form1::Form_Load() {
    // The picture box already holds its picture at its own size; the
    // window takes that size and the picture's outline.
    resize(picMainSkin->size());
    applyRegion();
    sendVolume();
}

QString Form1::currentFile() const {
    return m_CommonDialog1->FileName();
}

void Form1::setSkinPicture(const QImage &picture) {
    picMainSkin->setPicture(picture);
    resize(picMainSkin->size());
    applyRegion();
}

void Form1::applyRegion() {
    WindowShape::apply(this, OutlineOfPicture(picMainSkin->picture()));
    update();
}

void Form1::sendVolume() {
    m_mp3p->setVolume(HScroll1->value() * 100);
}

Form1::ShownTag Form1::shownTag() const {
    return {txtTitle->text(), txtArtist->text(), txtAlbum->text()};
}

const SongInfo &Form1::songInfo() const {
    static const SongInfo untagged;
    return m_songInfo->path() == currentFile() ? m_songInfo->info() : untagged;
}

NowPlaying::Song Form1::nowPlaying() const {
    NowPlaying::OpenFile open{currentFile(), &songInfo(), coverFile(), std::nullopt};
    // The hidden fields hold the tag of the file the tick last read, or
    // their initial texts before any: only a tag found in this very file.
    if (m_tags && m_tags->hasId3v1Tag() && m_tags->tickedFile() == open.file &&
        !open.file.isEmpty())
        open.id3v1 =
            NowPlaying::Song{{}, txtTitle->text(), txtArtist->text(), txtAlbum->text(), 0, {}};
    return m_nowPlaying->song(open, m_mp3p->currentEntry());
}

QString Form1::coverFile() const {
    return m_songInfo->path() == currentFile() ? m_songInfo->coverFile() : QString();
}

int Form1::volume() const {
    return HScroll1->value();
}

void Form1::stepVolume(int steps) {
    // As the bar's own arrow buttons: each step sends the volume through
    // the bar's change event, and the bar stops at its ends.
    const auto action =
        steps < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < std::abs(steps); ++i)
        HScroll1->triggerAction(action);
}

QWidget *Form1::statusDisplay() const {
    return Label9;
}

QWidget *Form1::counterDisplay() const {
    return Label17;
}

void Form1::play() {
    m_mp3p->play();
}

void Form1::openFile(const QString &path) {
    m_CommonDialog1->setFileName(path);
    m_mp3p->setFileName(m_CommonDialog1->FileName(), [this](bool opened) {
        if (opened)
            play();
    });
}

void Form1::Label1_Click() {
    m_CommonDialog1->setFilter(kOpenFilter);
    if (!m_CommonDialog1->ShowOpen())
        return;
    // A cancelled dialog keeps its old name, which is handed over again.
    m_mp3p->setFileName(m_CommonDialog1->FileName(), [this](bool opened) {
        if (opened)
            play();
    });
}

void Form1::Label4_Click() {
    play();
}
void Form1::Label3_Click() {
    play();
}
void Form1::Label2_Click() {
    m_mp3p->pause();
}

void Form1::Label5_Click() {
    m_mp3p->stop([this](bool stopped) {
        if (stopped)
            m_mp3p->setPosition(0.0);
    });
}

void Form1::Label8_Click() {
    // The caption names the mode in force.
    if (Label8->text() == QLatin1String("No Loop")) {
        m_mp3p->setPlayCount(kLoopForever);
        Label8->setText(QStringLiteral("Loop"));
    } else if (Label8->text() == QLatin1String("Loop")) {
        m_mp3p->setPlayCount(1);
        Label8->setText(QStringLiteral("No Loop"));
    } else {
        return;
    }
    emit loopChanged(looping());
}

bool Form1::looping() const {
    return Label8->text() == QLatin1String("Loop");
}

bool Form1::seekTo(double seconds) {
    if (!std::isfinite(seconds) || !m_mp3p->canSeek())
        return false;
    const std::optional<double> duration = m_mp3p->duration();
    if (!duration || !(*duration > 0))
        return false;
    // The knob and the desktop hear of the seek once it is carried out.
    m_mp3p->setPosition(std::clamp(seconds, 0.0, *duration), [this](bool sought) {
        if (sought)
            emit seeked();
    });
    return true;
}

void Form1::nextEntry() {
    stepEntry(&MediaPlayer::next);
}

void Form1::previousEntry() {
    stepEntry(&MediaPlayer::previous);
}

void Form1::stepEntry(void (MediaPlayer::*step)(MediaPlayer::Outcome)) {
    const bool playing = m_mp3p->playState() == PlayState::Playing;
    ((*m_mp3p).*step)([this, playing](bool stepped) {
        if (stepped && playing)
            play();
    });
}

QMenu *Form1::contextMenu() {
    QMenu *menu = PlayerMenu::create(PlayerMenu::itemsOf(*this), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void Form1::keyPressEvent(QKeyEvent *event) {
    // Escape leaves a control for the volume bar, where the window's keys
    // all work again.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        HScroll1->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form1::contextMenuEvent(QContextMenuEvent *event) {
    contextMenu()->popup(event->globalPos());
    event->accept();
}

void Form1::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    emit moved(pos());
}

void Form1::Label18_Click() {
    showMinimized();
}

void Form1::Question_Click() {
    m_bindings.messageBox().show(kAboutText, kAboutTitle);
}

void Form1::Label11_Click() {
    endProgram();
}
void Form1::Label6_Click() {
    endProgram();
}

void Form1::endProgram() {
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    m_mp3p->stop();
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

void Form1::Label15_Click() {
    tags().showTags();
}

Form2 *Form1::form2(bool create) {
    if (!m_form2 && create)
        m_form2 = new Form2([this] { return currentFile(); }, m_bindings.messageBox(), this);
    return m_form2;
}

CurrentSongTags &Form1::tags() {
    if (!m_tags)
        m_tags = std::make_unique<CurrentSongTags>(
            CurrentSongTags::Fields{txtTitle, txtArtist, txtAlbum, txtYear, txtComment,
                                    txtGenreCode, Combo1},
            [this] { return currentFile(); }, m_bindings.messageBox(), [this] {
                // First shown beside the player, at its top.
                BesidePlacement::placeOnce(form2(), this, 0);
                form2()->show();
            });
    return *m_tags;
}

Form3 *Form1::form3(bool create) {
    if (!m_form3 && create) {
        m_form3 = new Form3(m_bindings, this);
        connect(m_form3, &Form3::entryChosen, this, &Form1::openFile);
    }
    return m_form3;
}

// Shows the playlist editor, modeless; a shown one stays as it is.
void Form1::Label19_Click() {
    // First shown beside the player, below where the tag window goes.
    BesidePlacement::placeOnce(form3(), this, form3()->height());
    form3()->show();
}
void Form1::Label20_Click() {
    // Where the skins are, not the current folder, for a first-time user.
    m_so->setInitDir(SkinLoader::skinDialogFolder(m_lastSkinFile));
    if (!SkinLoader::load(skinTarget()))
        return;
    m_lastSkinFile = m_so->FileName();
    emit skinLoaded(m_so->FileName());
}

bool Form1::loadSkinFile(const QString &path) {
    if (!SkinLoader::loadFile(skinTarget(), path, SkinLoader::Apply::WholeOrNothing))
        return false;
    m_lastSkinFile = path;
    emit skinLoaded(path);
    return true;
}

void Form1::restoreBuiltInSkin() {
    // Windows not made yet have their design colours already.
    SkinLoader::restoreDesignColours([this](SkinLoader::Window w) { return skinWindow(w, false); });
    setSkinPicture(builtInPicture());
    emit builtInSkinRestored();
}

QWidget *Form1::skinWindow(SkinLoader::Window window, bool create) {
    switch (window) {
    case SkinLoader::Window::Player:
        return this;
    case SkinLoader::Window::Tags:
        return form2(create);
    case SkinLoader::Window::Playlist:
        return form3(create);
    }
    return nullptr;
}

SkinLoader::Target Form1::skinTarget() {
    return {*m_so, [this] { READER->clear(); },
            [this](SkinLoader::Window w) { return skinWindow(w, true); },
            [this](const QImage &picture) { setSkinPicture(picture); }};
}

void Form1::HScroll1_Change() {
    sendVolume();
    SliderAccessible::changed(HScroll1);
    emit volumeChanged(HScroll1->value());
}
void Form1::HScroll1_Scroll() {
    sendVolume();
}
void Form1::HScroll1_GotFocus() {
    sendVolume();
}
void Form1::HScroll1_LostFocus() {
    sendVolume();
}
void Form1::HScroll1_KeyDown() {
    sendVolume();
}
void Form1::HScroll1_KeyPress() {
    sendVolume();
}
void Form1::HScroll1_KeyUp() {
    sendVolume();
}
void Form1::HScroll1_DragDrop() {
    sendVolume();
}
void Form1::HScroll1_DragOver() {
    sendVolume();
}

void Form1::Timer1_Timer() {
    const std::optional<double> position = m_mp3p->position();
    if (!position)
        return;
    const std::optional<qint64> p = PlaybackMonitor::wholeSeconds(*position);
    if (!p)
        return;
    const std::optional<double> duration = m_mp3p->duration();
    if (!duration && playingStream()) {
        // A stream has no length: the counter shows the seconds heard, and
        // the knob stays at the start of its track.
        const float start = *PlaybackMonitor::knobLeft(1.0f, 0, 1);
        m_knobLeft = start;
        if (!m_knobSeek->held())
            Command1->move(qRound(start), Command1->y());
        Label7->setText(QString::number(*p));
        Label17->setText(Label7->text());
        return;
    }
    if (!duration)
        return;
    const std::optional<qint64> d = PlaybackMonitor::wholeSeconds(*duration);
    if (!d)
        return;
    const float w = static_cast<float>(Line1->x2() - Line1->x1());
    const std::optional<float> left = PlaybackMonitor::knobLeft(w, *p, *d);
    if (!left)
        return;
    m_knobLeft = *left;
    // Far off the track the knob is out of sight anyway; keep it within
    // what a widget position can hold.
    const float shown = std::isfinite(*left) ? std::clamp(*left, -1.0e6f, 1.0e6f) : 1.0e6f;
    // A knob held by the mouse stays under it.
    if (!m_knobSeek->held())
        Command1->move(qRound(shown), Command1->y());
    Label7->setText(PlaybackMonitor::counterText(*p, *d));
    Label17->setText(Label7->text());
}

void Form1::Timer2_Timer() {
    // The window has no title bar: its face names the song being heard. A
    // tooltip already showing follows the song and its time.
    const auto showToolTip = [this](const QString &text) {
        if (text == toolTip())
            return;
        setToolTip(text);
        if (QToolTip::isVisible() && underMouse())
            QToolTip::showText(QCursor::pos(), text, this);
    };
    const std::optional<PlayState> state = m_mp3p->playState();
    if (state && playingStream()) {
        const MediaPlayer::StreamTags tags = m_mp3p->streamTags();
        if (const auto status =
                PlaybackMonitor::streamStatus(qint32(*state), tags.title, tags.station)) {
            Label9->setText(status->text);
            setWindowTitle(status->caption);
            showToolTip(status->caption);
        }
        return;
    }
    showToolTip(NowPlaying::asRichText(
        NowPlaying::toolTip(nowPlaying(), m_mp3p->position(), m_mp3p->duration())));
    if (!state)
        return; // no state to show: everything stays as it is
    const auto status = PlaybackMonitor::status(
        qint32(*state), currentFile(),
        {txtArtist->text(), txtTitle->text(), txtYear->text(), tags().hasId3v1Tag()}, songInfo());
    if (!status)
        return;
    // The knob tells a screen reader where the song is at each change of
    // state, not at every tick.
    const bool changed = Label9->text() != status->text;
    Label9->setText(status->text);
    if (changed)
        SliderAccessible::changed(Command1);
    setWindowTitle(status->caption);
    // The caption is not shown (no title bar): a screen reader gets the
    // song it names as the window's description.
    if (accessibleDescription() != status->caption)
        setAccessibleDescription(status->caption);
}

void Form1::Timer3_Timer() {
    tags().tick();
    // The rich tags are read only when the file changed, not at every tick.
    const QString file = currentFile();
    m_songInfo->update(
        AudioKinds::carriesRichTags(file) && !StreamAddress::isStream(file) ? file : QString());
    m_nowPlaying->followEntry(m_mp3p->currentEntry(), file);
}

} // namespace kovra
