// The base of the calculator's worksheets: labelled value rows shown four at a time over the display and group
// band, a keypad of skinned buttons, a status line, and the link to the calculator display, whose value the
// selected row mirrors.
#pragma once
#include "SkinButton.h"
#include "SkinFrame.h"
#include "WorksheetField.h"
#include "platform/classlib/CDialog.h"

#include <string>
#include <vector>

class CalculatorCore;
class SkinBitmap;
class SysUtil;

// Key group 12 codes of the worksheets' own buttons.
enum WorksheetKey {
    kWsUp = 0, kWsDown = 1, kWsClear = 2, kWsCalc = 3, kWsGraph = 4, kWsLoad = 5, kWsSave = 6, kWsOptions = 7,
    kWsNext = 8, kWsBack = 9
};
constexpr int kWorksheetKeyGroup = 12;

class WorksheetDialog : public CDialog {
public:
    static constexpr int kMaxButtons = 10;
    static constexpr int kVisibleRows = 4;

    explicit WorksheetDialog(SkinBitmap* background);
    ~WorksheetDialog() override;

    BOOL OnInitDialog() override;
    // No controls: keys go on to the main dialog.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

    // A key of the worksheet's own buttons; other groups go to the main dialog.
    virtual int OnCommand(int group, int code);
    // After every key the main dialog gave to the calculator core.
    virtual void Redraw();
    // Up and Down move the selection (storing the row left); other keys redraw.
    virtual void OnKey(UINT key);
    // Stores the selected row's text into the worksheet's data before it is left, solved or closed; a value
    // the data refuse is replaced by what they hold, with a note in the status line.
    virtual void CommitSelected() {}

    int SelectedField() const { return firstRow_ + selectedRow_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual void InitButtons();
    virtual void LayoutButtons(int width, int height);
    virtual void InitFields();
    virtual void PaintFields(HDC dc);
    virtual void PaintButtons(HDC dc, const RECT& clip);
    virtual void PaintDecoration(HDC dc);
    // Copies the calculator display's full value into the selected row.
    virtual void TakeDisplayValue();
    virtual void LoadFromRegistry() {}
    // 1 when every input was written.
    virtual int SaveToRegistry() { return 1; }
    // Saves the inputs whenever a row is left; the first failure is noted on the status line.
    void SaveInputs();
    virtual int OnButtonDown(POINT p);
    virtual int OnButtonUp(POINT p);
    virtual void OnButtonMove(POINT p);

    // Left strip, help mark and rows; 1 when the tap was taken.
    int HitTestFields(POINT p);
    void ShowHelp();
    void PaintStatus(HDC dc);
    void DrawArrow(HDC dc, int x, int top, int up);
    // A design-pixel text in the worksheet's face; alignment as SysUtil::DrawSkinText.
    void Text(HDC dc, int x, int y, int height, int weight, COLORREF color, const std::wstring& text, int alignment);
    // Puts a value on the calculator display.
    void ShowOnDisplay(const std::wstring& text);
    // The display's unformatted value (full precision, no separators).
    std::wstring DisplayValue() const;
    // The options of the main dialog's menu, on their Advanced page.
    void RequestOptions();
    void ResetSelection();
    // A note on the status line until the next key or move ("" clears it).
    void SetNote(const std::wstring& note) { note_ = note; }
    void AddField(const std::wstring& label, const std::wstring& value, int type);
    void CreateButtonSet(SkinButton* buttons, const std::vector<std::wstring>& names, int width, int height);
    CalculatorCore& Core() const;

    std::vector<WorksheetField> fields_;
    int firstRow_;
    int selectedRow_;
    std::vector<std::wstring> buttonNames_;
    SkinButton buttons_[kMaxButtons];
    int buttonCount_;
    int showStatus_;
    COLORREF textColor_;
    COLORREF color1_;
    std::wstring font_;
    SkinBitmap* background_;
    SysUtil* sys_;
    std::wstring note_;
    int saveFailureNoted_ = 0;

    // The rows as "label=value" joined by "|" (the selected one marked "*"), then the note, as the window's
    // text: for readers of the screen.
    void PublishText();

private:
    void Paint(HDC target, const RECT& paintRect);
    void LayoutSkin();

    SkinFrame frame_;
};
