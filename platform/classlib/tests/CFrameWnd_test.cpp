// Frame windows: handlers receive their messages, commands reach OnCmdMsg, default processing takes the
// message being handled, the object goes with the window and is not written once it is gone.
#include "platform/classlib/CFrameWnd.h"
#include "platform/testing/GuiDriver.h"

#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct Events {
    std::vector<UINT> commands;
    int creates = 0;
    int destroys = 0;
    bool deleted = false;
};

class TestFrame : public CFrameWnd {
public:
    explicit TestFrame(Events& events) : m_events(events) {}
    ~TestFrame() override { m_events.deleted = true; }
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override
    {
        if (id < 100) return CFrameWnd::OnCmdMsg(id, code, extra, info);
        m_events.commands.push_back(id);
        return TRUE;
    }

protected:
    int OnCreate(CREATESTRUCTW* cs) override
    {
        ++m_events.creates;
        return CFrameWnd::OnCreate(cs);
    }
    void OnDestroy() override { ++m_events.destroys; }

private:
    Events& m_events;
};

constexpr UINT kDestroyCommand = 200;
constexpr unsigned char kDeletedMark = 0xA5;

// A frame placed in storage that outlives it: deleting fills the storage with a mark, so a write to the
// object after its deletion shows.
class MarkedFrame : public CFrameWnd {
public:
    static void* operator new(size_t size);
    static void operator delete(void* object, size_t size);
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override
    {
        if (id != kDestroyCommand) return CFrameWnd::OnCmdMsg(id, code, extra, info);
        DestroyWindow();
        return TRUE;
    }
};

alignas(std::max_align_t) unsigned char g_frameStorage[sizeof(MarkedFrame)];
size_t g_deletedSize = 0;

void* MarkedFrame::operator new(size_t size)
{
    if (size > sizeof g_frameStorage) throw std::bad_alloc();
    g_deletedSize = 0;
    return g_frameStorage;
}

void MarkedFrame::operator delete(void* object, size_t size)
{
    memset(object, kDeletedMark, size);
    g_deletedSize = size;
}

// Creates a marked frame, sends it the message that destroys it, and counts the bytes of the deleted
// object that no longer hold the mark; -1 when the frame was not deleted.
int BytesWrittenAfterDeletion(UINT message, WPARAM wParam)
{
    auto* frame = new MarkedFrame;
    if (!frame->LoadFrame(1, WS_OVERLAPPEDWINDOW)) return -1;
    HWND hwnd = frame->m_hWnd;
    SendMessageW(hwnd, message, wParam, 0);
    if (IsWindow(hwnd) || g_deletedSize == 0) return -1;
    int written = 0;
    for (size_t i = 0; i < g_deletedSize; ++i) written += g_frameStorage[i] != kDeletedMark;
    return written;
}

// Handles its title change by the default processing, after sending itself another message first.
class NestingFrame : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_SETTEXT) return CFrameWnd::WindowProc(message, wParam, lParam);
        SendMessage(WM_GETTEXTLENGTH);
        return Default();
    }
};

} // namespace

TEST(CFrameWnd, DispatchesToHandlersAndDeletesItselfWhenDestroyed)
{
    Events events;
    auto* frame = new TestFrame(events);
    ASSERT_TRUE(frame->LoadFrame(1, WS_OVERLAPPEDWINDOW));
    HWND hwnd = frame->m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(frame, CWnd::FromHandlePermanent(hwnd));
    EXPECT_EQ(1, events.creates);

    testing_support::SendCommand(hwnd, 32783);
    testing_support::SendCommand(hwnd, 5);
    EXPECT_EQ(std::vector<UINT>{32783}, events.commands) << "ids below 100 are not handled by this frame";

    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(1, events.destroys);
    EXPECT_TRUE(events.deleted);
}

TEST(CFrameWnd, WritesNothingToItsObjectAfterACommandDestroyedIt)
{
    EXPECT_EQ(0, BytesWrittenAfterDeletion(WM_COMMAND, MAKEWPARAM(kDestroyCommand, 0)));
}

TEST(CFrameWnd, WritesNothingToItsObjectAfterClosing)
{
    EXPECT_EQ(0, BytesWrittenAfterDeletion(WM_CLOSE, 0));
}

TEST(CFrameWnd, DefaultProcessingTakesTheMessageBeingHandledAfterANestedOne)
{
    auto* frame = new NestingFrame;
    ASSERT_TRUE(frame->LoadFrame(1, WS_OVERLAPPEDWINDOW));
    HWND hwnd = frame->m_hWnd;
    frame->SetWindowText(L"nested title");
    wchar_t title[32] = {};
    GetWindowTextW(hwnd, title, _countof(title));
    EXPECT_STREQ(L"nested title", title);
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}
