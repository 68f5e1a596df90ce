// CDialog::ExecuteDlgInit: the dialog-init records of ResourceTypes.h sent to the dialog's list and combo boxes.
#include "platform/classlib/CDialog.h"
#include "platform/classlib/ResourceTypes.h"

namespace {

DWORD ReadLittleEndian(const std::vector<BYTE>& data, size_t offset, int size)
{
    DWORD value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | data[offset + i];
    return value;
}

// The Win32 message of a record's message field, or 0 for one this library does not send.
UINT AddStringMessage(DWORD message)
{
    switch (message) {
    case 0x0401:
    case LB_ADDSTRING:
        return LB_ADDSTRING;
    case 0x0403:
    case CB_ADDSTRING:
        return CB_ADDSTRING;
    default:
        return 0;
    }
}

} // namespace

BOOL CDialog::ExecuteDlgInit(UINT resourceId)
{
    std::vector<BYTE> data = LoadResourceBytes(GetModuleHandleW(nullptr), resourceId, RT_DLGINIT_ID);
    size_t offset = 0;
    while (offset + 2 <= data.size()) {
        const int id = (int)ReadLittleEndian(data, offset, 2);
        if (id == 0) return TRUE;
        if (offset + 8 > data.size()) return FALSE;
        const UINT message = AddStringMessage(ReadLittleEndian(data, offset + 2, 2));
        const DWORD length = ReadLittleEndian(data, offset + 4, 4);
        offset += 8;
        if (length > data.size() - offset || !message) return FALSE;
        std::string text(reinterpret_cast<const char*>(data.data() + offset), length);
        text = text.c_str();
        offset += length;
        int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), nullptr, 0);
        std::wstring wide(wideLength, L'\0');
        MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), &wide[0], wideLength);
        SendDlgItemMessage(id, message, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    return TRUE;
}
