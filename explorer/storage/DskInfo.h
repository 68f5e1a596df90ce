// DSKINFO: what one raw storage device told about itself, with the texts the property pages show.
#pragma once
#include "platform/classlib/CString.h"

// Defines the record in which a device's raw values sit beside the texts made from them, and the
// codes for card type and maker. The defaults stand for "not known yet": a volume index of -1,
// unknown codes, zero numbers and empty texts. CDsk creates a record for a device it could open
// and passes it through its queries. Nothing here keeps a text in step with its value, so code
// that changes one must also renew the other.
enum CardType : int {
    eCardUnknown = 0,
    eCardCompactFlash = 1,
    eCardSecureDigital = 2,
    eCardMicroSD = 3,
    eCardMultiMedia = 4,
    eCardMicroMMC = 5,
    eCardMicrodrive = 6,
    eCardFileStore = 7,
    eCardRamStore = 8,
    eCardPcmcia = 9,
    eCardXD = 10,
    eCardMemoryStick = 11,
    eCardUsb = 12,
    eCardNetwork = 13,
};

// The values have gaps, so they cannot serve as indexes into a packed table.
enum ManufacturerCode : int {
    eMakerUnknown = 0,
    eMakerHitachi = 8,
    eMakerIOData = 13,
    eMakerSanDisk = 27,
    eMakerToshiba = 30,
};

// One raw device; texts stay empty until produced.
struct DSKINFO {
    int nVolumeIndex = -1;
    CString strDeviceName;
    int nCardType = eCardUnknown;
    CString strCardTypeName;
    CString strCardTypeLine;
    CString strSerialNumber;
    int nManufacturerCode = eMakerUnknown;
    CString strManufacturerID;
    CString strManufacturerName;
    CString strManufacturerLine;
    CString strDetails;
    CString strDetailsLine;
    DWORD dwBytesPerSector = 0;
    CString strBytesPerSectorLine;
    DWORD dwCylinders = 0;
    CString strCylindersLine;
    DWORD dwHeads = 0;
    CString strHeadsLine;
    DWORD dwTotalSectors = 0;
    CString strSectorsLine;
    DWORD dwDiskFlags = 0;
    CString strFlagsLine;
    CString strMbrLine;
    CString strChsLine;
    CString strFormatLine;
    CString strPageableLine;
    CString strReadOnlyLine;
    // A DWORD is too small from 4 GB on: 8388608 sectors of 512 bytes make 4294967296 bytes, one
    // more than it can hold.
    ULONGLONG ullSizeInBytes = 0;
    CString strSizeText;
    CString strSizeLine;
    int bDeviceInfoValid = 0;
    DWORD dwDeviceClass = 0;
    CString strDeviceClass;
    DWORD dwDeviceType = 0;
    CString strDeviceType;
    DWORD dwDeviceFlags = 0;
    CString strDeviceFlags;
    CString strProfileName;
};
