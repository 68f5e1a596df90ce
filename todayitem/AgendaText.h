// The two lines the agenda shows for one appointment.
#pragma once
#include "AppointmentList.h"

#include <string>

struct AgendaLines {
    std::wstring first;   // the day and subject (bold)
    std::wstring second;  // the times or "All Day", and the location in parentheses
};

// dayDistance: whole days from today to the appointment's start.
AgendaLines FormatAgendaLines(const AppointmentRecord& record, long long dayDistance);
