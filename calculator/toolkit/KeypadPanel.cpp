// Keypad groups: grid layout from the layout file or the custom groups, drawing and stylus routing.
#include "KeypadPanel.h"

#include "platform/wince/ScreenMetrics.h"
#include "SysUtil.h"

#include <algorithm>
#include <cwchar>

namespace {

// Builds a grid of SkinButton objects for a named group and passes drawing and stylus events on to
// them. Layout drops the old keys, takes the count from ButtonCount, the grid from GridForCount
// and a name per cell from ButtonName. Custom groups are read through this pointer, which is not
// owned and must stay valid while it is set; other groups come from the shared LayoutIni document.
// After a tap the panel remembers the key that took it, so that later moves and the release go to
// the same key.
const CustomKeyGroups* g_custom = nullptr;

int CustomIndex(const wchar_t* group)
{
    static const wchar_t* const kNames[] = {L"Custom1", L"Custom2", L"Custom3"};
    for (int i = 0; i < 3; ++i)
        if (group && wcscmp(group, kNames[i]) == 0) return i;
    return -1;
}

} // namespace

void SetCustomKeyGroups(const CustomKeyGroups* groups) { g_custom = groups; }

IniDocument& LayoutIni()
{
    static IniDocument document;
    return document;
}

KeypadGrid GridForCount(int count, bool mainGroup)
{
    // In each entry columns times rows equals the count, and the largest fills kMaxKeys exactly;
    // Layout relies on this to stay inside keys_. An unlisted count, such as 7, gets the 5 by 2
    // grid below.
    static const struct {
        int count;
        KeypadGrid grid;
    } kGrids[] = {{12, {6, 2, 1}}, {15, {5, 3, 2}}, {18, {6, 3, 3}}, {20, {5, 4, 4}},
                  {24, {6, 4, 5}}, {32, {8, 4, 6}}, {40, {10, 4, 7}}};
    KeypadGrid grid = {5, 2, 0};
    for (const auto& g : kGrids)
        if (g.count == count) grid = g.grid;
    if (mainGroup) grid.gridKind = 8;
    return grid;
}

KeypadPanel::KeypadPanel() : count_(0), keys_(), capture_(0), captured_(0) {}

KeypadPanel::~KeypadPanel() { Clear(); }

void KeypadPanel::Clear()
{
    for (SkinButton*& key : keys_) {
        delete key;
        key = nullptr;
    }
    count_ = 0;
    capture_ = 0;
    captured_ = 0;
}

int KeypadPanel::ButtonCount(const wchar_t* group)
{
    int count = 24;
    const int custom = CustomIndex(group);
    if (custom >= 0) {
        // The cap is applied while the count is still unsigned, so 3000000000 becomes 40 and not a
        // negative int.
        count = g_custom ? int(std::min<uint32_t>(g_custom->counts[custom], kMaxKeys)) : 0;
    } else {
        LayoutIni().GetInt(group, L"NumberOfButtons", &count, 24);
    }
    return std::clamp(count, 0, int(kMaxKeys));
}

std::wstring KeypadPanel::ButtonName(int index, const wchar_t* group)
{
    const int custom = CustomIndex(group);
    if (custom >= 0) {
        if (!g_custom || index < 0 || index >= CustomKeyGroups::kKeys) return L"";
        return g_custom->names[custom][index];
    }
    wchar_t key[16];
    // Indexes start at 0 but the entries at Btn1, so index 9 reads Btn10.
    swprintf(key, 16, L"Btn%d", index + 1);
    wchar_t value[IniDocument::kMaxTextLength + 1];
    LayoutIni().GetString(group, key, value, L"Plus");
    return value;
}

int KeypadPanel::Layout(UINT message, HWND window, HWND notify, const wchar_t* group)
{
    RECT client = {};
    GetClientRect(window, &client);
    Clear();
    count_ = ButtonCount(group);
    const KeypadGrid grid = GridForCount(count_, group && wcscmp(group, L"Main") == 0);
    const int g = CeScaleDesign(3), m = CeScaleDesign(1);
    // Gaps and margins come off before the division, and the remainder stays unused at the right
    // edge. With a width of 240, 5 columns, g = 3 and m = 1 a key is (240 - 2 - 12) / 5 = 45 wide,
    // and the last one spans 193 to 238.
    const int kw = (client.right - 2 * m - (grid.columns - 1) * g) / grid.columns;
    const int kh = (client.bottom - 2 * m - (grid.rows - 1) * g) / grid.rows;
    for (int y = 0; y < grid.rows; ++y)
        for (int x = 0; x < grid.columns; ++x) {
            const int i = y * grid.columns + x;
            RECT r;
            r.left = (g + kw) * x + m;
            r.top = (g + kh) * y + m;
            r.right = r.left + kw;
            r.bottom = r.top + kh;
            if (i == 9) Sleep(1);
            const std::wstring name = ButtonName(i, group);
            // Stopping here leaves count_ at the group's full count, so Key() can return null for
            // an index below Count().
            if (name.empty()) return 0;
            keys_[i] = new SkinButton();
            keys_[i]->Create(r, name.c_str(), window, notify, message, grid.gridKind, 1);
        }
    return 1;
}

void KeypadPanel::Draw(HDC dc, const RECT& clip, int force)
{
    for (SkinButton* key : keys_)
        if (key) key->Draw(dc, clip, force);
}

void KeypadPanel::OnMouseDown(POINT p)
{
    for (int i = 0; i < kMaxKeys; ++i)
        if (keys_[i] && keys_[i]->OnMouseDown(p)) {
            captured_ = i;
            capture_ = 1;
            return;
        }
}

void KeypadPanel::OnMouseUp(POINT p)
{
    // captured_ is a valid index even before the first tap, since Clear sets it to 0; the key
    // itself may still be null.
    SkinButton* key = keys_[captured_];
    if (key) key->OnMouseUp(p);
    capture_ = 0;
}

void KeypadPanel::OnMouseMove(POINT p)
{
    // Moves within the key keep it pressed; the move that leaves it releases it, and the panel lets go.
    SkinButton* key = keys_[captured_];
    if (capture_ && key && key->OnMouseMove(p)) capture_ = 0;
}

int KeypadPanel::HitTest(POINT p) const
{
    for (int i = 0; i < kMaxKeys; ++i) {
        if (!keys_[i]) continue;
        const RECT r = keys_[i]->GetRect();
        if (SysUtil::PointInRect(p.x, p.y, r.left, r.top, r.right, r.bottom)) return i;
    }
    // kNoKey lies outside the key indexes, so Key() turns it into null and the position and size
    // getters answer -1.
    return kNoKey;
}

POINT KeypadPanel::GetButtonPos(int index) const
{
    const SkinButton* key = Key(index);
    return key ? key->GetPosition() : POINT{-1, -1};
}

int KeypadPanel::GetButtonWidth(int index) const
{
    const SkinButton* key = Key(index);
    return key ? key->GetRect().right - key->GetRect().left : -1;
}

int KeypadPanel::GetButtonHeight(int index) const
{
    const SkinButton* key = Key(index);
    return key ? key->GetRect().bottom - key->GetRect().top : -1;
}
