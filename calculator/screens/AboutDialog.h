// The calculator's About box: name and icon, version, the developer's credit and the publisher's notice.
#pragma once
#include "platform/classlib/CDialog.h"

class AboutDialog : public CDialog {
public:
    explicit AboutDialog(CWnd* parent);
    ~AboutDialog() override;

    BOOL OnInitDialog() override;

private:
    HICON icon_;
};
