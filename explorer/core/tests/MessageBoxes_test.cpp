// The explorer's message boxes on screen: buttons and captions by type, the "Don't show again" box and
// the text area, a box that ends with a short text, which endings are remembered, and types without a box.
#include "explorer/core/CfgAccess.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/resources/DialogIds.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/Printers.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/wince/DeviceRegistry.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace {

// What a box showed, read while it was open.
struct Seen {
    // Stays 0 when a call returns without opening a box, which is how the tests recognise a
    // remembered answer.
    int boxes = 0;
    // In the order left, right, yes to all, no to all, cancel. A button the box does not have
    // reads as an empty string.
    std::wstring captions[5];
    std::wstring text;
    bool checkVisible = false, checkEnabled = false;
    // In pixels of the box's client area, like the rectangles below, so they can be compared
    // directly.
    RECT textRect = {};
    // The area the template gives the text when there is no check box, before any fitting to the
    // text.
    RECT fullTextArea = {};
    RECT checkRect = {}, rightRect = {}, box = {}, templateBox = {};
};

// The timer callback takes no argument of the test's own, so what it saw and how it is to answer
// pass through these two globals.
Seen g_seen;
std::function<void(HWND)> g_answer;

std::wstring Text(HWND window)
{
    wchar_t text[512] = {};
    if (window) GetWindowTextW(window, text, 512);
    return text;
}

// Takes a visible window of the dialog class that has the message text control, so other dialogs
// of the thread are passed over. Returning FALSE ends the enumeration with the handle stored
// through param.
BOOL CALLBACK FindBox(HWND window, LPARAM param)
{
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    if (std::wstring(cls) == L"#32770" && IsWindowVisible(window) && GetDlgItem(window, IDC_MSG_TEXT)) {
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs inside the box's modal loop: reads the box once, then answers it.
void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    // The box is not up yet; the timer keeps running and the next tick looks again.
    if (!box) return;
    // Stopped before the answer runs, because an answer may pump messages itself, as the
    // screenshot test does, and another tick would then enter here again.
    KillTimer(nullptr, timer);
    ++g_seen.boxes;
    const UINT ids[5] = {IDC_MSG_LEFT, IDC_MSG_RIGHT, IDC_MSG_YES_TO_ALL, IDC_MSG_NO_TO_ALL, IDC_MSG_CANCEL};
    for (int i = 0; i < 5; ++i) g_seen.captions[i] = Text(GetDlgItem(box, ids[i]));
    // A box with a single Close button has this control, and its caption takes slot 0 in place of
    // the left button's.
    if (HWND close = GetDlgItem(box, IDC_MSG_CLOSE)) g_seen.captions[0] = Text(close);
    g_seen.text = Text(GetDlgItem(box, IDC_MSG_TEXT));
    HWND check = GetDlgItem(box, IDC_MSG_DONT_SHOW);
    g_seen.checkVisible = check && IsWindowVisible(check);
    g_seen.checkEnabled = check && IsWindowEnabled(check);
    GetWindowRect(GetDlgItem(box, IDC_MSG_TEXT), &g_seen.textRect);
    // Two points are mapped at once, the top left and bottom right corners, from screen to client
    // coordinates.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&g_seen.textRect), 2);
    // Given in dialog units; MapDialogRect turns them into pixels by the box's own font, so the
    // comparison does not depend on the font's size.
    g_seen.fullTextArea = {3, 19, 121, 87};
    MapDialogRect(box, &g_seen.fullTextArea);
    const struct {
        UINT id;
        RECT* rect;
    } places[] = {{IDC_MSG_DONT_SHOW, &g_seen.checkRect}, {IDC_MSG_RIGHT, &g_seen.rightRect}};
    // These rectangles mean something only for boxes that have both controls.
    for (const auto& place : places) {
        GetWindowRect(GetDlgItem(box, place.id), place.rect);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(place.rect), 2);
    }
    GetClientRect(box, &g_seen.box);
    g_seen.templateBox = {0, 0, 128, 105};
    MapDialogRect(box, &g_seen.templateBox);
    // Comes last, since the answer ends the box and its controls can no longer be read afterwards.
    g_answer(box);
}

// Shows the box with an answer ready.
int Ask(std::function<void(HWND)> answer, std::function<int()> show)
{
    g_seen = Seen();
    g_answer = std::move(answer);
    // A timer without a window belongs to the thread, so the message loop that runs the box also
    // dispatches its ticks. The returned id is needed to stop it.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerTimer);
    int result = show();
    // Needed when no box came up: a timer left running would answer the box of a later test. If
    // the callback has already stopped it, this call does nothing.
    KillTimer(nullptr, timer);
    return result;
}

// BM_CLICK is sent and not posted, so the button's command has been handled when this returns.
void Click(HWND box, UINT id)
{
    SendMessageW(GetDlgItem(box, id), BM_CLICK, 0, 0);
}

// The tick has to come first, because the click on the button ends the box.
std::function<void(HWND)> TickThen(UINT id)
{
    return [id](HWND box) {
        Click(box, IDC_MSG_DONT_SHOW);
        Click(box, id);
    };
}

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Remembered answers are kept in the profile under this key, so deleting it makes every
        // question open a box again.
        CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
        SetCurrentProfileName(L"");
        // With no presenter set the messages open as real windows, which AnswerTimer looks for.
        SetMessageBoxPresenter(nullptr);
    }
};

} // namespace

TEST_F(MessageBoxes, ButtonsAndCaptionsByType)
{
    struct Case {
        const char* what;
        int type;
        int (*click)(HWND);
        int expected;
        // A null entry is not compared, so a case lists only the captions it cares about; an empty
        // string demands that the slot be empty, as for the left button of the hint.
        const wchar_t* captions[5];
    } cases[] = {
        {"information", 0, [](HWND b) { Click(b, IDC_MSG_CLOSE); return 0; }, IDOK, {L"Close"}},
        {"error", 3, [](HWND b) { Click(b, IDC_MSG_CLOSE); return 0; }, IDOK, {L"Close"}},
        {"question: No", 4, [](HWND b) { Click(b, IDC_MSG_RIGHT); return 0; }, IDNO, {L"Yes", L"No"}},
        {"warning: Yes", 7, [](HWND b) { Click(b, IDC_MSG_LEFT); return 0; }, IDYES, {L"Yes", L"No"}},
        {"hint: Close", 14, [](HWND b) { Click(b, IDC_MSG_RIGHT); return 0; }, IDNO, {L"", L"Close"}},
        {"multi: Yes to all", 12, [](HWND b) { Click(b, IDC_MSG_YES_TO_ALL); return 0; }, IDYESTOALL,
         {L"Yes", L"No", L"Yes to all", L"No to all", L"Cancel"}},
        {"multi: No to all", 9, [](HWND b) { Click(b, IDC_MSG_NO_TO_ALL); return 0; }, IDNOTOALL,
         {L"Yes", L"No", L"Yes to all", L"No to all", L"Cancel"}},
        {"multi: Cancel", 13, [](HWND b) { Click(b, IDC_MSG_CANCEL); return 0; }, IDCANCEL,
         {L"Yes", L"No", L"Yes to all", L"No to all", L"Cancel"}},
    };
    for (const Case& c : cases) {
        // The click functions return a dummy value; the result compared below is the one from the
        // box. The id 0 passed in the next line means nothing is remembered.
        int answer = Ask([&c](HWND box) { c.click(box); },
                         [&c] { return ShowRememberedMessage(c.type, L"Body", L"Title", L"Subtitle", 0); });
        EXPECT_EQ(c.expected, answer) << c.what;
        EXPECT_EQ(1, g_seen.boxes) << c.what;
        EXPECT_EQ(L"Body", g_seen.text) << c.what;
        for (int i = 0; i < 5; ++i) {
            if (c.captions[i]) {
                EXPECT_EQ(c.captions[i], g_seen.captions[i]) << c.what << " button " << i;
            }
        }
    }
}

TEST_F(MessageBoxes, TypesOutsideTheTableShowNothing)
{
    // 14 is the highest type used above, so 15 tries the first number past it. The -1 returned
    // cannot be mistaken for a button id.
    for (int type : {15, -1, 100}) {
        EXPECT_EQ(-1, Ask([](HWND) {}, [type] { return ShowRememberedMessage(type, L"x", L"y", L"z", 5); }));
        EXPECT_EQ(0, g_seen.boxes) << type;
    }
}

TEST_F(MessageBoxes, ACaptionOverrideEvenABlankReplacesTheStandardCaption)
{
    // The single blank counts as a caption and must not fall back to "Yes".
    Ask([](HWND b) { Click(b, IDC_MSG_LEFT); },
        [] { return ShowRememberedMessage(5, L"t", L"h", L"s", 0, L" ", L"Later"); });
    EXPECT_EQ(L" ", g_seen.captions[0]);
    EXPECT_EQ(L"Later", g_seen.captions[1]);
}

// Enough lines to need the whole text area.
const wchar_t kLongText[] = L"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";

TEST_F(MessageBoxes, WithoutARememberedIdTheCheckBoxIsGoneAndTheTextTakesTheWholeArea)
{
    // Clicking the check box is tried here too, although it is hidden and disabled; the box must
    // still end with its right button.
    Ask(TickThen(IDC_MSG_RIGHT), [] { return MsgBoxQuestionYesNo(kLongText, L"h", L"s", 0); });
    EXPECT_FALSE(g_seen.checkVisible);
    EXPECT_FALSE(g_seen.checkEnabled);
    EXPECT_EQ(g_seen.fullTextArea.bottom, g_seen.textRect.bottom);

    Ask([](HWND b) { Click(b, IDC_MSG_RIGHT); }, [] { return MsgBoxQuestionYesNo(kLongText, L"h", L"s", 9); });
    EXPECT_TRUE(g_seen.checkVisible && g_seen.checkEnabled);
    EXPECT_EQ(g_seen.fullTextArea.bottom - 14, g_seen.textRect.bottom) << "14 pixels for the check box at 96 dpi";
    EXPECT_EQ(-1, ReadRememberedAnswer(9)) << "not ticked, not remembered";
}

// A list of thousands of lines (what did not go in a large copy) can be read to its last line.
TEST_F(MessageBoxes, ATextLongerThanTheBoxScrollsToItsEnd)
{
    std::wstring list;
    for (int i = 0; i < 2000; ++i)
        list += L"\\My Documents\\folder\\file number " + std::to_wstring(i) + L".txt\r\n";
    list += L"the last line";
    // Filled while the box is open, because the text control is gone once MsgBoxWarning returns.
    struct Read {
        bool scrolls = false;
        std::wstring text;
        int firstVisible = 0, lines = 0;
    } read;
    Ask(
        [&read](HWND b) {
            HWND text = GetDlgItem(b, IDC_MSG_TEXT);
            read.scrolls = (GetWindowLongW(text, GWL_STYLE) & WS_VSCROLL) != 0;
            // One extra character leaves room for the terminating null; the next line cuts the
            // string back to the number of characters copied.
            read.text.resize(GetWindowTextLengthW(text) + 1);
            read.text.resize(GetWindowTextW(text, &read.text[0], (int)read.text.size()));
            SendMessageW(text, WM_VSCROLL, SB_BOTTOM, 0);
            read.firstVisible = (int)SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0);
            read.lines = (int)SendMessageW(text, EM_GETLINECOUNT, 0, 0);
            Click(b, IDC_MSG_CLOSE);
        },
        [&list] { return MsgBoxWarning(list.c_str(), L"h", L"s", 0); });
    EXPECT_TRUE(read.scrolls) << "the text has a scroll bar";
    EXPECT_EQ(list, read.text) << "every line is there";
    // The list has 2000 entries and the last line, 2001 in all. Wrapping in a narrow box can only
    // add to that, so the check is a lower bound.
    EXPECT_GE(read.lines, 2001);
    EXPECT_GT(read.firstVisible, 1900) << "scrolled to the end, the last lines show";
}

TEST_F(MessageBoxes, AShortTextLeavesNoGapAboveTheCheckBoxAndTheButtons)
{
    Ask([](HWND b) { Click(b, IDC_MSG_RIGHT); },
        [] {
            return MsgBoxQuestionYesNo(L"Would you like to put a link to Ferrovane in your Start Menu->Programs "
                                       L"folder? Tap 'Yes' to create the link or 'No' to cancel.",
                                       L"Shell integration", L"Question", 9);
        });
    EXPECT_LT(g_seen.textRect.bottom, g_seen.fullTextArea.bottom - 14) << "the text area ends with its lines";
    EXPECT_LE(g_seen.checkRect.top - g_seen.textRect.bottom, 8) << "the check box right under the text";
    EXPECT_LT(g_seen.checkRect.bottom, g_seen.rightRect.top) << "the buttons under the check box";
    // Both heights are client heights in pixels, so this is how much the box gave up.
    const int shorter = g_seen.templateBox.bottom - g_seen.box.bottom;
    EXPECT_GT(shorter, 0) << "the box is shorter than its template";
    // The box shrinks by exactly the room the text did not use: if the text ends 30 pixels above
    // its limit, the box is 30 pixels shorter. The 14 pixels for the check box are taken off
    // first.
    EXPECT_EQ(shorter, (g_seen.fullTextArea.bottom - 14) - g_seen.textRect.bottom) << "by what the text left unused";
}

TEST_F(MessageBoxes, ATickedAnswerIsStoredAndReturnedWithoutAskingAgain)
{
    EXPECT_EQ(IDNO, Ask(TickThen(IDC_MSG_RIGHT), [] { return MsgBoxWarningYesNo(L"Delete?", L"h", L"s", 41); }));
    DWORD stored = 0;
    // The value name is "DS" followed by the message id, and the value is the id of the button
    // pressed.
    EXPECT_TRUE(CfgReadDword(stored, L"DS41", 0));
    EXPECT_EQ((DWORD)IDNO, stored);
    // The answer prepared here would press Yes, so getting IDNO shows that it came from the store.
    EXPECT_EQ(IDNO, Ask(TickThen(IDC_MSG_LEFT), [] { return MsgBoxWarningYesNo(L"Delete?", L"h", L"s", 41); }));
    EXPECT_EQ(0, g_seen.boxes) << "the stored answer comes back without a box";
}

TEST_F(MessageBoxes, EnterAndEscapeEndAnyBoxButAreNeverRemembered)
{
    auto tickThenKey = [](UINT key) {
        return [key](HWND box) {
            Click(box, IDC_MSG_DONT_SHOW);
            // Posted and not sent, so that the key passes through the box's message loop, where a
            // dialog's keys are handled before they reach a window.
            PostMessageW(box, WM_KEYDOWN, key, 0);
        };
    };
    // Enter ends even a Yes/No box with IDOK, which is neither of its buttons, and despite the
    // tick nothing is stored.
    EXPECT_EQ(IDOK, Ask(tickThenKey(VK_RETURN), [] { return MsgBoxInfoYesNo(L"t", L"h", L"s", 42); }));
    EXPECT_EQ(-1, ReadRememberedAnswer(42));
    EXPECT_EQ(IDCANCEL, Ask(tickThenKey(VK_ESCAPE), [] { return MsgBoxInfo(L"t", L"h", L"s", 43); }));
    EXPECT_EQ(-1, ReadRememberedAnswer(43));
}

TEST_F(MessageBoxes, TheFiveButtonBoxIsNeverRemembered)
{
    EXPECT_EQ(IDNOTOALL, Ask([](HWND b) { Click(b, IDC_MSG_NO_TO_ALL); },
                             [] { return ShowRememberedMessage(12, L"t", L"h", L"s", 44); }));
    EXPECT_EQ(-1, ReadRememberedAnswer(44));
}

TEST_F(MessageBoxes, AStoredMinusOneCountsAsNothingStoredOtherValuesComeBackAsTheyAre)
{
    // -1 is also what ReadRememberedAnswer returns when nothing is stored, so the two cannot be
    // told apart and the question is asked.
    StoreRememberedAnswer(45, -1);
    Ask([](HWND b) { Click(b, IDC_MSG_LEFT); }, [] { return MsgBoxQuestionYesNo(L"t", L"h", L"s", 45); });
    EXPECT_EQ(1, g_seen.boxes);
    // 12345 is no button's id; the stored number is returned unchecked, so callers can get values
    // that no box would give.
    StoreRememberedAnswer(46, 12345);
    EXPECT_EQ(12345, Ask([](HWND) {}, [] { return MsgBoxQuestionYesNo(L"t", L"h", L"s", 46); }));
    EXPECT_EQ(0, g_seen.boxes);
}

TEST_F(MessageBoxes, ScreenshotOfTheFiveButtonBox)
{
    Ask(
        [](HWND box) {
            // Gives the box time to finish painting, and the redraw that follows paints it with
            // its controls at once. The capture has to come before the click that closes the box.
            testing_support::PumpMessagesFor(200);
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_TRUE(testing_support::CaptureWindowToPng(box, testing_support::ScreenshotPath(L"msgbox-multi")));
            Click(box, IDC_MSG_CANCEL);
        },
        [] { return MsgBoxWarningYesNoAll(L"The file already exists. Replace it?", L"Copy", L"\\My Documents\\a.txt"); });
}
