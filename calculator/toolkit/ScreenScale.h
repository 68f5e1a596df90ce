// The screen's dots per inch captured once at start, and the scaling of 96-dpi design pixels.
#pragma once

// 0 until captured. The first non-zero value stays.
int ScreenDpi();
void SetScreenDpi(int dpi);
// Takes LOGPIXELSX of the screen when nothing is captured yet.
void CaptureScreenDpi();

// (v x dpi + 48) / 96 with integer division; v itself while no dpi is captured.
int ScaleDesign(int v);
