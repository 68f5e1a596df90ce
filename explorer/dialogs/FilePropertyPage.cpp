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

// Fills the page of a single file from its path. SetPath has to come before the sheet runs, since
// FillPage derives the name, type, folder, times and sizes from that path. GetSubtitle then builds
// on the name, and GetRows gives the places of the labels and values for the three screen shapes.
CDlg_Prop_File_General::CDlg_Prop_File_General() : CDlg_Prop_General(IDD_PROP_FILE, IDS_PROP_FILE_TITLE) {}

// The list is built on the first call and shared by all pages afterwards. A last number of 0 takes
// the row off the square screen.
const std::vector<PropertyRow>& CDlg_Prop_File_General::GetRows() const
{
    // On the square screen the opens-with and location rows go as well.
    static const std::vector<PropertyRow> rows = GeneralRows({
        {IDC_PROP_TYPE_LABEL, IDC_PROP_TYPE, 33, 31, 33},
        {IDC_PROP_EXTRA_LABEL, IDC_PROP_EXTRA, 39, 37, 0},
        {IDC_PROP_LOCATION_LABEL, IDC_PROP_LOCATION, 45, 43, 0},
        {IDC_PROP_SIZE_LABEL, IDC_PROP_SIZE, 51, 49, 40},
        {IDC_PROP_DISK_LABEL, IDC_PROP_DISK, 57, 55, 47},
    });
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
    // A file without an open command shows the "not available" text instead of a blank.
    if (m_strExtra.IsEmpty()) m_strExtra = LoadResourceString(IDS_PROP_NA);
    CFSStats stats;
    FSSTATS totals;
    // Needs the folder and name set above: the name stands where the folder page passes "*", and
    // no callback is given, so the totals are read right after the call.
    stats.CollectStats(m_strLocation, m_strName, FALSE, &totals, TRUE, nullptr);
    ULONGLONG size = totals.fileBytes + totals.folderBytes;
    ULONGLONG onDisk = totals.fileBytesOnDisk + totals.folderBytesOnDisk;
    m_strSize = FormatSizeText(size);
    m_strSizeOnDisk = FormatSizeText(onDisk);
    SetGaugeTotal(GetVolumeTotalFor(m_strPath));
    UpdateGauge(onDisk);
}
