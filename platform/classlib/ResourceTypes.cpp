// Reading the custom-typed resources: toolbars and word blocks.
#include "platform/classlib/ResourceTypes.h"

// Each reader builds on the one before it: the raw bytes are copied out of the module, paired into
// words, then checked and split into the toolbar's fields. A missing resource comes out empty at
// each stage, so the toolbar reader's length test turns it down.
std::vector<BYTE> LoadResourceBytes(HINSTANCE module, UINT id, UINT type)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (!data) return {};
    return std::vector<BYTE>(data, data + SizeofResource(module, found));
}

std::vector<WORD> LoadResourceWords(HINSTANCE module, UINT id, UINT type)
{
    std::vector<BYTE> bytes = LoadResourceBytes(module, id, type);
    std::vector<WORD> words(bytes.size() / 2);
    // Low byte first: the bytes 0x10 0x00 give 16. An odd last byte is dropped.
    for (size_t i = 0; i < words.size(); ++i) words[i] = (WORD)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return words;
}

BOOL LoadToolbarResource(HINSTANCE module, UINT id, ToolbarResource& toolbar)
{
    std::vector<WORD> words = LoadResourceWords(module, id, RT_TOOLBAR_ID);
    // version 1, width, height, count, then count ids
    if (words.size() < 4 || words[0] != 1 || words.size() < 4u + words[3]) return FALSE;
    toolbar.width = words[1];
    toolbar.height = words[2];
    toolbar.commandIds.assign(words.begin() + 4, words.begin() + 4 + words[3]);
    return TRUE;
}
