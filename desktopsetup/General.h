// CGeneral: the wizard object of the setup program: its state, pictures and texts, the products the user
// chose, and the hand-off of the installation files to the desktop's application manager.
#pragma once
#include "Bmp.h"

#include <windows.h>
#include <string>

// Where the application manager is registered under HKEY_LOCAL_MACHINE, and where it is looked for without.
extern const wchar_t kAppManagerKey[];
extern const wchar_t kDefaultAppManager[];

// The application manager's command line holds at most this many characters.
constexpr size_t kCommandChars = 1300;

enum WizardState { kProductPage0 = 0, kProductPage1 = 1, kProductPage2 = 2, kWelcome = 3, kChoice = 4, kFinish = 5 };

struct CProductPage {
    wchar_t name[64] = {};
    wchar_t description[1000] = {};
    CBmp picture;
};

struct HandOffResult {
    enum Kind { Started, NoFolder, MissingFile, TooLong, StartFailed } kind = Started;
    std::wstring file;  // the missing installation file's name
    std::wstring commandLine;
    DWORD error = 0;
};

class CGeneral {
public:
    static constexpr int kProducts = 3;

    // Loads the texts from the instance's string table and creates the title font. folder is where the
    // installation files are (the program's own folder); managerPath the application manager's path.
    CGeneral(HINSTANCE instance, const std::wstring& folder, const std::wstring& managerPath);
    ~CGeneral();
    CGeneral(const CGeneral&) = delete;
    CGeneral& operator=(const CGeneral&) = delete;

    // Runs the wizard dialog (template 202) modally; returns when the user ends it.
    INT_PTR RunWizard();

    // Starts the application manager with the quoted paths of the chosen products' installation files and
    // Daystrip's own. Nothing is started when a file is missing or the command line does not fit.
    HandOffResult LaunchAppManager();

    // Installs the product as well (a flag once set stays set).
    void ChooseProduct(int product) { m_install[product] = TRUE; }
    bool IsChosen(int product) const { return m_install[product] != FALSE; }

    // The wizard dialog's procedure and the state procedures it calls.
    static INT_PTR CALLBACK WizardDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool AppendIniArgument(std::wstring& command, UINT stringId, const wchar_t* fallback, HandOffResult& result);

    void OnInitDialog(HWND dialog);
    void OnPaint(HWND dialog);
    void OnCommand(HWND dialog, UINT id);
    void OnNextOnChoicePage(HWND dialog);
    void ShowProductPage(HWND dialog, int product);
    void ShowProductChoices(HWND dialog, bool show);
    void ShowWelcomePage(HWND dialog);
    void ShowChoicePage(HWND dialog);
    void ShowFinishPage(HWND dialog);
    void ReportHandOffFailure(HWND dialog, const HandOffResult& result);

    int m_state = kWelcome;
    bool m_cancelled = false;  // closed or cancelled while a message of the wizard was open
    HWND m_parent = nullptr;
    CBmp m_header;
    CProductPage m_products[kProducts];
    HFONT m_titleFont = nullptr;
    wchar_t m_welcome[1000] = {};
    wchar_t m_choice[1000] = {};
    wchar_t m_completion[1000] = {};
    wchar_t m_finishCaption[32] = {};
    BOOL m_install[kProducts] = {};
    HINSTANCE m_instance;
    std::wstring m_folder;
    std::wstring m_managerPath;
};

// The application manager's path from App Paths under root (opened for reading), or the default path when
// the key or its default value cannot be read.
std::wstring ReadAppManagerPath(HKEY root);
