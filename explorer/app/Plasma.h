// The About box's red plasma: three fractal noise maps sliding over each other, averaged and looked up in
// a red palette. No windows: the maps, the palette and each frame are plain arrays.
#pragma once
#include <windows.h>

#include <vector>

constexpr int kPaletteSize = 256;

// (base + ((rand() & 0xFFF) x range >> 12) - range / 2) & 255 with the given random value.
int RandomAround(int base, int range, int random);

// The 256 pixel values 0x00RR0000 of the palette; entries 0 to 87 black.
void BuildPlasmaPalette(DWORD* palette);

class CPlasma {
public:
    // Maps of w x h values 0-255 from the random source (rand() when null).
    void Init(int width, int height, int roughness, int (*random)() = nullptr);
    // Moves the three layers by the velocity and writes one frame of palette pixels (w x h, top row first).
    void DrawFrame(DWORD* pixels, const DWORD* palette);
    void SetVelocity(int dx, int dy)
    {
        m_dx = dx;
        m_dy = dy;
    }
    // Stylus steering: moving right makes dx -2, left +2, still 0; down makes dy +2, up -2.
    void Steer(int x, int y);
    int GetDx() const { return m_dx; }
    int GetDy() const { return m_dy; }
    POINT LayerOffset(int layer) const { return m_offset[layer]; }
    const std::vector<DWORD>& Map(int layer) const { return m_maps[layer]; }

private:
    void GenerateFractalMap(std::vector<DWORD>& map, int (*random)());

    int m_width = 0, m_height = 0, m_roughness = 5;
    int m_dx = 2, m_dy = 1;
    POINT m_last = {0, 0};
    POINT m_offset[3] = {};
    std::vector<DWORD> m_maps[3];
};
