// Image files by name: the names set by tests first, then the cards of the device configuration.
#include "platform/wince/ImageTable.h"
#include "platform/device/DevicePaths.h"

void CImageTable::Set(const wchar_t* name, const wchar_t* imagePath)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_images[name] = imagePath ? imagePath : L"";
}

std::wstring CImageTable::Get(const wchar_t* name)
{
    if (!name) return std::wstring();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        auto it = m_images.find(name);
        if (it != m_images.end()) return it->second;
    }
    for (const device::CardConfig& card : device::GetDeviceConfig().cards)
        if (CeSameDevicePath((card.*m_field).c_str(), name)) return card.imagePath;
    return std::wstring();
}

void CImageTable::Reset()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_images.clear();
}
