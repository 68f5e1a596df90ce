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
    // On the square screen the opens-with, location and date rows go and the rest moves up; on the landscape
    // screen the rows are closer and the boxes share one row.
    static const std::vector<PropertyRow> rows = {
        {IDC_PROP_NAME_LABEL, {15, 22, 25, 8}, {21, 21, 25, 8}, {15, 22, 25, 8}, ePropFontLabel},
        {IDC_PROP_NAME, {41, 20, 95, 10}, {48, 19, 162, 10}, {41, 20, 95, 10}, ePropFontValue},
        {IDC_PROP_TYPE_LABEL, {1, 33, 39, 7}, {1, 31, 45, 7}, {1, 33, 39, 7}, ePropFontLabel},
        {IDC_PROP_TYPE, {41, 33, 95, 7}, {48, 31, 162, 7}, {41, 33, 95, 7}, ePropFontValue},
        {IDC_PROP_EXTRA_LABEL, {1, 39, 39, 7}, {1, 37, 45, 7}, {}, ePropFontLabel},
        {IDC_PROP_EXTRA, {41, 39, 95, 7}, {48, 37, 162, 7}, {}, ePropFontValue},
        {IDC_PROP_LOCATION_LABEL, {1, 45, 39, 7}, {1, 43, 45, 7}, {}, ePropFontLabel},
        {IDC_PROP_LOCATION, {41, 45, 95, 7}, {48, 43, 162, 7}, {}, ePropFontValue},
        {IDC_PROP_SIZE_LABEL, {1, 51, 39, 7}, {1, 49, 45, 7}, {1, 39, 39, 7}, ePropFontLabel},
        {IDC_PROP_SIZE, {41, 51, 95, 7}, {48, 49, 162, 7}, {41, 39, 95, 7}, ePropFontValue},
        {IDC_PROP_DISK_LABEL, {1, 57, 39, 7}, {1, 55, 45, 7}, {1, 45, 39, 7}, ePropFontLabel},
        {IDC_PROP_DISK, {41, 57, 95, 7}, {48, 55, 162, 7}, {41, 45, 95, 7}, ePropFontValue},
        {IDC_PROP_CREATED_LABEL, {1, 65, 39, 7}, {1, 61, 45, 7}, {}, ePropFontLabel},
        {IDC_PROP_CREATED, {41, 65, 95, 7}, {48, 61, 162, 7}, {}, ePropFontValue},
        {IDC_PROP_MODIFIED_LABEL, {1, 71, 39, 7}, {1, 67, 45, 7}, {}, ePropFontLabel},
        {IDC_PROP_MODIFIED, {41, 71, 95, 7}, {48, 67, 162, 7}, {}, ePropFontValue},
        {IDC_PROP_ACCESSED_LABEL, {1, 77, 39, 7}, {1, 73, 45, 7}, {}, ePropFontLabel},
        {IDC_PROP_ACCESSED, {41, 77, 95, 7}, {48, 73, 162, 7}, {}, ePropFontValue},
        {IDC_PROP_ARCHIVE, {7, 86, 55, 10}, {2, 80, 50, 9}, {7, 50, 55, 10}, ePropFontLabel},
        {IDC_PROP_SYSTEM, {67, 86, 55, 10}, {54, 80, 50, 9}, {67, 50, 55, 10}, ePropFontLabel},
        {IDC_PROP_HIDDEN, {7, 96, 55, 10}, {106, 80, 50, 9}, {7, 59, 55, 10}, ePropFontLabel},
        {IDC_PROP_READONLY, {67, 96, 55, 10}, {158, 80, 50, 9}, {67, 59, 55, 10}, ePropFontLabel},
        {IDC_PROP_GAUGE, {1, 111, 135, 10}, {1, 91, 110, 10}, {1, 69, 135, 10}, ePropFontValue},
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
