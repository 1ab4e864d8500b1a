// Libraries opened on first use: the table is filled once, and a missing
// library or function gives no table.
#include "sharedlibrary.h"

#include <gtest/gtest.h>

namespace {
// Table type the tests hand to LazyLibrary. Its one pointer is null until a fill function resolves
// it from the opened library, and the fill's bool decides whether get() gives out the table at
// all.
struct C {
    size_t (*strlen)(const char *) = nullptr;
};
// Shared by both fill functions and kept between tests, so each test sets it to zero before it
// counts.
int fills = 0;
bool fillC(const SharedLibrary &library, C &c) {
    ++fills;
    return library.resolve(c.strlen, "strlen");
}
// Here the library opens but the lookup fails, so the false from resolve() becomes the fill's own
// result.
bool fillMissingFunction(const SharedLibrary &library, C &c) {
    ++fills;
    return library.resolve(c.strlen, "kovra_no_such_function");
}
} // namespace

TEST(LazyLibrary, OpensOnFirstUseAndFillsItsTableOnce) {
    fills = 0;
    const LazyLibrary<C> libc("libc.so.6", RTLD_NOW | RTLD_LOCAL, fillC);
    EXPECT_EQ(fills, 0) << "nothing is opened before it is needed";
    const C *c = libc.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->strlen("kovra"), 5u);
    EXPECT_EQ(libc.get(), c);
    // Two get() calls gave the same address from one fill, so a caller may keep the pointer while
    // the LazyLibrary lives.
    EXPECT_EQ(fills, 1);
}

TEST(LazyLibrary, AMissingLibraryOrFunctionGivesNoTable) {
    fills = 0;
    const LazyLibrary<C> missing("libkovra-missing.so.0", RTLD_NOW | RTLD_LOCAL, fillC);
    EXPECT_EQ(missing.get(), nullptr);
    EXPECT_EQ(missing.get(), nullptr);
    EXPECT_EQ(fills, 0) << "nothing to look up in a library that did not open";

    const LazyLibrary<C> incomplete("libc.so.6", RTLD_NOW | RTLD_LOCAL, fillMissingFunction);
    EXPECT_EQ(incomplete.get(), nullptr);
    EXPECT_EQ(incomplete.get(), nullptr);
    EXPECT_EQ(fills, 1) << "a library that failed is not tried again";

    // Only found when something else loaded it already.
    const LazyLibrary<C> notLoaded("libkovra-missing.so.0", RTLD_LAZY | RTLD_NOLOAD, fillC);
    EXPECT_EQ(notLoaded.get(), nullptr);
    EXPECT_FALSE(SharedLibrary("libkovra-missing.so.0").isOpen());
    // RTLD_NOLOAD opens nothing new; this succeeds because the test process itself already runs on
    // the C library.
    EXPECT_TRUE(SharedLibrary("libc.so.6", RTLD_LAZY | RTLD_NOLOAD).isOpen());
}
