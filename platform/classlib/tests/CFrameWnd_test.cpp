// Frame windows: handlers receive their messages, commands reach OnCmdMsg, the object goes with the window.
#include "platform/classlib/CFrameWnd.h"
#include "platform/testing/GuiDriver.h"

#include <gtest/gtest.h>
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
