// The calendar store's objects: the application object, the calendar folder, item collections and
// appointments over the fixture file (CalendarFixture.h).
#pragma once
#include "platform/pim/PimCalendar.h"

// A new application object with one reference; it reads the fixture file at Logon.
IPOutlookApp* CreateCalendarApplication();
// Objects alive in this module (for DllCanUnloadNow).
LONG CalendarObjectCount();
