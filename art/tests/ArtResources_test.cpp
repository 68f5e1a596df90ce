// The rendered icon and strip load as resources with the sizes, depth and mask colour they were drawn at.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// GetIconInfo creates copies of both bitmaps that the caller owns, so each is deleted here. A
// failed call gives 0 x 0, which then fails the size checks.
SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {0, 0};
  BITMAP bm{};
  GetObjectW(info.hbmColor, sizeof bm, &bm);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return {bm.bmWidth, bm.bmHeight};
}

TEST(ArtResources, IconHoldsBothSizes) {
  for (int size : {16, 32}) {
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               size, size, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr) << size;
    SIZE got = IconSize(icon);
    EXPECT_EQ(got.cx, size);
    EXPECT_EQ(got.cy, size);
    DestroyIcon(icon);
  }
}

TEST(ArtResources, StripKeepsDepthWidthAndMaskCorners) {
  // LR_CREATEDIBSECTION keeps the stored colour format; without it the bitmap would be matched to
  // the screen and the depth check would mean nothing.
  HBITMAP strip = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(2), IMAGE_BITMAP,
                                                  0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(strip, nullptr);
  DIBSECTION dib{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section, so the returned size proves the
  // kind of bitmap.
  ASSERT_EQ(GetObjectW(strip, sizeof dib, &dib), static_cast<int>(sizeof dib));
  EXPECT_EQ(dib.dsBm.bmWidth, 48);
  EXPECT_EQ(dib.dsBm.bmHeight, 16);
  EXPECT_EQ(dib.dsBm.bmBitsPixel, 8);

  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, strip);
  // Besides the outer corners, x = 16 and x = 31 are the edges of the middle 16 pixels.
  for (POINT p : {POINT{0, 0}, POINT{47, 0}, POINT{0, 15}, POINT{47, 15}, POINT{16, 0}, POINT{31, 15}})
    EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(255, 0, 255)) << p.x << "," << p.y;
  EXPECT_NE(GetPixel(dc, 8, 8), RGB(255, 0, 255)) << "the drawing's middle is opaque";
  // A bitmap cannot be deleted while a device context has it selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(strip);
}

}  // namespace
