// Registry with device rules: leading backslashes, deletion of whole trees.
#include "platform/wince/DeviceRegistry.h"

#include <gtest/gtest.h>

TEST(DeviceRegistry, LeadingBackslashAndTreeDeletion)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Creating the leaf also creates the missing keys above it, which gives the deletion below a
    // nested tree.
    ASSERT_EQ(ERROR_SUCCESS, CeRegCreateKeyEx(HKEY_CURRENT_USER, L"\\Software\\FvTest\\Tree\\Leaf", KEY_ALL_ACCESS,
                                              &key, &disposition));
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, CeRegOpenKeyEx(HKEY_CURRENT_USER, L"\\Software\\FvTest\\Tree", 0, KEY_READ, &key));
    RegCloseKey(key);

    // Plain RegDeleteKey refuses a key that has subkeys; here Tree and Leaf must go with it.
    EXPECT_EQ(ERROR_SUCCESS, CeRegDeleteKey(HKEY_CURRENT_USER, L"\\Software\\FvTest"));
    // Leaving out the backslash shows that both spellings name the same key.
    EXPECT_NE(ERROR_SUCCESS, CeRegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\FvTest", 0, KEY_READ, &key));
    EXPECT_NE(ERROR_SUCCESS, CeRegDeleteKey(HKEY_CURRENT_USER, L"Software\\FvTest"));
    // Without its leading backslash this path is empty and would mean the root key itself, so it
    // is refused as a bad parameter.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, CeRegDeleteKey(HKEY_CURRENT_USER, L"\\"));
}
