// Calendar dates of the proleptic Gregorian calendar for years 1 to 9999, and OLE dates over them.
#pragma once
#include <windows.h>

// Days since 1 January of year 1 (day 0, a Monday).
long long CivilToDays(int year, int month, int day);
void DaysToCivil(long long days, int* year, int* month, int* day);
// 0 Sunday to 6 Saturday.
int CivilWeekday(int year, int month, int day);
int CivilDaysInMonth(int year, int month);
// False for fields outside years 1 to 9999, months 1 to 12, the month's days or the time of day.
bool IsValidCivilTime(const SYSTEMTIME& time);

// OLE dates: days since 30 December 1899, the time of day as the fraction (negative dates keep a positive
// time fraction, as the platform counts them). False for an invalid time or a date outside years 1 to 9999.
bool CivilTimeToOleDate(const SYSTEMTIME& time, double* date);
bool OleDateToCivilTime(double date, SYSTEMTIME* time);
// The whole days of an OLE date as a day count of CivilToDays.
long long OleDateDay(double date);
// OLE dates as days counted evenly from 30 December 1899 and back: before that day an OLE date's whole days
// count back while its fraction counts forward, so OLE dates neither order nor add as times do there.
double OleDateToDayCount(double date);
double DayCountToOleDate(double days);
