// Bounds-checked little-endian reads from a byte buffer: a read past the end gives 0 and marks the reader bad.
#pragma once
#include <windows.h>

class CByteReader {
public:
    CByteReader(const BYTE* data, size_t size) : m_pData(data), m_nSize(data ? size : 0) {}

    BYTE U8(size_t offset) { return Has(offset, 1) ? m_pData[offset] : 0; }
    WORD U16(size_t offset) { return Has(offset, 2) ? (WORD)(m_pData[offset] | (m_pData[offset + 1] << 8)) : 0; }
    DWORD U32(size_t offset)
    {
        if (!Has(offset, 4)) return 0;
        const BYTE* p = m_pData + offset;
        return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24);
    }
    // Pointer to count bytes at offset, or NULL (reader marked bad) when they are not all there.
    const BYTE* Bytes(size_t offset, size_t count) { return Has(offset, count) ? m_pData + offset : nullptr; }
    // TRUE while every read so far was inside the buffer.
    bool Ok() const { return m_bOk; }

private:
    bool Has(size_t offset, size_t count)
    {
        bool inside = offset <= m_nSize && count <= m_nSize - offset;
        if (!inside) m_bOk = false;
        return inside;
    }

    const BYTE* m_pData;
    size_t m_nSize;
    bool m_bOk = true;
};
