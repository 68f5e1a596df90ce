// Reads the appointments from today to 30 days ahead from the device calendar.
#pragma once
#include "AppointmentList.h"

// Refills the list in start order; 1 when at least one appointment was read. Every failure leaves the
// list empty, but for a calendar that cannot be read now (held by another program): the list is left as it
// was, and 0 returned.
int QueryAppointments(AppointmentRecord* scratch, AppointmentList* list);
