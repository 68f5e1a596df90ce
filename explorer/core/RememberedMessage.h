// The explorer's message box with remembered answers ("DS%d" in the current profile).
#pragma once
#include "platform/classlib/CString.h"

constexpr int IDYESTOALL = 0x9010;
constexpr int IDNOTOALL = 0x9011;

// Everything one box shows; handed to the presenter.
struct MessageBoxRequest {
    int type = 0;  // 0-3 one button, 4-8 and 14 two buttons, 9-13 Yes/No/all/Cancel
    CString text, title, subtitle;
    DWORD rememberId = 0;
    CString captions[5];
};

// Shows the box and answers; sets rememberTicked when the user chose not to be asked again.
using MessageBoxPresenter = int (*)(const MessageBoxRequest& request, BOOL& rememberTicked);
// Replaces the presenter (tests answer without a window); null restores the explorer's own boxes.
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

int ShowRememberedMessage(int type, const CString& text, const CString& title, const CString& subtitle,
                          DWORD rememberId, const CString& caption1 = CString(), const CString& caption2 = CString(),
                          const CString& caption3 = CString(), const CString& caption4 = CString(),
                          const CString& caption5 = CString());

int MsgBoxInfo(const CString& text, const CString& title, const CString& subtitle, DWORD rememberId);
int MsgBoxSuccess(const CString& text, const CString& title, const CString& subtitle, DWORD rememberId);
int MsgBoxWarning(const CString& text, const CString& title, const CString& subtitle, DWORD rememberId);
int MsgBoxError(const CString& text, const CString& title, const CString& subtitle, DWORD rememberId);
int MsgBoxQuestionYesNo(const CString& text, const CString& title, const CString& subtitle, DWORD rememberId);
int MsgBoxInfoYesNo(const CString& text, const CString& title, const CString& subtitle, DWORD rememberId);
int MsgBoxWarningYesNo(const CString& text, const CString& title, const CString& subtitle, DWORD rememberId);
int MsgBoxWarningYesNoAll(const CString& text, const CString& title, const CString& subtitle);

// -1 when the id is 0 or nothing is stored for it.
int ReadRememberedAnswer(DWORD rememberId);
void StoreRememberedAnswer(DWORD rememberId, int answer);
