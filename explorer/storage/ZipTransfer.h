// The buffers the ZIP writer moves data through: one for the source, one for the coder's output.
#pragma once
#include <windows.h>

#include <vector>

class ZipTransferBuffer {
public:
    ZipTransferBuffer() : m_data(2 * kSize) {}
    BYTE* Input() { return m_data.data(); }
    BYTE* Output() { return m_data.data() + kSize; }
    DWORD Size() const { return kSize; }

private:
    static constexpr DWORD kSize = 64 * 1024;
    std::vector<BYTE> m_data;
};
