// The calculator's one top-level window: skin, layout and fonts, the screen's windows, keys, menu and groups.
#pragma once
#include "ScreenState.h"
#include "platform/classlib/CDialog.h"

#include <memory>
#include <string>
#include <vector>

class CalculatorCore;
class KeyClick;
class SkinBitmap;
class StringUtil;
class SysUtil;

class MainDialog : public CDialog {
public:
    static MainDialog* GetInstance();
    static void DestroyInstance();
    ~MainDialog() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Skin file, button file and layout file; 0 when one could not be read (reported, the run ends).
    int LoadSkin();
    void LoadGroupNames(int count);
    void CreateFonts();
    void CreateScreenWindows();
    void DestroyScreenWindows();
    void LayoutWindows();
    void BuildMenu();
    void FreeMenuEntries();
    void SelectGroup();
    // Places the main keypad under the group band of the selected kind (the band is narrower in landscape
    // and on a square screen while a keypad group shows); lays its keys out again when it moved.
    void PlaceMainKeypad();

    int OnKeyPressed(int group, int code);
    void OnChar(wchar_t character);
    void OnKeyUp(UINT key);
    int OnMenuCommand(int position);
    // The options sheet, then the rebuild its changes need.
    void RunOptions();
    int ShowHelp();

    // The group kinds of the menu positions: the stored menu items this program has windows for.
    const std::vector<int>& MenuKinds() const { return menuKinds_; }
    int SelectedKind() const;
    const std::wstring& Title(int kind) const { return titles_[kind]; }
    const std::wstring& Section(int kind) const { return sections_[kind]; }
    int LayoutGroupCount() const { return layoutGroups_; }
    CalculatorCore& Core() { return *core_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void FitToWorkArea() override;

private:
    MainDialog();

    void ReportReadError(const wchar_t* what);
    void SetIcons();
    void PlaceDialog();
    void OnPaint();
    void OnPlaceWindows();
    GroupWindow* CreateGroupWindow(int kind);
    void PlaceGroupWindow(GroupWindow* window, int kind);
    int GroupBandHeight(int kind) const;
    void ShowKindWindows(int kind, int show);
    void Redraw();
    void StepGroup(int direction);
    int SwitchPending() const;
    int UsableKind(uint32_t kind) const;

    std::unique_ptr<CalculatorCore> core_;
    std::unique_ptr<KeyClick> click_;
    HICON icon_;
    int previousSelection_;
    SysUtil* sys_;
    StringUtil* strings_;
    SkinBitmap* wideBackground_;
    HWND sipButton_;
    int layoutGroups_;
    int keyTextWeight_;
    int lastScreenWidth_;
    std::wstring sections_[kGroupKinds];
    std::wstring titles_[kGroupKinds];
    std::vector<int> menuKinds_;
    int skinFailed_;
};
