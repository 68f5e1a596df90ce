// One keypad group laid out as a grid of keys over a window's client area; not a window itself.
#pragma once
#include "IniDocument.h"
#include "SkinButton.h"

#include <string>

// The user's three custom groups: key counts and key names (owned by the settings).
struct CustomKeyGroups {
    static constexpr int kGroups = 3;
    static constexpr int kKeys = 40;
    const uint32_t* counts;                   // kGroups counts
    const std::wstring (*names)[kKeys];       // kGroups rows of kKeys names
};

class KeypadPanel {
public:
    static constexpr int kMaxKeys = 40;
    static constexpr int kNoKey = 99;

    KeypadPanel();
    virtual ~KeypadPanel();
    KeypadPanel(const KeypadPanel&) = delete;
    KeypadPanel& operator=(const KeypadPanel&) = delete;

    void Clear();
    // Counts above kMaxKeys are capped; negative ones count as none.
    int ButtonCount(const wchar_t* group);
    std::wstring ButtonName(int index, const wchar_t* group);
    // 0 when a key name is empty (the keys made so far stay).
    int Layout(UINT message, HWND window, HWND notify, const wchar_t* group);
    void Draw(HDC dc, const RECT& clip, int force);
    void OnMouseDown(POINT p);
    void OnMouseUp(POINT p);
    void OnMouseMove(POINT p);
    int HitTest(POINT p) const;
    POINT GetButtonPos(int index) const;
    int GetButtonWidth(int index) const;
    int GetButtonHeight(int index) const;
    int Count() const { return count_; }
    SkinButton* Key(int index) const { return index >= 0 && index < kMaxKeys ? keys_[index] : nullptr; }

private:
    int count_;
    SkinButton* keys_[kMaxKeys];
    int capture_;
    int captured_;
};

// Where the panels find the custom groups; null means none (every custom group has no keys).
void SetCustomKeyGroups(const CustomKeyGroups* groups);

// The keypad layout file, loaded by the main dialog.
IniDocument& LayoutIni();

struct KeypadGrid {
    int columns;
    int rows;
    int gridKind;
};
// The grid of a key count ("Main" keeps the grid of its count with grid kind 8).
KeypadGrid GridForCount(int count, bool mainGroup);
