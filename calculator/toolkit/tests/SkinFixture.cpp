// A small skin for the toolkit tests.
#include "SkinFixture.h"

#include "platform/testing/ScreenCapture.h"

#include <vector>

namespace skin_fixture {

// Makes the files of a small skin in the user's temporary folder. A test calls Folder first and
// joins its result with a file name for WriteText or WritePicture, while ButtonFile only composes
// text and touches no disk. A folder that already exists is used as it is.
std::wstring Folder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    // The temporary path ends in a backslash, so the name can follow directly.
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + name + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void WriteText(const std::wstring& path, const std::string& text)
{
    // CREATE_ALWAYS empties an existing file, so a shorter text leaves no tail of an older one.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
}

void WritePicture(const std::wstring& path, int width, int height, COLORREF color)
{
    std::vector<unsigned char> rgb;
    // Three bytes a pixel in red, green, blue order without row padding, so 2 by 2 pixels make 12
    // bytes.
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {GetRValue(color), GetGValue(color), GetBValue(color)});
    testing_support::WritePng(path, width, height, rgb.data());
}

// BtnStyle n picks colour set n + 1; only sets 1 and 2 are written, which is why style 4 of "Bare"
// finds no colours. The parameter changes the background of "Menu" alone. Entries left out of
// "KeylessMenu" and "HalfMenu" are what makes their set-up fail, so adding them would defeat those
// tests.
std::string ButtonFile(const std::string& menuBackground)
{
    return "[Init]\r\nBtnType=1\r\nUseShadow=0\r\nBtnDimensionLarge=30,20\r\n"
           "Btn1Color1=10,20,30\r\nBtn1Color2=40,50,60\r\nBtn1HiLite1=0,0,0\r\nBtn1HiLite2=1,1,1\r\n"
           "Btn1Text1=255,255,255\r\nBtn1Text2=0,0,0\r\n"
           "Btn2Color1=200,0,0\r\nBtn2Color2=100,0,0\r\nBtn2HiLite1=0,0,0\r\nBtn2HiLite2=1,1,1\r\n"
           "Btn2Text1=255,255,0\r\nBtn2Text2=0,0,0\r\n"
           "[One]\r\nBtnType=0\r\nBtnId=1\r\nBtnStyle=0\r\n"
           "[Plus]\r\nBtnType=1\r\nBtnId=0\r\nBtnStyle=1\r\n"
           "[Pow]\r\nBtnType=1\r\nBtnId=4\r\nBtnStyle=1\r\n"
           "[Back]\r\nBtnType=8\r\nBtnId=3\r\nBtnStyle=1\r\n"
           "[Exp10]\r\nBtnType=2\r\nBtnId=27\r\nBtnStyle=0\r\n"
           "[Ans]\r\nBtnType=6\r\nBtnId=99\r\nBtnStyle=0\r\n"
           "[Exp]\r\nBtnType=1\r\nBtnId=5\r\nBtnStyle=0\r\n"
           "[MS]\r\nBtnType=4\r\nBtnId=0\r\nBtnStyle=0\r\n"
           "[Bare]\r\nBtnType=0\r\nBtnId=2\r\nBtnStyle=4\r\n"
           "[Menu]\r\nBtnType=14\r\nBtnId=1\r\nBtnStyle=0\r\nBackground=" + menuBackground +
           "\r\nTextColor=0,0,0\r\nTextFont=Tahoma\r\nTextHeight=14\r\nTextWeight=400\r\n"
           "MenuItemHeight=20\r\nMenuItemWidth=120\r\n"
           "[KeylessMenu]\r\nBackground=none.png\r\nTextColor=0,0,0\r\nTextFont=Tahoma\r\nTextHeight=14\r\n"
           "TextWeight=400\r\nMenuItemHeight=20\r\nMenuItemWidth=120\r\n"
           "[HalfMenu]\r\nBtnType=14\r\nBtnId=1\r\nBtnStyle=0\r\nBackground=menu.png\r\nTextColor=0,0,0\r\n";
}

} // namespace skin_fixture
