// File names as bytes: every name the file system can hold comes back as
// the same bytes, through text and through file URIs.
#include "localname.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// A QString cannot hold arbitrary bytes as they are, so decode has to keep invalid ones in a form
// that encode can turn back. display is for reading only: each invalid byte becomes one U+FFFD, so
// the cut sequence E2 82 shows two, and the original can no longer be told from it.
TEST(LocalName, EveryByteSequenceComesBackAsItWas) {
    struct Case {
        const char *what;
        QByteArray bytes;
        QString shown; // as people read it
    } cases[] = {
        {"ASCII", "/m/a b.wav", "/m/a b.wav"},
        {"UTF-8", "/m/caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5.mp3",
         QString::fromUtf8("/m/café € 🎵.mp3")},
        {"Latin-1", "/m/caf\xe9.wav", QString::fromUtf8("/m/caf\xef\xbf\xbd.wav")},
        {"an overlong slash", "/m/\xc0\xaf", QString::fromUtf8("/m/\xef\xbf\xbd\xef\xbf\xbd")},
        {"a surrogate in UTF-8", "/\xed\xa0\x80",
         QString::fromUtf8("/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd")},
        {"a cut sequence", "/a\xe2\x82", QString::fromUtf8("/a\xef\xbf\xbd\xef\xbf\xbd")},
        {"a lone continuation byte", "/\x80x", QString::fromUtf8("/\xef\xbf\xbdx")},
        // Text that holds such a character itself is still told apart.
        {"the escape's own UTF-8", "/\xed\xb3\xa9",
         QString::fromUtf8("/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = LocalName::decode(c.bytes);
        EXPECT_EQ(LocalName::encode(name), c.bytes);
        EXPECT_EQ(LocalName::display(name), c.shown);
        EXPECT_EQ(LocalName::fromUri(LocalName::fileUri(name)), name);
    }
    EXPECT_EQ(LocalName::decode("/m/caf\xc3\xa9"), QString::fromUtf8("/m/café"));
    // Taking the last part of a path must leave the undecodable byte intact.
    EXPECT_EQ(LocalName::fileName(LocalName::decode("/m/caf\xe9.wav")),
              LocalName::decode("caf\xe9.wav"));
}

// A path comes back only when the host is empty or localhost, in either case of letters. The
// fragment after "#" is dropped, a "%" without two hex digits stays as it is, and an encoded NUL
// is refused because no file name can hold one.
TEST(LocalName, FileUrisWithAndWithoutAHost) {
    struct Case {
        const char *uri;
        std::optional<QByteArray> path;
    } cases[] = {
        {"file:///m/caf%E9.wav", QByteArray("/m/caf\xe9.wav")},
        {"file:///m/caf%C3%A9.wav", QByteArray("/m/caf\xc3\xa9.wav")},
        {"file://localhost/m/a%20b.wav", QByteArray("/m/a b.wav")},
        {"FILE://LocalHost/m/a.wav", QByteArray("/m/a.wav")},
        {"file:/m/a.wav", QByteArray("/m/a.wav")},
        {"file:///m/%23%25.wav#part", QByteArray("/m/#%.wav")},
        {"file:///m/100%.wav", QByteArray("/m/100%.wav")},
        {"file://otherhost/m/a.wav", std::nullopt},
        {"file://localhost", std::nullopt},
        {"file:///m/a%00b.wav", std::nullopt},
        {"http://radio.example/a.mp3", std::nullopt},
        {"/m/a.wav", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uri);
        const std::optional<QString> path = LocalName::fromUri(QString::fromLatin1(c.uri));
        // Stops here on a mismatch, so that c.path has a value whenever path has one.
        ASSERT_EQ(path.has_value(), c.path.has_value());
        if (path) {
            EXPECT_EQ(LocalName::encode(*path), *c.path);
        }
    }
    // The raw byte is written as %E9 and not as the UTF-8 pair %C3%A9, which would name another
    // file.
    EXPECT_EQ(LocalName::fileUri(LocalName::decode("/m/a b#\xe9.wav")),
              "file:///m/a%20b%23%E9.wav");
}

TEST(LocalName, ALatin1NameOnDiskIsAFile) {
    QTemporaryDir dir;
    // The path is joined as bytes and opened with the system call, so that no text conversion
    // touches the name.
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xe9.wav";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(LocalName::isFile(LocalName::decode(name)));
    EXPECT_FALSE(LocalName::isFile(QString::fromLocal8Bit(name))) << "Qt's own decoding loses it";
    // A folder exists but does not count as a file.
    EXPECT_FALSE(LocalName::isFile(dir.path()));
    ::unlink(name.constData()); // Qt could not remove it either
}
