// Toolbars and menu bars written as custom resource types come back word by word.
#include "platform/classlib/ResourceTypes.h"

#include <gtest/gtest.h>

// The resources are read from the test program's own module, so the ids and values expected here
// must match its resource script.
TEST(ResourceTypes, ToolbarAndMenuBarResources)
{
    HINSTANCE self = GetModuleHandleW(nullptr);
    ToolbarResource toolbar;
    ASSERT_TRUE(LoadToolbarResource(self, 298, toolbar));
    EXPECT_EQ(16, toolbar.width);
    EXPECT_EQ(16, toolbar.height);
    // The 0 stays in its place among the ids and still counts as an entry.
    EXPECT_EQ((std::vector<WORD>{32776, 32777, 0, 32779}), toolbar.commandIds);

    EXPECT_FALSE(LoadToolbarResource(self, 299, toolbar)) << "a count beyond the data is refused";
    EXPECT_FALSE(LoadToolbarResource(self, 300, toolbar)) << "missing";
    EXPECT_EQ((std::vector<WORD>{128, 4, 32780, 55071}), LoadResourceWords(self, 128, RT_MENUBAR_ID));
    // Failure shows as an empty vector, as there is no separate result code.
    EXPECT_TRUE(LoadResourceWords(self, 129, RT_MENUBAR_ID).empty());
}
