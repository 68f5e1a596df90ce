// The help viewer's command line for a topic, in the help file of the current language.
#pragma once
#include <string>

std::wstring HelpLine(const wchar_t* topic);
