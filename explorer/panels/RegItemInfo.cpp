// Registry-mode helpers shared by the list and the tree.
#include "explorer/panels/RegItemInfo.h"

#include "explorer/core/RegistryHelpers.h"

// Differs from the tree's table only in the order of the middle two keys, so an index into one
// must not be used with the other.
const REGROOTNAME kRegListRoots[4] = {{HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT"},
                                      {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE"},
                                      {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER"},
                                      {HKEY_USERS, L"HKEY_USERS"}};
const REGROOTNAME kRegTreeRoots[4] = {{HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT"},
                                      {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER"},
                                      {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE"},
                                      {HKEY_USERS, L"HKEY_USERS"}};

const wchar_t* GetRootKeyName(HKEY root)
{
    for (const REGROOTNAME& entry : kRegListRoots)
        if (entry.root == root) return entry.name;
    // A handle outside the four roots, null included, gives an empty name, not a null pointer.
    return L"";
}

void AppendKeyComponent(CString& path, const wchar_t* name)
{
    // The empty test guards the index, which would be -1 for an empty path.
    if (path.IsEmpty() || path[path.GetLength() - 1] != L'\\') path += L'\\';
    path += name;
}

CString NearestExistingKey(HKEY root, const wchar_t* path)
{
    CString key = path ? path : L"";
    // A negative count stands for a key that can't be opened. With only "\A" left, "\A\B\C" is cut
    // to "\A\B" and then to "\A", which is returned.
    while (!key.IsEmpty() && key != L"\\" && CountRegSubKeys(key, root) < 0) {
        const int cut = key.ReverseFind(L'\\');
        // A backslash at position 0, or none at all, leaves no parent name, so the result becomes
        // the root key's empty path and the loop ends.
        key = cut > 0 ? key.Left(cut) : CString();
    }
    return key;
}
