// The calculator's About box: name and icon, version, the developer's credit and the publisher's notice.
#pragma once
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CFont.h"

class AboutDialog : public CDialog {
public:
    explicit AboutDialog(CWnd* parent);
    ~AboutDialog() override;

    BOOL OnInitDialog() override;

private:
    HICON icon_;
    CFont designFont_;  // the template's font at the design dpi, where that is not the screen's
};
