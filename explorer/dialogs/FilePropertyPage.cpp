// The file's "General" page.
#include "explorer/dialogs/FilePropertyPage.h"

#include "explorer/core/ResourceString.h"
#include "explorer/panels/FSStats.h"
#include "explorer/panels/FolderEnum.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/resources/PropertyPagesIds.h"
#include "explorer/storage/FSUtil.h"

CDlg_Prop_File_General::CDlg_Prop_File_General() : CDlg_Prop_General(IDD_PROP_FILE, IDS_PROP_FILE_TITLE) {}

const std::vector<PropertyRow>& CDlg_Prop_File_General::GetRows() const
{
    // On the square screen the opens-with, location and date rows go and the rest moves up.
    static const std::vector<PropertyRow> rows = {
        {IDC_PROP_NAME_LABEL, {15, 22, 22, 8}, {15, 22, 22, 8}, ePropFontLabel},
        {IDC_PROP_NAME, {38, 20, 97, 10}, {38, 20, 97, 10}, ePropFontValue},
        {IDC_PROP_TYPE_LABEL, {1, 33, 36, 7}, {1, 33, 36, 7}, ePropFontLabel},
        {IDC_PROP_TYPE, {38, 33, 97, 7}, {38, 33, 97, 7}, ePropFontValue},
        {IDC_PROP_EXTRA_LABEL, {1, 39, 36, 7}, {}, ePropFontLabel},
        {IDC_PROP_EXTRA, {38, 39, 97, 7}, {}, ePropFontValue},
        {IDC_PROP_LOCATION_LABEL, {1, 45, 36, 7}, {}, ePropFontLabel},
        {IDC_PROP_LOCATION, {38, 45, 97, 7}, {}, ePropFontValue},
        {IDC_PROP_SIZE_LABEL, {1, 51, 36, 7}, {1, 39, 36, 7}, ePropFontLabel},
        {IDC_PROP_SIZE, {38, 51, 97, 7}, {38, 39, 97, 7}, ePropFontValue},
        {IDC_PROP_DISK_LABEL, {1, 57, 36, 7}, {1, 45, 36, 7}, ePropFontLabel},
        {IDC_PROP_DISK, {38, 57, 97, 7}, {38, 45, 97, 7}, ePropFontValue},
        {IDC_PROP_CREATED_LABEL, {1, 65, 36, 7}, {}, ePropFontLabel},
        {IDC_PROP_CREATED, {38, 65, 97, 7}, {}, ePropFontValue},
        {IDC_PROP_MODIFIED_LABEL, {1, 71, 36, 7}, {}, ePropFontLabel},
        {IDC_PROP_MODIFIED, {38, 71, 97, 7}, {}, ePropFontValue},
        {IDC_PROP_ACCESSED_LABEL, {1, 77, 36, 7}, {}, ePropFontLabel},
        {IDC_PROP_ACCESSED, {38, 77, 97, 7}, {}, ePropFontValue},
        {IDC_PROP_ARCHIVE, {7, 86, 55, 10}, {7, 50, 55, 10}, ePropFontLabel},
        {IDC_PROP_SYSTEM, {67, 86, 55, 10}, {67, 50, 55, 10}, ePropFontLabel},
        {IDC_PROP_HIDDEN, {7, 96, 55, 10}, {7, 59, 55, 10}, ePropFontLabel},
        {IDC_PROP_READONLY, {67, 96, 55, 10}, {67, 59, 55, 10}, ePropFontLabel},
        {IDC_PROP_GAUGE, {1, 111, 135, 10}, {1, 69, 135, 10}, ePropFontValue},
    };
    return rows;
}

CString CDlg_Prop_File_General::GetSubtitle() const
{
    CString text;
    text.Format(LoadResourceString(IDS_PROP_FILE_SUBTITLE), m_strName.GetString());
    return text;
}

void CDlg_Prop_File_General::FillPage()
{
    m_nIconIndex = GetFileIconIndex(m_strPath);
    m_strName = GetFileNamePart(m_strPath);
    GetFileTypeName(m_strPath, m_strType);
    GetFolderOfPath(m_strPath, m_strLocation);
    FillTimes();
    SetBoxesFromAttributes(CFSUtil::GetPathAttributes(m_strPath));
    GetOpenCommand(m_strPath, m_strExtra);
    if (m_strExtra.IsEmpty()) m_strExtra = LoadResourceString(IDS_PROP_NA);
    CFSStats stats;
    FSSTATS totals;
    stats.CollectStats(m_strLocation, m_strName, FALSE, &totals, TRUE, nullptr);
    ULONGLONG size = totals.fileBytes + totals.folderBytes;
    ULONGLONG onDisk = totals.fileBytesOnDisk + totals.folderBytesOnDisk;
    m_strSize = FormatSizeText(size);
    m_strSizeOnDisk = FormatSizeText(onDisk);
    SetGaugeTotal(GetVolumeTotalFor(m_strPath));
    UpdateGauge(onDisk);
}
