// Which of a song's pictures is its cover.
#include "coverchoice.h"

#include <gtest/gtest.h>

namespace {
struct Picture {
    QByteArray data;
    const char *mimeType;
    bool front;
};

TEST(CoverChoice, TheFirstFrontCoverElseTheFirstPicture) {
    // The length is spelled out because the bytes contain NULs: without it the array would stop
    // after the eight-byte signature and lose the IHDR part.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const struct {
        const char *name;
        std::vector<Picture> offered;
        QByteArray data;
        const char *mimeType;
    } cases[] = {
        {"front after others",
         {{"A", "image/gif", false}, {"B", "image/jpeg", true}, {"C", "image/png", true}},
         "B",
         "image/jpeg"},
        {"none marked", {{"A", "image/gif", false}, {"B", "image/jpeg", false}}, "A", "image/gif"},
        {"an empty front", {{"", "image/jpeg", true}, {"A", "image/gif", false}}, "A", "image/gif"},
        {"no type stored", {{png, "", true}}, png, "image/png"},
        {"nothing", {}, "", ""},
    };
    for (const auto &c : cases) {
        CoverChoice choice;
        // The order of offers decides between equals: in the first case B beats the earlier A
        // because it is marked as front, and beats C, marked too, because it came first. A front
        // picture without bytes loses to a plain A.
        for (const Picture &p : c.offered)
            choice.offer(p.data, QString::fromLatin1(p.mimeType), p.front);
        SongInfo info;
        choice.storeIn(info);
        EXPECT_EQ(info.coverBytes, c.data) << c.name;
        EXPECT_EQ(info.coverMimeType, QLatin1String(c.mimeType)) << c.name;
    }
}
} // namespace
