// Names (device names or card folders, case-insensitive) pointed at image files, over the configured cards.
#pragma once
#include "platform/device/DeviceConfig.h"

#include <map>
#include <mutex>
#include <string>

class CImageTable {
public:
    // field: the member of a configured card that the names are compared with.
    explicit CImageTable(std::wstring device::CardConfig::*field) : m_field(field) {}
    // An empty path takes the name away, configured or not.
    void Set(const wchar_t* name, const wchar_t* imagePath);
    // The image of the name; empty when there is none.
    std::wstring Get(const wchar_t* name);
    void Reset();

private:
    struct NoCase {
        bool operator()(const std::wstring& a, const std::wstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
    };
    std::wstring device::CardConfig::*m_field;
    std::mutex m_lock;
    std::map<std::wstring, std::wstring, NoCase> m_images;
};
