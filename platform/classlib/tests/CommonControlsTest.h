// Resource ids of the common controls tests.
#pragma once

#define IDD_LAZY_SYSTEM 720
#define IDD_LAZY_LIST 721
#define IDD_LAZY_PLAIN 722

#define IDC_LAZY_EDIT 1101
#define IDC_LAZY_OWN 1102
#define IDC_LAZY_LIST 1103

#ifndef LVS_REPORT
#define LVS_REPORT 0x0001
#endif
