// What the file and the folder "General" pages share: the text fields and attribute boxes, the used-space
// gauge against the item's volume, and the edits that fill the program's request record (attribute boxes
// and the name). The name counts as edited only when the person typed in it, never when the page itself
// fills the field.
#pragma once
#include "explorer/core/ProgressBar.h"
#include "explorer/dialogs/PropertyPageFrame.h"

#include <initializer_list>

// The volume total that is not known.
constexpr ULONGLONG kUnknownTotal = ~0ULL;

// The bytes of the volume that holds the path against which the gauge measures: object store and ROM for
// the device's own folders, the card's FAT volume, the device's total storage for the root itself;
// kUnknownTotal when it cannot be told.
ULONGLONG GetVolumeTotalFor(const wchar_t* path);
// "(1.50 KB) 1536 bytes".
CString FormatSizeText(ULONGLONG bytes);
// "12.34% used from 3.00 MB"; the position (0 to 100) comes back in position.
CString FormatUsedText(ULONGLONG onDisk, ULONGLONG total, int& position);

class CDlg_Prop_General : public CDlg_Prop_Page {
public:
    CDlg_Prop_General(UINT templateId, UINT titleId);

    const CString& GetPath() const { return m_strPath; }

protected:
    // The four boxes, in the request record's order: archive, system, hidden, read-only.
    static const UINT kBoxIds[4];
    static const DWORD kBoxBits[4];

    // A label and its value on one line: the line's top on each screen shape (square 0: hidden there).
    struct Line {
        UINT labelId, valueId;
        DWORD portraitY, landscapeY, squareY;
    };
    // The page's rows: the name, the page's own lines, the dates, the boxes and the gauge.
    static std::vector<PropertyRow> GeneralRows(std::initializer_list<Line> lines);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    int GetIconIndex() const override { return m_nIconIndex; }

    // Fills the fields; the base leaves them empty.
    virtual void FillPage() {}
    // Shows the members in the controls without counting as the person's edit.
    void ShowFields();
    // Times and attributes of the path; FALSE when it cannot be read.
    void FillTimes();
    void SetBoxesFromAttributes(DWORD attributes);
    // The boxes as they now stand are what the item holds: a box put back to its state asks for nothing.
    void KeepShownBoxes();
    // The gauge for the volume total (its colours) and the on-disk size.
    void SetGaugeTotal(ULONGLONG total);
    void UpdateGauge(ULONGLONG onDisk);

    CString m_strPath;
    CString m_strName, m_strType, m_strLocation, m_strSize, m_strSizeOnDisk, m_strExtra;
    CString m_strCreated, m_strModified, m_strAccessed;
    int m_boxes[4] = {0, 0, 0, 0};
    int m_shownBoxes[4] = {0, 0, 0, 0};
    int m_nIconIndex = -1;
    ULONGLONG m_ullVolumeTotal = kUnknownTotal;
    CProgressBar m_gauge;

private:
    void OnBoxClicked(int box);
    void OnNameEdited();

    BOOL m_bShowing = FALSE;
};
