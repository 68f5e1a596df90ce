// The plasma's noise maps, palette and frames.
#include "explorer/app/Plasma.h"

#include <cmath>
#include <cstdlib>

namespace {

// Builds three noise maps that wrap at their edges and a table of reds, then makes each frame by
// averaging one value from each map and looking the average up in the table. Init has to come
// before DrawFrame, which takes remainders by the stored size. Steer only sets a velocity; the
// next DrawFrame shifts the layers' offsets by it and leaves the maps untouched.
constexpr int kGridA = 64;
constexpr int kGridB = 256;

int DefaultRandom()
{
    return rand();
}

// The remainder keeps the sign of the value, so a negative one is lifted into range: Mod(-3, 10)
// is 7.
int Mod(int value, int modulus)
{
    int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

} // namespace

// The mask wraps a result outside 0 to 255 instead of clamping it: base 250, range 20 and random
// 4095 give 250 + 19 - 10 = 259, hence 3.
int RandomAround(int base, int range, int random)
{
    return (base + (((random & 0xFFF) * range) >> 12) - range / 2) & 255;
}

void BuildPlasmaPalette(DWORD* palette)
{
    for (int i = 0; i < kPaletteSize; ++i) {
        double t = i * (1.0 / 255) - 0.30000000000000004;
        // A negative sine raised to a fractional power would be NaN.
        if (t < 0) t = 0;
        double f = std::pow(std::sin(t * 2.243994752564286), 2.3333333333333335);
        palette[i] = static_cast<DWORD>(static_cast<int>(f * 255.0)) << 16;
    }
}

void CPlasma::GenerateFractalMap(std::vector<DWORD>& map, int (*random)())
{
    static DWORD grid[kGridA * kGridB];
    auto G = [](int a, int b) -> DWORD& { return grid[a + kGridA * b]; };
    // The static grid still holds the previous map, and corner (0, 0) is read but never written,
    // so it must be zeroed here.
    for (DWORD& v : grid) v = 0;
    for (int s = 256; s >= 2; s /= 2) {
        int h2 = s / 2;
        int r = m_roughness * s;
        for (int b = 0; b < kGridB; b += s) {
            for (int a = 0; a < kGridA; a += s) {
                int a2 = (a + s) % kGridA, b2 = (b + s) % kGridB;
                int tl = static_cast<int>(G(a, b)), tr = static_cast<int>(G(a2, b));
                int bl = static_cast<int>(G(a, b2)), br = static_cast<int>(G(a2, b2));
                G(a + h2, b + h2) = RandomAround((tl + tr + bl + br) / 4, r, random());
                if (b == 0) G(a, b + h2) = RandomAround((tl + bl) / 2, r, random());
                if (a == 0) G(a + h2, b) = RandomAround((tl + tr) / 2, r, random());
                G(a2, b + h2) = RandomAround((tr + br) / 2, r, random());
                G(a + h2, b2) = RandomAround((bl + br) / 2, r, random());
            }
        }
    }
    // Steps count in 1/128 of a grid cell: width 240 gives 136, so x = 239 reads cell 253 of 256.
    unsigned stepB = 32768u / static_cast<unsigned>(m_width);
    unsigned stepA = 8192u / static_cast<unsigned>(m_height);
    map.assign(static_cast<size_t>(m_width) * m_height, 0);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            map[static_cast<size_t>(y) * m_width + x] = G(static_cast<int>((y * stepA) >> 7) % kGridA,
                                                          static_cast<int>((x * stepB) >> 7) % kGridB);
}

void CPlasma::Init(int width, int height, int roughness, int (*random)())
{
    m_width = width > 0 ? width : 1;
    m_height = height > 0 ? height : 1;
    m_roughness = roughness;
    for (std::vector<DWORD>& map : m_maps) GenerateFractalMap(map, random ? random : DefaultRandom);
}

void CPlasma::DrawFrame(DWORD* pixels, const DWORD* palette)
{
    int w = m_width, h = m_height;
    POINT& l1 = m_offset[0];
    POINT& l2 = m_offset[1];
    POINT& l3 = m_offset[2];
    l1.x = Mod(m_dx + w + l1.x, w);
    l1.y = Mod(m_dy + h + l1.y, h);
    l2.x = Mod(w + m_dx / 2 + l2.x, w);
    l2.y = Mod(h + m_dy / 2 + l2.y, h);
    // Layer 3 is placed relative to layer 2's new offset, so layer 2 has to move first.
    l3.x = Mod(m_dx / 3 + l2.x + w, w);
    l3.y = Mod(m_dy / 3 + l2.y + h, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto at = [&](int layer, const POINT& o) {
                return m_maps[layer][static_cast<size_t>((o.y + y) % h) * w + (o.x + x) % w];
            };
            DWORD v = (at(2, l3) + at(1, l2) + at(0, l1)) / 3;
            pixels[static_cast<size_t>(y) * w + x] = palette[v & 255];
        }
    }
}

void CPlasma::Steer(int x, int y)
{
    m_dx = x > m_last.x ? -2 : x < m_last.x ? 2 : 0;
    m_dy = y > m_last.y ? 2 : y < m_last.y ? -2 : 0;
    m_last = {x, y};
}
