// CDsk's decoding of the storage identity: manufacturer, card type and their texts.
#include "explorer/storage/Dsk.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/ExplorerIds.h"
#include "explorer/storage/BitNames.h"
#include "explorer/storage/StorageTexts.h"

namespace {

// Turns a record's manufacturer id into a maker name, maker code and card type, and produces their
// display texts. DecodeStorageID drives the rest: it resets the card type, lets GetManufacturer
// set what the id reveals, then looks the type's name up in the table below. The tables are
// constant and results go into the record, so its serial number and manufacturer id must be filled
// in before the decoding starts.
struct CardTypeName {
    int type;
    UINT longId;
    const wchar_t* shortName;  // NULL: the long name
};
// Searched by type, not by position, so the order is free. eCardUnknown has no entry and gets the
// fallback texts of GetCardTypeName.
const CardTypeName kCardTypes[] = {
    {eCardCompactFlash, IDS_CARD_CF, L"CF"},         {eCardSecureDigital, IDS_CARD_SD, L"SD"},
    {eCardMicroSD, IDS_CARD_MICRO_SD, L"MicroSD"},   {eCardMultiMedia, IDS_CARD_MMC, L"MMC"},
    {eCardMicroMMC, IDS_CARD_MICRO_MMC, L"MicroMMC"}, {eCardMicrodrive, IDS_CARD_MD, L"MD"},
    {eCardFileStore, IDS_CARD_FILE_STORE, nullptr},  {eCardRamStore, IDS_CARD_RAM_STORE, L"FStore"},
    {eCardPcmcia, IDS_CARD_PCMCIA, L"PCMCIA"},       {eCardXD, IDS_CARD_XD, L"xD"},
    {eCardMemoryStick, IDS_CARD_MS, L"MS"},          {eCardUsb, IDS_CARD_USB, L"USB"},
    {eCardNetwork, IDS_CARD_NETWORK, L"NET"},
};

// One name per bit, so a value can carry several: 0x41 has the bits of NONREM and CHNGD.
const CBitName kVolumeFlagNames[] = {
    {0x1, L"NONREM"},   {0x2, L"CHNGLN"},   {0x4, L"FAKE_BPB"}, {0x8, L"GD_TRKL"},  {0x10, L"MLT_LOG"}, {0x20, L"OWN_PHY"},
    {0x40, L"CHNGD"},   {0x80, L"SET_DASD"}, {0x100, L"FMT_CHNG"}, {0x200, L"UNF"}, {0x400, L"X13"},     {0x800, L"DMF"}};

// The characters from position at, count of them, equal text ignoring case.
bool SliceIs(const CString& s, int at, int count, const wchar_t* text)
{
    // A text too short to hold the slice never matches: position 8 with count 4 needs at least 12
    // characters.
    return s.GetLength() >= at + count && s.Mid(at, count).CompareNoCase(text) == 0;
}

} // namespace

void CDsk::GetManufacturer(DSKINFO* record)
{
    const CString& id = record->strManufacturerID;
    record->nManufacturerCode = eMakerUnknown;
    if (SliceIs(id, 0, 7, L"SanDisk")) {
        record->strManufacturerName = L"SanDisk";
        record->nManufacturerCode = eMakerSanDisk;
        // An id such as "SanDisk SDCFB" has SDCF at positions 8 to 11. Without it the maker is set
        // but the card type stays as the caller left it.
        if (id.GetLength() >= 12 && SliceIs(id, 8, 4, L"SDCF")) record->nCardType = eCardCompactFlash;
    } else if (id == L"30") {
        // This id must match as a whole, unlike the prefix tests: "300" does not get here.
        record->strManufacturerName = L"SanDisk";
        record->nManufacturerCode = eMakerSanDisk;
        record->nCardType = eCardSecureDigital;
    } else if (id == L"10") {
        record->strManufacturerName = L"I-O Data";
        record->nManufacturerCode = eMakerIOData;
        record->nCardType = eCardSecureDigital;
    } else if (SliceIs(id, 0, 3, L"HMS")) {
        record->strManufacturerName = L"Hitachi";
        record->nManufacturerCode = eMakerHitachi;
        record->nCardType = eCardMicrodrive;
    } else if (SliceIs(id, 0, 7, L"TOSHIBA")) {
        record->strManufacturerName = L"Toshiba";
        record->nManufacturerCode = eMakerToshiba;
        // In "TOSHIBA THNCF" the letters CF stand at positions 11 and 12, which needs 13
        // characters.
        if (id.GetLength() >= 13 && SliceIs(id, 11, 2, L"CF")) record->nCardType = eCardCompactFlash;
    } else {
        // Only the name is filled in here; the code keeps eMakerUnknown from above and the card
        // type is not touched.
        record->strManufacturerName = LoadResourceString(IDS_NA);
    }
}

CString CDsk::GetCardTypeName(int type, BOOL shortName)
{
    for (const CardTypeName& entry : kCardTypes) {
        if (entry.type != type) continue;
        // eCardFileStore has no short name, so its long resource text is returned even when the
        // short one is asked for.
        return shortName && entry.shortName ? CString(entry.shortName) : LoadResourceString(entry.longId);
    }
    return shortName ? CString(L"Unknown") : LoadResourceString(IDS_NA);
}

CString CDsk::GetDetails()
{
    return LoadResourceString(IDS_NA);
}

void CDsk::DecodeStorageID(DSKINFO* record)
{
    LogNotice(L"  Serial Number: %s", (const wchar_t*)record->strSerialNumber);
    LogNotice(L"  Manufacturer ID: %s", (const wchar_t*)record->strManufacturerID);
    // Must come before GetManufacturer, which sets the type only for ids that reveal it; otherwise
    // a record decoded again could keep its earlier type.
    record->nCardType = eCardUnknown;
    GetManufacturer(record);
    NoticeResourceLine(record->strManufacturerLine, IDS_DSK_MANUFACTURER, (const wchar_t*)record->strManufacturerName);
    record->strDetails = GetDetails();
    NoticeResourceLine(record->strDetailsLine, IDS_DSK_DETAILS, (const wchar_t*)record->strDetails);
    record->strCardTypeName = GetCardTypeName(record->nCardType, FALSE);
    NoticeResourceLine(record->strCardTypeLine, IDS_DSK_CARD_TYPE, (const wchar_t*)record->strCardTypeName);
}

CString CDsk::FormatVolumeFlags(DWORD value)
{
    return JoinBitNames(value, kVolumeFlagNames, _countof(kVolumeFlagNames));
}
