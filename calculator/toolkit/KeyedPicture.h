// A picture drawn with its key-coloured pixels left out, fast: under Wine a keyed copy (TransparentBlt) costs
// about a millisecond, so a keypad of 32 keys took 20 to 40 ms to paint. The key's pixels become a mask once;
// each draw is then two plain copies (the mask ANDed onto the target, the picture with black for the key
// ORed over it), which give the same pixels.
#pragma once
#include "Surface.h"

class KeyedPicture {
public:
    // Takes the picture's pixels as they are now (a 24-bit DIB surface); 0 when it has none.
    int Prepare(const Surface& picture, COLORREF key);
    void Release();
    int Prepared() const { return masked_.Dc() != nullptr; }
    // Copies the part of the picture at (sx, sy), w by h, to (x, y) of dc, leaving key-coloured pixels out.
    int Draw(HDC dc, int x, int y, int w, int h, int sx, int sy) const;

private:
    Surface mask_;    // white where the picture has the key colour, black elsewhere
    Surface masked_;  // the picture with black where it has the key colour
};
