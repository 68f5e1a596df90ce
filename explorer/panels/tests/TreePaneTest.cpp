// The tree tests' fixture.
#include "explorer/panels/tests/TreePaneTest.h"

#include "explorer/core/Cfg.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FSUtil.h"
#include "platform/testing/GuiDriver.h"

BOOL TreePaneTest::OpenOnDevice(DWORD showFiles)
{
    SetProfileDefaults();
    InitScreenClass();
    CDsk::Initialize();
    CFSUtil::Initialize();
    m_bFileSystems = TRUE;
    GetProfileSettings().m_bTreeShowFiles = showFiles;
    GetProfileSettings().m_bTreeBigIconsA = 0;
    if (!m_host.Open()) return FALSE;
    testing_support::PumpMessagesFor(200);
    return TRUE;
}

void TreePaneTest::TearDown()
{
    if (!m_bFileSystems) return;
    CFSUtil::Finalize();
    CDsk::Finalize();
}

std::vector<std::wstring> TreePaneTest::Children(HTREEITEM node)
{
    std::vector<std::wstring> labels;
    for (HTREEITEM c = Tree().GetChildItem(node); c; c = Tree().GetNextSiblingItem(c))
        labels.push_back((const wchar_t*)Tree().GetItemText(c));
    return labels;
}

HTREEITEM TreePaneTest::Child(HTREEITEM node, const std::wstring& label)
{
    for (HTREEITEM c = Tree().GetChildItem(node); c; c = Tree().GetNextSiblingItem(c))
        if (label == (const wchar_t*)Tree().GetItemText(c)) return c;
    return nullptr;
}

bool TreePaneTest::WaitFor(const std::function<bool()>& condition, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (condition()) return true;
        testing_support::PumpMessagesFor(50);
    }
    return condition();
}
