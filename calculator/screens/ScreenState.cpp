// The process-wide screen state of the calculator.
#include "ScreenState.h"

#include "Settings.h"

// Holds the one ScreenState the screens share, and plays the slide between two groups.
// SlideGroupPart works over two paints: snapshotPending makes the first save the old picture,
// transitionPending makes the next slide from it to the new one.
const wchar_t kSlidesPlayedProperty[] = L"AbacorSlidesPlayed";
const wchar_t kPicturesDrawnProperty[] = L"AbacorPicturesDrawn";

ScreenState& Screens()
{
    static ScreenState state;
    return state;
}

void CountOnMainDialog(const wchar_t* property)
{
    HWND dialog = Screens().mainDialog;
    if (!dialog) return;
    // The count itself is stored as the handle value; a missing property reads as null, so the
    // first call stores 1.
    const UINT_PTR count = reinterpret_cast<UINT_PTR>(::GetPropW(dialog, property));
    ::SetPropW(dialog, property, reinterpret_cast<HANDLE>(count + 1));
}

void SlideGroupPart(HWND window, Surface& picture, const RECT& part)
{
    ScreenState& screens = Screens();
    if (screens.snapshotPending && !screens.transitionPending) {
        screens.snapshot.Create(picture.Dc(), part, 1, 1, 0);
        screens.snapshotPending = 0;
    }
    if (!screens.transitionPending) return;
    screens.transitionPending = 0;
    const int speed = screens.settings ? int(screens.settings->scrolling) : 0;
    const RECT old = {0, 0, part.right - part.left, part.bottom - part.top};
    // A missing snapshot or one of another size skips the slide, but the window is still
    // repainted.
    if (screens.snapshot.Dc() && screens.snapshot.Width() == old.right && screens.snapshot.Height() == old.bottom) {
        HDC dc = ::GetDC(window);
        const int played = RunTransition(dc, part, screens.snapshot, old, picture, part, screens.transitionKind,
                                         screens.slideDirection, speed);
        ::ReleaseDC(window, dc);
        if (played) CountOnMainDialog(kSlidesPlayedProperty);
    }
    ::InvalidateRect(window, nullptr, FALSE);
}
