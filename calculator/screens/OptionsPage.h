// The base of the options dialog's pages: texts in the current language, check boxes and commands.
#pragma once
#include "platform/classlib/CFont.h"
#include "platform/classlib/CPropertyPage.h"

#include <cstddef>
#include <string>
#include <vector>

// A text of the calculator's string tables in the current language.
std::wstring LocalText(unsigned id);

class OptionsPage : public CPropertyPage {
public:
    struct ControlText {
        int control;
        unsigned string;
    };
    // A radio button and the number it stands for.
    struct Choice {
        int control;
        int value;
    };

    // tabString 0: the tab shows the template's title, the same in every language.
    OptionsPage(UINT templateId, unsigned tabString);

    // Whether the page's window was made: pages are created when first shown.
    bool WasCreated() const { return created_; }

protected:

    BOOL OnInitDialog() override;
    // A page taller than the sheet's page area (landscape) scrolls up and down.
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The lowest point of the page's content, at scroll position 0; the base takes its lowest control.
    virtual int ContentBottom() const;
    // The content moved up by dy pixels (down for a negative dy).
    virtual void OnScrolled(int) {}
    // A control's command (BN_CLICKED, CBN_SELCHANGE, LBN_SELCHANGE); TRUE when handled.
    virtual BOOL OnControl(int id, int code) = 0;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // Each control of the table gets its string in the current language.
    void SetTexts(const ControlText* table, size_t count);
    int Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
    void Check(int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
    int ComboSelection(int id) { return int(SendDlgItemMessage(id, CB_GETCURSEL)); }
    void ComboAdd(int id, const std::wstring& text) { SendDlgItemMessage(id, CB_ADDSTRING, 0, LPARAM(text.c_str())); }
    // Makes a control reach down to the page's bottom edge (less a margin), whatever the screen's shape.
    void StretchToBottom(int control, int pageHeight);
    // Checks the button of the value; none when no button stands for it.
    template <size_t N>
    void CheckChoice(const Choice (&choices)[N], int value)
    {
        for (const Choice& c : choices) Check(c.control, c.value == value);
    }
    template <size_t N>
    static const Choice* FindChoice(const Choice (&choices)[N], int control)
    {
        for (const Choice& c : choices)
            if (c.control == control) return &c;
        return nullptr;
    }

private:
    struct NarrowedControl {
        HWND control;
        int ownRight;
    };

    void ScrollTo(int position);
    // Controls reaching past the client area's right edge (less the template's margin), as under a shown scroll
    // bar, end at that edge; they get their own width back when there is room again.
    void FitControlsToWidth();

    bool created_;
    int contentBottom_;
    int scroll_;
    int pageHeight_;
    std::vector<NarrowedControl> narrowed_;
    CFont designFont_;  // the template's font at the design dpi, where that is not the screen's
};
