// Lines of the storage records: a resource text formatted with values, kept and logged as a notice.
#pragma once
#include "platform/classlib/CString.h"

// target = the text of id formatted with the arguments (wvsprintf manner); logged as notice "  %s".
void NoticeResourceLine(CString& target, UINT id, ...);
