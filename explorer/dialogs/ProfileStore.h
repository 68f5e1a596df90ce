// The named profiles as the registry keeps them under the application key ("NumProfiles", "ProfName%d",
// "ProfDtl%d") together with each profile's settings key "<app key>\<name>": adding, renaming (the settings
// key moves with the name), deleting (the settings key goes too) and switching. The built-in "Default"
// profile is not in the list. An entry owns its settings key only while its name passes CheckName: an entry of a
// damaged list (empty, "Default", a backslash, another entry's name) is renamed or deleted without any key.
#pragma once
#include "platform/classlib/CString.h"

#include <vector>

struct ProfileEntry {
    CString name, details;
};

class CProfileStore {
public:
    // The longest name a registry key, and so a profile's settings key, can have.
    static constexpr int kMaxProfileName = 255;

    // The list as stored, at most 100 profiles; names and details that cannot be read are "N/A".
    static std::vector<ProfileEntry> Load();
    // Writes the list (values of indices beyond it are removed).
    static void Save(const std::vector<ProfileEntry>& profiles);

    // 0 when the name may be given to the profile at `self` (-1: a new profile), else the string id of the
    // refusal: empty, a backslash in it or longer than kMaxProfileName (it names a registry key), or the name of
    // another profile or of the default profile in any letter case.
    static UINT CheckName(const std::vector<ProfileEntry>& profiles, const CString& name, int self);

    // Each checks the name first and returns its refusal (0 when done); Add also refuses a profile beyond the
    // 100 the list holds.
    static UINT Add(const CString& name, const CString& details);
    static UINT Edit(int index, const CString& name, const CString& details);
    // Removes the profile and its settings key; TRUE in `wasCurrent` when it was the profile in use, which is
    // then "Default", with Default's settings loaded (the deleted profile's are not saved into the key that goes).
    static BOOL Delete(int index, BOOL& wasCurrent);
    // Saves the current settings under the current profile, makes `name` current ("Default" or a name) and
    // loads its settings, so the settings in memory always belong to the current profile.
    static void SwitchTo(const CString& name);
};
