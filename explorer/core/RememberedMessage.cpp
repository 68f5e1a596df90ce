// Remembered answers and the box presenter; the default presenter runs the explorer's own boxes.
#include "explorer/core/RememberedMessage.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/MsgBoxMulti.h"
#include "explorer/core/MsgBoxOne.h"
#include "explorer/core/MsgBoxTwo.h"

namespace {

// The platform's box: used when the explorer's own box cannot be made (its template is missing).
int PlatformPresenter(const MessageBoxRequest& request, BOOL& rememberTicked)
{
    rememberTicked = FALSE;
    UINT style = MB_SETFOREGROUND | MB_TOPMOST;
    // Types 0 to 3 get one button, 4 to 8 and 14 get Yes and No. Types 9 to 13 fall to the
    // default, where Yes, No and Cancel stand in for the larger choice, so IDYESTOALL and
    // IDNOTOALL cannot come from this box.
    switch (request.type) {
    case 0: case 1: style |= MB_OK | MB_ICONINFORMATION; break;
    case 2: style |= MB_OK | MB_ICONWARNING; break;
    case 3: style |= MB_OK | MB_ICONERROR; break;
    case 4: case 14: style |= MB_YESNO | MB_ICONQUESTION; break;
    case 5: case 6: style |= MB_YESNO | MB_ICONINFORMATION; break;
    case 7: style |= MB_YESNO | MB_ICONWARNING; break;
    case 8: style |= MB_YESNO | MB_ICONERROR; break;
    default: style |= MB_YESNOCANCEL | MB_ICONQUESTION; break;
    }
    // MessageBoxW has one body text, so a subtitle goes above the text with a blank line between
    // them.
    CString body = request.subtitle.IsEmpty() ? request.text : request.subtitle + L"\n\n" + request.text;
    int answer = MessageBoxW(GetActiveWindow(), body, request.title, style);
    // A one-button box has nothing to choose: types 0 to 3 answer IDOK even when MessageBoxW fails
    // and returns 0. The other types pass its result on, so there a failure comes back as 0.
    return request.type <= 3 ? IDOK : answer;
}

// Runs the dialog; the platform's box answers when the dialog cannot be created.
int RunBox(CDlg_MsgBoxBase& box, const MessageBoxRequest& request, BOOL& rememberTicked)
{
    INT_PTR answer = box.DoModal();
    // DoModal gives -1 both when the window could not be made and when a box that was up ended
    // with that code. WasCreated tells the two apart, so the user is not asked a second time after
    // a box has been shown.
    if (answer == -1 && !box.WasCreated()) {
        LogError(L"The message box of type %d cannot be shown; the platform box asks instead", request.type);
        return PlatformPresenter(request, rememberTicked);
    }
    // A box that went with its owner gave no answer.
    rememberTicked = answer != -1 && box.IsRememberTicked();
    return (int)answer;
}

// Picks the box class by type and sets only the captions that are not empty, so a caller who
// passes none keeps those the box chose in SetUp. SetUp comes first, so the caller's captions are
// the last ones set.
int DialogPresenter(const MessageBoxRequest& request, BOOL& rememberTicked)
{
    rememberTicked = FALSE;
    const int type = request.type;
    if (type <= 3) {
        CDlg_MsgBoxOne box;
        box.SetUp(type, request.text, request.title, request.subtitle, request.rememberId);
        if (!request.captions[0].IsEmpty()) box.SetCaption(request.captions[0]);
        return RunBox(box, request, rememberTicked);
    }
    if (type <= 8 || type == kHintMessageType) {
        CDlg_MsgBoxTwo box;
        box.SetUp(type, request.text, request.title, request.subtitle, request.rememberId);
        if (!request.captions[0].IsEmpty()) box.SetCaption1(request.captions[0]);
        if (!request.captions[1].IsEmpty()) box.SetCaption2(request.captions[1]);
        return RunBox(box, request, rememberTicked);
    }
    CDlg_MsgBoxMulti box;
    box.SetUp(type, request.text, request.title, request.subtitle);
    for (int i = 0; i < 5; ++i)
        if (!request.captions[i].IsEmpty()) box.SetCaption(i, request.captions[i]);
    // The tick is dropped here: rememberTicked keeps the FALSE set at the top, and SetUp is not
    // given the remember id either.
    BOOL ignored = FALSE;
    return RunBox(box, request, ignored);
}

// ShowRememberedMessage calls through this pointer without a null test. That holds because
// SetMessageBoxPresenter turns null into DialogPresenter.
MessageBoxPresenter g_presenter = DialogPresenter;

int ShowType(int type, const CString& text, const CString& title, const CString& subtitle, DWORD rememberId)
{
    return ShowRememberedMessage(type, text, title, subtitle, rememberId);
}

} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    g_presenter = presenter ? presenter : DialogPresenter;
}

// The answer is one number per id, so id 7 is read from "DS7". Since -1 means no answer, a stored
// 0xFFFFFFFF would also read as none. StoreRememberedAnswer must build the name in the same way,
// or stored answers are no longer found.
int ReadRememberedAnswer(DWORD rememberId)
{
    if (rememberId == 0) return -1;
    CString name;
    name.Format(L"DS%d", (int)rememberId);
    DWORD answer = 0;
    return CfgReadDword(answer, name, 0) ? (int)answer : -1;
}

void StoreRememberedAnswer(DWORD rememberId, int answer)
{
    if (rememberId == 0) return;
    CString name;
    name.Format(L"DS%d", (int)rememberId);
    CfgWriteDword(name, (DWORD)answer);
}

// A stored answer is returned before anything else is looked at, even the type: with 6 (IDYES)
// under "DS7", a call with id 7 returns 6 and opens no box. Otherwise a type outside 0 to 14 gives
// -1, and the presenter's answer is returned as it is.
int ShowRememberedMessage(int type, const CString& text, const CString& title, const CString& subtitle,
                          DWORD rememberId, const CString& caption1, const CString& caption2,
                          const CString& caption3, const CString& caption4, const CString& caption5)
{
    int remembered = ReadRememberedAnswer(rememberId);
    if (remembered != -1) return remembered;
    if (type < 0 || type > 14) return -1;
    MessageBoxRequest request;
    request.type = type;
    request.text = text;
    request.title = title;
    request.subtitle = subtitle;
    request.rememberId = rememberId;
    const CString* captions[5] = {&caption1, &caption2, &caption3, &caption4, &caption5};
    for (int i = 0; i < 5; ++i) request.captions[i] = *captions[i];
    BOOL rememberTicked = FALSE;
    int answer = g_presenter(request, rememberTicked);
    // Checked here as well as in DialogPresenter, because a replaced presenter may set the tick
    // for types 9 to 13 too. For the other types the answer is stored whatever it is, so a ticked
    // No is repeated silently from then on.
    bool multi = type >= 9 && type <= 13;
    if (rememberTicked && !multi) StoreRememberedAnswer(rememberId, answer);
    return answer;
}

int MsgBoxInfo(const CString& t, const CString& h, const CString& s, DWORD id) { return ShowType(0, t, h, s, id); }
int MsgBoxSuccess(const CString& t, const CString& h, const CString& s, DWORD id) { return ShowType(1, t, h, s, id); }
int MsgBoxWarning(const CString& t, const CString& h, const CString& s, DWORD id) { return ShowType(2, t, h, s, id); }
int MsgBoxError(const CString& t, const CString& h, const CString& s, DWORD id) { return ShowType(3, t, h, s, id); }
int MsgBoxQuestionYesNo(const CString& t, const CString& h, const CString& s, DWORD id) { return ShowType(4, t, h, s, id); }
int MsgBoxInfoYesNo(const CString& t, const CString& h, const CString& s, DWORD id) { return ShowType(5, t, h, s, id); }
int MsgBoxWarningYesNo(const CString& t, const CString& h, const CString& s, DWORD id) { return ShowType(7, t, h, s, id); }
// Id 0 is neither read nor stored, so this question is put on every call.
int MsgBoxWarningYesNoAll(const CString& t, const CString& h, const CString& s) { return ShowType(12, t, h, s, 0); }
