/*
 * These tests drive a tag editing window as a user would: they find its controls by accessible
 * role and name, set the boxes' text and click. The window learns which file is current through a
 * callback that reads the fixture's current member, so a test sets that path before the click or
 * show() that should use it. Results are judged from outside: the box texts, the bytes on disk and
 * the messages the fake message box recorded. The fixture makes the temporary directory, the
 * message recorder and the window afresh for each test, while the table tests reset what they
 * share between rows.
 */
#include "clicklabel.h"
#include "findcontrol.h"
#include "tagwindow.h"

#include "fakemessagebox.h"
#include "mp3tagreader.h"
#include "shape.h"
#include "tagfiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kovra;

namespace {
class TagWindowTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works without a usable
    // directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The role is needed because a name alone can be ambiguous: "Title:" names both a caption and
    // a box. A miss is recorded as a failure but null is still returned, so the test goes on.
    template <typename W = QWidget> W *control(QAccessible::Role role, const char *name) {
        W *w = findByAccessibleName<W>(form, role, QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A box as a screen reader finds it: named by its caption.
    QLineEdit *box(const char *caption) {
        QLineEdit *w = findByAccessibleName<QLineEdit>(form, QAccessible::EditableText,
                                                       QString::fromUtf8(caption));
        EXPECT_NE(w, nullptr) << caption;
        return w;
    }
    // The fatal assertion needs a void function and leaves only this one; the calling test carries
    // on after a failed lookup.
    void click(const char *name) {
        QWidget *label =
            findByAccessibleName<ClickLabel>(form, QAccessible::Button, QString::fromUtf8(name));
        ASSERT_NE(label, nullptr) << name;
        QTest::mouseClick(label, Qt::LeftButton);
    }
    // This order is the index order for boxes() and fillBoxes(), and so for every list of five
    // texts below: at(4) is the comment.
    static constexpr const char *kBoxes[] = {"Title:", "Artist:", "Album:", "Year:", "Comments:"};
    QStringList boxes() {
        QStringList out;
        for (const char *caption : kBoxes)
            out << box(caption)->text();
        return out;
    }
    // Needs a list of at least five texts, since at() does not accept an index past the end.
    void fillBoxes(const QStringList &texts) {
        for (int i = 0; i < 5; ++i)
            box(kBoxes[i])->setText(texts.at(i));
    }
    // A failed write is recorded, yet the path is returned all the same.
    QString file(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TagFiles::write(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    FakeMessageBox messages;
    QString current;
    // The lambda captures the fixture rather than a copy of the path, so a later change to current
    // is seen at the next call. Members are built in the order they are declared, so messages must
    // stay above form. QPointer does not own the window; it turns null when the window is
    // destroyed.
    QPointer<TagWindow> form = new TagWindow([this] { return current; }, messages);
    const QStringList empty{"", "", "", "", ""};

    // The window goes before the members it refers to are destroyed. If a test has already seen it
    // destroyed, the pointer is null and delete does nothing.
    void TearDown() override { delete form; }
};
} // namespace

TEST_F(TagWindowTest, LaidOutInTwipsWithItsTexts) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ID\u00b3 Tags"));
    EXPECT_EQ(form->size(), QSize(233, 137));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    // Qt::Tool is made of several bits shared with other window types, so the type is masked out
    // and compared whole; a plain bit test would also accept some of those.
    EXPECT_EQ(form->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    // Each control found by its role and accessible name (a box's is its
    // caption's text); the frame and the drag handle, which have none, by
    // what they are.
    const QAccessible::Role Text = QAccessible::StaticText, Button = QAccessible::Button,
                            Box = QAccessible::EditableText;
    // The unnamed part is looked at only when name is empty. The text is checked for labels and
    // line edits only.
    struct Case {
        QAccessible::Role role;
        const char *name;
        QRect rect; // pixels
        QString text;
        SkinPart unnamed = SkinPart::Frame;
    };
    // The rows lie 24 pixels apart, from 16 to 112. The right edges agree: a wide box ends at 72 +
    // 153 = 225, as "Load" does at 200 + 25, and "X" ends at 216 + 17 = 233, the window's width.
    const Case cases[] = {
        {QAccessible::Client, "", {0, 0, 233, 137}, {}, SkinPart::Frame},
        {Text, "ID\u00b3 Tags", {8, 0, 185, 17}, QStringLiteral("ID\u00b3 Tags")},
        {Text, "", {0, 0, 201, 17}, "", SkinPart::DragLabel},
        {Button, "_", {200, 0, 17, 17}, "_"},
        {Button, "X", {216, 0, 17, 17}, "X"},
        {Text, "Title:", {8, 16, 73, 17}, "Title:"},
        {Box, "Title:", {72, 16, 93, 19}, ""},
        {Button, "Save", {172, 16, 25, 17}, "Save"},
        {Button, "Load", {200, 16, 25, 17}, "Load"},
        {Text, "Artist:", {8, 40, 73, 17}, "Artist:"},
        {Box, "Artist:", {72, 40, 153, 19}, ""},
        {Text, "Album:", {8, 64, 73, 17}, "Album:"},
        {Box, "Album:", {72, 64, 153, 19}, ""},
        {Text, "Year:", {8, 88, 73, 17}, "Year:"},
        {Box, "Year:", {72, 88, 153, 19}, ""},
        {Text, "Comments:", {8, 112, 73, 17}, "Comments:"},
        {Box, "Comments:", {72, 112, 153, 19}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *w = *c.name ? control(c.role, c.name) : form->skinPart(c.unnamed);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.rect) << c.name;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            EXPECT_EQ(label->text(), c.text) << c.name;
            EXPECT_EQ(label->font().family(), "Times New Roman") << c.name;
            // pointSizeF() gives -1 for a font sized in pixels, so this also holds the size to
            // being set in points.
            EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 8.25) << c.name;
            EXPECT_FALSE(label->autoFillBackground()) << c.name;
        }
        if (auto *box = qobject_cast<QLineEdit *>(w)) {
            EXPECT_EQ(box->text(), c.text) << c.name;
            EXPECT_EQ(box->font().family(), "Times New Roman") << c.name;
        }
    }
    for (const char *name : {"_", "X"})
        EXPECT_TRUE(control<QLabel>(Button, name)->alignment() & Qt::AlignHCenter) << name;
    // "Save" lies on no other control of its row.
    const QRect save = control(Button, "Save")->geometry();
    // The title box ends at 72 + 93 = 165 and "Save" spans 172 to 197, which leaves a gap on both
    // sides before "Load" at 200.
    EXPECT_FALSE(save.intersects(box("Title:")->geometry()));
    EXPECT_FALSE(save.intersects(control(Button, "Load")->geometry()));

    auto *shape = qobject_cast<Shape *>(form->skinPart(SkinPart::Frame));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->borderColor(), 0x00C00000u);
    EXPECT_EQ(shape->fillColor(), 0x00FF8080u);
    EXPECT_TRUE(shape->fillStyleSolid());
    // Qt keeps sibling widgets in stacking order, lowest first, so the first direct child is the
    // one behind the rest.
    EXPECT_EQ(form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).first(), shape)
        << "the frame lies behind every other control";
}

// The "x" texts put in before each click make an emptied box differ from one left alone. The first
// file is a bare 128-byte tag with no audio before it. The wav holds a valid tag too, so only its
// name can be the reason for empty boxes. None of these cases may raise a message.
TEST_F(TagWindowTest, LoadFillsTheBoxesOrEmptiesThem) {
    struct Case {
        const char *what;
        QString name;
        QByteArray bytes;
        QStringList want;
    };
    const Case cases[] = {
        {"tagged mp3",
         "song.mp3",
         TagFiles::tag("  Song ", "Art", "Alb\0um", "1999", "Com", 17),
         {"Song", "Art", "Alb", "1999", "Com"}},
        {"no tag", "plain.mp3", TagFiles::audio(500), empty},
        {"no mp3 by name", "clip.wav", TagFiles::tag("Song"), empty},
        {"missing", "gone.mp3", QByteArray(), empty},
        {"no file chosen", QString(), QByteArray(), empty},
    };
    for (const Case &c : cases) {
        current = c.name.isEmpty() ? QString() : dir.filePath(c.name);
        // Rows without bytes write nothing, so "gone.mp3" stays missing.
        if (!c.bytes.isEmpty())
            file(c.name, c.bytes);
        fillBoxes({"x", "x", "x", "x", "x"});
        click("Load");
        EXPECT_EQ(boxes(), c.want) << c.what;
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(TagWindowTest, LoadThatCannotReadReportsTheFileAndEmptiesTheBoxes) {
    const QString target = TagFiles::shortReadingFile();
    if (target.isEmpty())
        GTEST_SKIP() << "no file that reads shorter than its size";
    current = dir.filePath("unreadable.mp3");
    // The link supplies the .mp3 name that the target lacks; without it "Load" would empty the
    // boxes without a message, as it does for the wav.
    ASSERT_TRUE(QFile::link(target, current));
    fillBoxes({"x", "x", "x", "x", "x"});
    click("Load");
    EXPECT_EQ(boxes(), empty);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().at(0).prompt.contains(current));
    EXPECT_EQ(messages.messages().at(0).title, "Kovra");
    // Still usable: a good file loads.
    current = file("song.mp3", TagFiles::tag("Song"));
    click("Load");
    EXPECT_EQ(boxes().first(), "Song");
}

// Covers trimming, cutting and what must survive. The spaces around the title are gone after
// reloading, 31 letters come back as 30 and "20245" as "2024".
TEST_F(TagWindowTest, SaveWritesTheBoxesAndLoadShowsThemAgain) {
    current = file("song.mp3", TagFiles::audio(2000) + TagFiles::tag("Old", "", "", "", "", 42));
    const QByteArray before = TagFiles::read(current);
    fillBoxes({" New title ", "Artist", QString(31, u'a'), "20245", ""});
    click("Save");
    EXPECT_TRUE(messages.messages().isEmpty());
    const QByteArray after = TagFiles::read(current);
    ASSERT_EQ(after.size(), before.size());
    // The last 125 bytes are the tag without its 3-byte "TAG" header, so this compares all the
    // audio and the header as well.
    EXPECT_EQ(after.left(before.size() - 125), before.left(before.size() - 125));
    EXPECT_EQ(static_cast<quint8>(after.back()), 42);
    fillBoxes({"x", "x", "x", "x", "x"});
    click("Load");
    EXPECT_EQ(boxes(), (QStringList{"New title", "Artist", QString(30, u'a'), "2024", ""}));
}

// The comment box is never edited here, so saving must put back all 30 comment bytes, including
// the two that are not text. The explicit length of 2 is needed because the literal begins with a
// NUL.
TEST_F(TagWindowTest, ATitleChangedAndSavedKeepsTheTrackNumber) {
    // Track 5 in the comment's last two bytes, as ID3v1.1 keeps it.
    const QByteArray comment = TagFiles::field("Live", 28) + QByteArray("\0\x05", 2);
    current = file("song.mp3",
                   TagFiles::audio(2000) + TagFiles::tag("Old", "Art", "Alb", "1999", comment, 17));
    click("Load");
    ASSERT_TRUE(boxes().at(4).startsWith("Live"));
    box("Title:")->setText("New title");
    click("Save");
    EXPECT_TRUE(messages.messages().isEmpty());
    const QByteArray tag = TagFiles::read(current).right(128);
    EXPECT_EQ(tag.mid(3, 30), TagFiles::field("New title", 30));
    // The comment starts after the header, three 30-byte fields and the year: 3 + 90 + 4 = 97.
    EXPECT_EQ(tag.mid(97, 30), comment);
    EXPECT_EQ(quint8(tag.back()), 17);
}

// The recorder is not cleared between the two saves, so the second message is at index 1. A
// refused save must neither create the file nor lose what was typed.
TEST_F(TagWindowTest, SaveWithoutAFileOrToAFileItCannotWriteSaysSo) {
    fillBoxes({"T", "A", "B", "Y", "C"});
    click("Save");
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().at(0).prompt, "No file to save to");

    current = dir.filePath("missing.mp3");
    click("Save");
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_TRUE(messages.messages().at(1).prompt.contains(current));
    EXPECT_FALSE(QFileInfo::exists(current));
    EXPECT_EQ(boxes(), (QStringList{"T", "A", "B", "Y", "C"}));
}

TEST_F(TagWindowTest, UnderscoreMinimisesAndXDiscardsTheWindow) {
    form->show();
    click("_");
    EXPECT_TRUE(form->windowState() & Qt::WindowMinimized);
    ASSERT_TRUE(form);
    click("X");
    // A deferred deletion waits for its own event, which is delivered here by hand because no
    // event loop is running. Without this the pointer could still be set at the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// "Save" writes only to the file whose tag the boxes show, and only to an
// MP3: a player that moved on, or a current file that is no MP3, gets one
// message and no byte changes anywhere.
TEST_F(TagWindowTest, SaveWritesOnlyToTheMp3WhoseTagTheBoxesShow) {
    struct Case {
        const char *what;
        QString at;      // current when the boxes were filled
        bool viaLoad;    // filled by "Load", else the window opened empty
        QString then;    // current at "Save"
        QString written; // the one file that changes, or none
        QStringList inMessage;
    };
    // When the player has moved on, the message must name both files: the one the boxes belong to
    // and the one now current.
    const Case cases[] = {
        {"opened empty, then Save", "a.mp3", false, "a.mp3", "a.mp3", {}},
        {"opened empty on an untagged mp3", "b.mp3", false, "b.mp3", "b.mp3", {}},
        {"Load, then Save", "a.mp3", true, "a.mp3", "a.mp3", {}},
        {"opened empty, then the next mp3", "a.mp3", false, "b.mp3", "", {"a.mp3", "b.mp3"}},
        {"Load, then the next mp3", "a.mp3", true, "b.mp3", "", {"a.mp3", "b.mp3"}},
        {"Load, then a wav", "a.mp3", true, "x.wav", "", {"a.mp3", "x.wav"}},
        {"Load, then a playlist", "a.mp3", true, "list.m3u", "", {"a.mp3", "list.m3u"}},
        {"Load of a tagged wav", "x.wav", true, "x.wav", "", {"x.wav", "not an MP3"}},
        {"opened empty on a playlist", "list.m3u", false, "list.m3u", "", {"list.m3u"}},
    };
    const QList<QPair<QString, QByteArray>> files = {
        {"a.mp3", TagFiles::audio(1000) + TagFiles::tag("Old")},
        {"b.mp3", TagFiles::audio(900)},
        {"x.wav", TagFiles::audio(700) + TagFiles::tag("Wave")},
        {"list.m3u", "a.mp3\nb.mp3\n"},
    };
    for (const Case &c : cases) {
        // The files are written anew for each case, as an earlier save may have changed them.
        QMap<QString, QByteArray> before;
        for (const auto &[name, bytes] : files)
            before[name] = TagFiles::read(file(name, bytes));
        messages.messages().clear();
        // A window remembers which file its boxes belong to, so each case needs a new one. That
        // file is not fixed at construction: in the second case current still names a.mp3 here,
        // yet b.mp3 must be written. Hence current is set to c.at before "Load" or show().
        delete form;
        form = new TagWindow([this] { return current; }, messages);

        current = dir.filePath(c.at);
        if (c.viaLoad)
            click("Load");
        else
            form->show();
        current = dir.filePath(c.then);
        fillBoxes({"New", "Artist", "Album", "2024", "Comment"});
        click("Save");

        for (const auto &[name, bytes] : files) {
            const QByteArray after = TagFiles::read(dir.filePath(name));
            if (name != c.written) {
                EXPECT_EQ(after, before[name]) << c.what << ": " << name.toStdString();
                continue;
            }
            // For the tagged a.mp3 this keeps 1128 - 125 = 1003 bytes, the audio and "TAG". The
            // untagged b.mp3 has its first 775 bytes compared; it grows by 128 to 1028, so its
            // title starts at 903, after 900 bytes of audio and the header.
            const qsizetype kept = before[name].size() - 125;
            EXPECT_EQ(after.left(kept), before[name].left(kept)) << c.what;
            EXPECT_EQ(after.mid(after.size() - 125, 30), TagFiles::field("New", 30)) << c.what;
        }
        if (c.inMessage.isEmpty()) {
            EXPECT_TRUE(messages.messages().isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(messages.messages().size(), 1) << c.what;
        for (const QString &part : c.inMessage)
            EXPECT_TRUE(messages.messages().at(0).prompt.contains(part))
                << c.what << ": " << messages.messages().at(0).prompt.toStdString();
    }
}

// A character with no ID3v1 byte goes in as "?" and the user is told once,
// after the save; characters cut off by the field's width are not saved and
// need no word.
TEST_F(TagWindowTest, SaveSaysOnceWhenCharactersWentInAsQuestionMarks) {
    struct Case {
        const char *what;
        QStringList boxes;
        QByteArray title; // the title field's bytes as saved
        bool told;
    };
    // The 31st character has no Latin-1 byte but lies beyond the 30-byte field, so it must not
    // cause a message.
    const QString cut = QString(30, u'a') + QStringLiteral("\u65e5");
    // A "?" the user typed, as in the first comment, does not count as a replacement. The literal
    // "\xdc" is split from "ber" because b and e are hex digits and would be read as part of the
    // escape. In the last row the year's fifth character is cut off in the same way as the title's
    // 31st.
    const Case cases[] = {
        {"Latin-1 only",
         {"\u00dcber", "Caf\u00e9", "", "", "a?"},
         "\xdc"
         "ber",
         false},
        {"CJK title", {"\u65e5\u672c", "", "", "", ""}, "??", true},
        {"in two boxes", {"\u65e5", "\u65e5", "", "", ""}, "?", true},
        {"emoji in the comment", {"T", "", "", "", "\U0001F3B5"}, "T", true},
        {"only past the width", {cut, "", "", "2024\u5e74", ""}, cut.left(30).toLatin1(), false},
    };
    for (const Case &c : cases) {
        current = file("song.mp3", TagFiles::audio(300));
        messages.messages().clear();
        fillBoxes(c.boxes);
        click("Save");
        const QByteArray after = TagFiles::read(current);
        // The untagged file gains a whole tag at its end, so the title begins at 303. This check
        // is fatal, so the offsets below are used only on a file of the right length.
        ASSERT_EQ(after.size(), 300 + 128) << c.what;
        EXPECT_EQ(after.mid(300 + 3, 30), TagFiles::field(c.title, 30)) << c.what;
        if (!c.told) {
            EXPECT_TRUE(messages.messages().isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(messages.messages().size(), 1) << c.what;
        EXPECT_EQ(messages.messages().at(0).prompt,
                  "Characters that an ID3v1 tag cannot hold were saved as ?")
            << c.what;
    }
}
