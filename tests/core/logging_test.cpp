// The logging categories: failures show by default, the steps only when
// QT_LOGGING_RULES (or the same rules set here) turns debug on.
#include "logging.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

TEST(Logging, QuietBelowInfoUntilTheRulesTurnDebugOn) {
    // The two arrays run in parallel: names[i] belongs to categories[i].
    const QLoggingCategory *categories[] = {&kovraPlayback(), &kovraSkins(), &kovraTags(),
                                            &kovraDesktop()};
    const char *names[] = {"kovra.playback", "kovra.skins", "kovra.tags", "kovra.desktop"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(categories[i]->categoryName(), names[i]);
        EXPECT_TRUE(categories[i]->isInfoEnabled()) << names[i];
        EXPECT_TRUE(categories[i]->isWarningEnabled()) << names[i];
        // Holds only while the environment sets no rules of its own, as QT_LOGGING_RULES could
        // turn debug on from the start.
        EXPECT_FALSE(categories[i]->isDebugEnabled()) << names[i];
    }
    QLoggingCategory::setFilterRules(QStringLiteral("kovra.*.debug=true"));
    for (const QLoggingCategory *category : categories)
        EXPECT_TRUE(category->isDebugEnabled()) << category->categoryName();
    // Filter rules apply to the whole process, so they are taken back for the tests that follow;
    // categories already in use change at once.
    QLoggingCategory::setFilterRules(QString());
    for (const QLoggingCategory *category : categories)
        EXPECT_FALSE(category->isDebugEnabled()) << category->categoryName();
}
