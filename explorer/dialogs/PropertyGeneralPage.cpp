// The "General" pages' shared part.
#include "explorer/dialogs/PropertyGeneralPage.h"

#include "explorer/core/ResourceString.h"
#include "explorer/core/SysInfo.h"
#include "explorer/panels/FileProps.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/TimeText.h"
#include "explorer/resources/PropertyPagesIds.h"
#include "explorer/storage/ByteSize.h"
#include "explorer/storage/FSUtil.h"
#include "platform/classlib/DataExchange.h"
#include "platform/wince/DeviceDiskSpace.h"
#include "platform/wince/DeviceFind.h"

namespace {

// Fills and edits the part that "General" property pages have in common. OnInitDialog clears the
// request flags, lets the derived page's FillPage set the members, remembers the boxes as shown
// and then writes everything to the controls. Later clicks and typing come in through OnCmdMsg and
// are noted in the record from GetFilePropChange; nothing here changes the file itself. m_bShowing
// marks the times when the page writes to its own controls, so that the resulting change notices
// are not taken for typing. The free functions work out the volume total and the texts for size
// and gauge.
constexpr COLORREF kUsedColour = 0x0000FF;
// A COLORREF is laid out as 0x00BBGGRR, so the used colour above is red and this one is green.
constexpr COLORREF kFreeColour = 0x00FF00;

// The request record's change flag and value of each box, in box order.
struct BoxRequest {
    // Pointers to members let one loop or subscript reach the right pair of fields in the record.
    BOOL FILEPROPCHANGE::*change;
    BOOL FILEPROPCHANGE::*value;
};
// The position is the box number, so this order must match kBoxIds, kBoxBits and m_boxes: 0
// archive, 1 system, 2 hidden, 3 read-only.
constexpr BoxRequest kBoxRequests[4] = {
    {&FILEPROPCHANGE::changeArchive, &FILEPROPCHANGE::archive},
    {&FILEPROPCHANGE::changeSystem, &FILEPROPCHANGE::system},
    {&FILEPROPCHANGE::changeHidden, &FILEPROPCHANGE::hidden},
    {&FILEPROPCHANGE::changeReadOnly, &FILEPROPCHANGE::readOnly},
};

// A file time as the panes show it; "N/A" when there is none.
CString TimeText(const FILETIME& time)
{
    // A FILETIME of zero stands for no time here; FillTimes leaves zeros when the item is not
    // found.
    if (!time.dwLowDateTime && !time.dwHighDateTime) return LoadResourceString(IDS_PROP_NA);
    CString text;
    FormatFileTimeText(time, FALSE, text);
    return text.IsEmpty() ? LoadResourceString(IDS_PROP_NA) : text;
}

} // namespace

const UINT CDlg_Prop_General::kBoxIds[4] = {IDC_PROP_ARCHIVE, IDC_PROP_SYSTEM, IDC_PROP_HIDDEN, IDC_PROP_READONLY};
const DWORD CDlg_Prop_General::kBoxBits[4] = {FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN,
                                              FILE_ATTRIBUTE_READONLY};

ULONGLONG GetVolumeTotalFor(const wchar_t* path)
{
    CString root = CFSUtil::GetRootFolder(path);
    // The root has no single volume behind it, so it is measured against the device's whole
    // storage.
    if (root == L"\\") return (ULONGLONG)CSysInfo::GetTotalStorageSize();
    switch (CFSUtil::GetVolumeType(root)) {
    case eVolumeNone:
        return (ULONGLONG)CSysInfo::GetStoreSize() + (ULONGLONG)CSysInfo::GetRomFilesSize();
    case eVolumeRawUnknownFAT:
    case eVolumeFileStore:
    case eVolumeNetwork:
    case eVolumeUnknown: {
        ULARGE_INTEGER total{};
        // A failed call and a total of 0 both become kUnknownTotal, so the gauge shows "N/A"
        // instead of a share of nothing.
        return CeGetDiskFreeSpaceEx(root, nullptr, &total, nullptr) && total.QuadPart ? total.QuadPart
                                                                                      : kUnknownTotal;
    }
    case eVolumeFAT12:
    case eVolumeFAT16:
    case eVolumeFAT32: {
        // The volume is looked up by its name without the leading backslash, so "\Card" is
        // searched as "Card". A name shorter than two characters is not looked up.
        CString name = root.Mid(1);
        if (name.GetLength() < 2) return kUnknownTotal;
        FATINFO* volume = CFSUtil::FindVolumeFI(name);
        return volume && volume->ullTotalBytes ? volume->ullTotalBytes : kUnknownTotal;
    }
    default:
        return kUnknownTotal;
    }
}

CString FormatSizeText(ULONGLONG bytes)
{
    CString text;
    // The resource text must take a string first and a 64-bit integer second, because Format
    // cannot check its arguments.
    text.Format(LoadResourceString(IDS_PROP_SIZE_TEXT), FormatByteSize(bytes, FALSE, FALSE, FALSE).GetString(),
                bytes);
    return text;
}

CString FormatUsedText(ULONGLONG onDisk, ULONGLONG total, int& position)
{
    // The bar takes whole percents, rounded down and capped at 100, while the text keeps the
    // fraction and is not capped: 1 of 3 bytes gives position 33 and a share of 33.33, 3 of 2
    // bytes gives position 100 and a share of 150. A total of 0 counts as full, which avoids
    // dividing by zero.
    ULONGLONG percent = total ? onDisk * 100 / total : 100;
    position = percent > 100 ? 100 : (int)percent;
    float share = total ? (float)((double)onDisk * 100.0 / (double)total) : 100.0f;
    CString text;
    text.Format(LoadResourceString(IDS_PROP_USED_FROM), (double)share,
                FormatByteSize(total, FALSE, FALSE, FALSE).GetString());
    return text;
}

CDlg_Prop_General::CDlg_Prop_General(UINT templateId, UINT titleId) : CDlg_Prop_Page(templateId, titleId) {}

std::vector<PropertyRow> CDlg_Prop_General::GeneralRows(std::initializer_list<Line> lines)
{
    // On the square screen the dates go and the three lines left are 7 units apart, as high as their text; on
    // the landscape screen the lines are closer and the boxes share one row with the gauge below them.
    std::vector<PropertyRow> rows = {
        {IDC_PROP_NAME_LABEL, {15, 22, 25, 8}, {21, 21, 25, 8}, {15, 22, 25, 8}, ePropFontLabel},
        {IDC_PROP_NAME, {41, 20, 95, 10}, {48, 19, 162, 10}, {41, 20, 95, 10}, ePropFontValue},
    };
    // The page's own lines go first and the dates follow them.
    std::vector<Line> all(lines);
    all.insert(all.end(), {{IDC_PROP_CREATED_LABEL, IDC_PROP_CREATED, 65, 61, 0},
                           {IDC_PROP_MODIFIED_LABEL, IDC_PROP_MODIFIED, 71, 67, 0},
                           {IDC_PROP_ACCESSED_LABEL, IDC_PROP_ACCESSED, 77, 73, 0}});
    for (const Line& line : all) {
        // A squareY of 0 makes both widths 0, which hides the line on the square screen. The
        // created label thus gets {1, 65, 39, 7}, {1, 61, 45, 7} and {1, 0, 0, 7}.
        const DWORD s = line.squareY, labelWidth = s ? 39 : 0, valueWidth = s ? 95 : 0;
        rows.push_back({line.labelId, {1, line.portraitY, 39, 7}, {1, line.landscapeY, 45, 7}, {1, s, labelWidth, 7},
                        ePropFontLabel});
        rows.push_back({line.valueId, {41, line.portraitY, 95, 7}, {48, line.landscapeY, 162, 7},
                        {41, s, valueWidth, 7}, ePropFontValue});
    }
    rows.insert(rows.end(), {
        {IDC_PROP_ARCHIVE, {7, 86, 55, 10}, {2, 80, 50, 9}, {7, 55, 55, 9}, ePropFontLabel},
        {IDC_PROP_SYSTEM, {67, 86, 55, 10}, {54, 80, 50, 9}, {67, 55, 55, 9}, ePropFontLabel},
        {IDC_PROP_HIDDEN, {7, 96, 55, 10}, {106, 80, 50, 9}, {7, 64, 55, 9}, ePropFontLabel},
        {IDC_PROP_READONLY, {67, 96, 55, 10}, {158, 80, 50, 9}, {67, 64, 55, 9}, ePropFontLabel},
        {IDC_PROP_GAUGE, {1, 111, 135, 10}, {1, 91, 110, 10}, {1, 73, 135, 9}, ePropFontValue},
    });
    return rows;
}

void CDlg_Prop_General::DoDataExchange(CDataExchange* dx)
{
    const struct {
        UINT id;
        CString CDlg_Prop_General::*field;
    } texts[] = {
        {IDC_PROP_NAME, &CDlg_Prop_General::m_strName},         {IDC_PROP_TYPE, &CDlg_Prop_General::m_strType},
        {IDC_PROP_LOCATION, &CDlg_Prop_General::m_strLocation}, {IDC_PROP_SIZE, &CDlg_Prop_General::m_strSize},
        {IDC_PROP_DISK, &CDlg_Prop_General::m_strSizeOnDisk},   {IDC_PROP_EXTRA, &CDlg_Prop_General::m_strExtra},
        {IDC_PROP_CREATED, &CDlg_Prop_General::m_strCreated},   {IDC_PROP_MODIFIED, &CDlg_Prop_General::m_strModified},
        {IDC_PROP_ACCESSED, &CDlg_Prop_General::m_strAccessed},
    };
    for (const auto& text : texts) DDX_Text(dx, (int)text.id, this->*text.field);
    // The boxes are ints and not BOOLs because a box can also be BST_INDETERMINATE when the items
    // differ.
    for (int i = 0; i < 4; ++i) DDX_Check(dx, (int)kBoxIds[i], m_boxes[i]);
}

BOOL CDlg_Prop_General::OnInitDialog()
{
    // Set before the base class runs, since filling the name field sends EN_CHANGE, which would
    // otherwise be recorded as a rename.
    m_bShowing = TRUE;
    CDlg_Prop_Page::OnInitDialog();
    m_gauge.Attach(IDC_PROP_GAUGE, this);
    // The range matches the 0 to 100 position that FormatUsedText returns.
    m_gauge.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    m_gauge.SetShowStatus(FALSE);
    // The gauge starts as unknown and stays so unless FillPage supplies a total.
    SetGaugeTotal(kUnknownTotal);
    FILEPROPCHANGE& change = GetFilePropChange();
    // The record is shared by the program, so requests left from an earlier page are dropped. Only
    // the flags are reset; a value counts only together with its flag.
    for (const BoxRequest& request : kBoxRequests) change.*request.change = FALSE;
    change.rename = FALSE;
    if (!m_strPath.IsEmpty()) FillPage();
    // This has to follow FillPage: taken earlier, the remembered states would all be 0 and later
    // clicks would be compared with the wrong ones.
    KeepShownBoxes();
    ShowFields();
    m_bShowing = FALSE;
    return TRUE;
}

void CDlg_Prop_General::ShowFields()
{
    // The old value is put back rather than FALSE, so a call made during OnInitDialog does not end
    // the protection early.
    BOOL before = m_bShowing;
    m_bShowing = TRUE;
    UpdateData(FALSE);
    m_bShowing = before;
}

void CDlg_Prop_General::FillTimes()
{
    WIN32_FIND_DATAW data{};
    // The search serves only to read the item's own record, so its handle is closed at once.
    HANDLE search = CeFindFirstFile(m_strPath, &data);
    if (search != INVALID_HANDLE_VALUE) CeFindClose(search);
    else data = WIN32_FIND_DATAW{};
    m_strCreated = TimeText(data.ftCreationTime);
    m_strModified = TimeText(data.ftLastWriteTime);
    m_strAccessed = TimeText(data.ftLastAccessTime);
}

void CDlg_Prop_General::SetBoxesFromAttributes(DWORD attributes)
{
    // INVALID_FILE_ATTRIBUTES has all bits set and would check all four boxes without the test.
    // Attributes of 0x21, archive and read-only, check boxes 0 and 3.
    for (int i = 0; i < 4; ++i)
        m_boxes[i] = attributes != INVALID_FILE_ATTRIBUTES && (attributes & kBoxBits[i]) ? BST_CHECKED : BST_UNCHECKED;
}

void CDlg_Prop_General::KeepShownBoxes()
{
    for (int i = 0; i < 4; ++i) m_shownBoxes[i] = m_boxes[i];
}

void CDlg_Prop_General::SetGaugeTotal(ULONGLONG total)
{
    m_ullVolumeTotal = total;
    BOOL known = total != kUnknownTotal;
    m_gauge.SetBarColor(known ? kUsedColour : kSystemColour);
    m_gauge.SetBkColor(known ? kFreeColour : kSystemColour);
    m_gauge.SetTextColor(0xFFFFFF);
    // With a known total the text is left for UpdateGauge, which needs the size on disk.
    if (!known) {
        m_gauge.SetWindowText(LoadResourceString(IDS_PROP_NA));
        m_gauge.Invalidate();
    }
}

void CDlg_Prop_General::UpdateGauge(ULONGLONG onDisk)
{
    // SetGaugeTotal must have stored the volume's total before this call, or the gauge stays at
    // "N/A".
    if (m_ullVolumeTotal == kUnknownTotal) {
        m_gauge.SetWindowText(LoadResourceString(IDS_PROP_NA));
        return;
    }
    int position = 0;
    CString text = FormatUsedText(onDisk, m_ullVolumeTotal, position);
    m_gauge.SendMessage(PBM_SETPOS, (WPARAM)position);
    m_gauge.SetWindowText(text);
}

BOOL CDlg_Prop_General::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    for (int i = 0; i < 4; ++i) {
        if (id == kBoxIds[i] && code == BN_CLICKED) {
            OnBoxClicked(i);
            return TRUE;
        }
    }
    if (id == IDC_PROP_NAME && code == EN_CHANGE) {
        // The notice is consumed either way, but only typing reaches OnNameEdited.
        if (!m_bShowing) OnNameEdited();
        return TRUE;
    }
    return CDlg_Prop_Page::OnCmdMsg(id, code, extra, handlerInfo);
}

void CDlg_Prop_General::OnBoxClicked(int box)
{
    // Brings the clicked box's new state into m_boxes, where the lines below read it.
    UpdateData(TRUE);
    FILEPROPCHANGE& change = GetFilePropChange();
    int state = m_boxes[box];
    // A box back in the state the page showed (all, none or some of the items) asks for nothing.
    change.*kBoxRequests[box].change = state != BST_INDETERMINATE && state != m_shownBoxes[box];
    // For a box shown as indeterminate, a click to checked gives change TRUE and value TRUE;
    // clicking on until it is indeterminate again sets change back to FALSE.
    change.*kBoxRequests[box].value = state == BST_CHECKED;
}

void CDlg_Prop_General::OnNameEdited()
{
    HWND edit = GetDlgItem(IDC_PROP_NAME);
    // The caret is read before ShowFields rewrites the text, which would lose it.
    DWORD caret = 0;
    ::SendMessageW(edit, EM_GETSEL, (WPARAM)&caret, 0);
    UpdateData(TRUE);
    CString typed = m_strName;
    StripInvalidNameChars(m_strName);
    if (m_strName != typed) {
        // The caret stays where the person was typing, less the characters taken out before it.
        int removed = typed.GetLength() - m_strName.GetLength();
        // Goes through ShowFields so that writing the cleaned name back does not call this method
        // again.
        ShowFields();
        // With the caret at 5 and two characters removed it goes to 3; at 1 it goes to 0, since an
        // unsigned subtraction would wrap to a huge position.
        DWORD at = caret > (DWORD)removed ? caret - removed : 0;
        ::SendMessageW(edit, EM_SETSEL, at, at);
    }
    FILEPROPCHANGE& change = GetFilePropChange();
    // Typing the old name back still leaves rename TRUE, because the text is not compared with the
    // name first shown.
    change.rename = TRUE;
    change.newName = m_strName;
}
