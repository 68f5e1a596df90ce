// Attribute letters.
#include "explorer/panels/AttributeText.h"

#include "explorer/storage/FatFindData.h"

namespace {

// Turns attribute bits into a text of fixed length by walking a table and adding one character per
// entry, the letter or a dot. The table alone sets the order and length, so both formats share
// FormatLetters. Attributes 0x21 give ".a...r..." from the file table and ".a...r.." from the FAT
// table.
struct Letter {
    wchar_t letter;
    DWORD bit;  // 0: always "."
};

const Letter kFileLetters[] = {{L'd', 0x10}, {L'a', 0x20}, {L'c', 0x800}, {L'e', 0x40}, {L'h', 0x2},
                               {L'r', 0x1},  {L's', 0x4},  {L't', 0x100}, {L'i', 0x40}};
const Letter kFatLetters[] = {{L'd', 0x10}, {L'a', 0x20}, {L'.', 0}, {L'.', 0},
                              {L'h', 0x2},  {L'r', 0x1},  {L's', 0x4}, {L'.', 0}};

template <size_t N>
void FormatLetters(const Letter (&letters)[N], DWORD attributes, CString& out)
{
    // The caller's string is emptied first, because the loop only appends.
    out.Empty();
    for (const Letter& l : letters) out += (l.bit && (attributes & l.bit)) ? l.letter : L'.';
}

} // namespace

void FormatAttributeLetters(DWORD attributes, CString& out)
{
    FormatLetters(kFileLetters, attributes, out);
}

void FormatFatAttributeLetters(const FATFINDDATA& entry, CString& out)
{
    FormatLetters(kFatLetters, entry.dwAttributes, out);
}
