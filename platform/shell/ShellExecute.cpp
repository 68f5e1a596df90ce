// Documents are opened through the device's file types in the prefix's HKEY_CLASSES_ROOT; shortcuts
// through their text; programs through CeCreateProcess.
#include "platform/shell/ShellExecute.h"

#include "platform/shell/Shortcut.h"
#include "platform/device/DevicePaths.h"
#include "platform/wince/DeviceProcess.h"

#include <string>

namespace {

// Shortcuts that lead to shortcuts are followed this far.
constexpr int kMaxShortcutDepth = 8;

// Reads the key's default value. One character of the zeroed buffer is held back from the size, so
// data stored without a terminator still ends. A missing key, a type other than string or a value
// too long for the buffer gives an empty string; REG_EXPAND_SZ text is returned with its variables
// unexpanded.
std::wstring ReadClassValue(const std::wstring& key)
{
    HKEY h;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return std::wstring();
    wchar_t value[MAX_PATH * 2] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    LONG result = RegQueryValueExW(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(h);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::wstring();
    return value;
}

// The result includes the dot. A dot before the last backslash belongs to a folder, so "\a.b\c"
// has no extension, while "\a\c.tar.gz" gives ".gz".
std::wstring Extension(const std::wstring& path)
{
    size_t slash = path.find_last_of(L'\\');
    size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return std::wstring();
    return path.substr(dot);
}

// "program args" or "\"program with blanks\" args" into its two parts.
void SplitCommand(const std::wstring& command, std::wstring* program, std::wstring* arguments)
{
    size_t start = command.find_first_not_of(L' ');
    // A command that is empty or all blanks yields two empty parts; the shortcut branch of Execute
    // relies on this to refuse such a target.
    if (start == std::wstring::npos) start = command.size();
    size_t end;
    if (start < command.size() && command[start] == L'"') {
        // Without a closing quote, everything after the opening one is the program and there are
        // no arguments.
        end = command.find(L'"', start + 1);
        *program = command.substr(start + 1, end == std::wstring::npos ? std::wstring::npos : end - start - 1);
        end = end == std::wstring::npos ? command.size() : end + 1;
    } else {
        end = command.find(L' ', start);
        if (end == std::wstring::npos) end = command.size();
        *program = command.substr(start, end - start);
        // An unquoted path with blanks names the program as a whole when its first word names none.
        if (CeFindProgram(*program).empty() && !CeFindProgram(command.substr(start)).empty()) end = command.size();
        *program = command.substr(start, end - start);
    }
    size_t rest = command.find_first_not_of(L' ', end);
    *arguments = rest == std::wstring::npos ? std::wstring() : command.substr(rest);
}

std::wstring Joined(const std::wstring& first, const wchar_t* second)
{
    if (!second || !*second) return first;
    return first.empty() ? std::wstring(second) : first + L" " + second;
}

// Returns FALSE so that callers can end with one return statement. The last error is set as the
// final step, where no later call can replace it.
BOOL Fail(SHELLEXECUTEINFOW* info, DWORD error, int shellError)
{
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(shellError));
    SetLastError(error);
    return FALSE;
}

// The thread handle is closed here; the process handle passes to the caller, who must close it, if
// the mask asks for it, and is closed otherwise. Success is reported as 33 because shell results
// up to 32 count as errors.
BOOL Start(SHELLEXECUTEINFOW* info, const std::wstring& program, const std::wstring& arguments)
{
    PROCESS_INFORMATION process = {};
    if (!CeCreateProcess(program.c_str(), arguments.empty() ? nullptr : arguments.c_str(), nullptr, nullptr, FALSE, 0,
                         nullptr, nullptr, nullptr, &process))
        return Fail(info, GetLastError(), SE_ERR_FNF);
    CloseHandle(process.hThread);
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
        info->hProcess = process.hProcess;
    else
        CloseHandle(process.hProcess);
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
    return TRUE;
}

// Runs a type's command for a document: "%1" becomes its path, or the path is added at the end.
BOOL StartCommand(SHELLEXECUTEINFOW* info, std::wstring command, const std::wstring& path,
                  const wchar_t* parameters)
{
    // The first "%1" is replaced as it stands, so any quotes around it come from the command,
    // while an appended path gets its own. For a ":" name the path is empty: a mark vanishes and
    // nothing is added. This happens before the split, so the path ends up among the arguments.
    size_t mark = command.find(L"%1");
    if (mark != std::wstring::npos)
        command.replace(mark, 2, path);
    else if (!path.empty())
        command += L" \"" + path + L"\"";
    std::wstring program, arguments;
    SplitCommand(command, &program, &arguments);
    return Start(info, program, Joined(arguments, parameters));
}

// Tries the kinds of name in a fixed order: registered ":" names, shortcuts, programs, then
// folders and documents. A shortcut calls this again with its target and one more level of depth,
// so the target may be any of these kinds.
BOOL Execute(SHELLEXECUTEINFOW* info, const std::wstring& file, const wchar_t* parameters, int depth)
{
    std::wstring verb = info->lpVerb && *info->lpVerb ? info->lpVerb : L"open";
    if (file[0] == L':') {
        std::wstring command = ReadClassValue(file + L"\\Shell\\" + verb + L"\\Command");
        if (command.empty()) return Fail(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
        return StartCommand(info, command, std::wstring(), parameters);
    }
    std::wstring path = CeToDevicePath(file);
    std::wstring extension = Extension(path);
    if (_wcsicmp(extension.c_str(), L".lnk") == 0) {
        // The first shortcut has depth 0, so eight in a row are followed and a ninth fails. This
        // also ends a shortcut that leads back to itself.
        if (depth >= kMaxShortcutDepth) return Fail(info, ERROR_BAD_FORMAT, ERROR_BAD_FORMAT);
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return Fail(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
        wchar_t target[MAX_PATH * 2];
        if (!CeSHGetShortcutTarget(path.c_str(), target, MAX_PATH * 2) || !target[0])
            return Fail(info, ERROR_BAD_FORMAT, ERROR_BAD_FORMAT);
        std::wstring program, arguments;
        SplitCommand(target, &program, &arguments);
        if (program.empty()) return Fail(info, ERROR_BAD_FORMAT, ERROR_BAD_FORMAT);
        // The shortcut's own arguments come before the caller's. The joined string is a temporary
        // that lives until the nested call returns, so its pointer stays valid there.
        return Execute(info, program, Joined(arguments, parameters).c_str(), depth + 1);
    }
    // A name without an extension that is no program goes on to the checks below, since it may be
    // a folder; a missing ".exe" ends here.
    if (extension.empty() || _wcsicmp(extension.c_str(), L".exe") == 0) {
        std::wstring program = CeFindProgram(path);
        if (!program.empty()) return Start(info, program, Joined(std::wstring(), parameters));
        if (_wcsicmp(extension.c_str(), L".exe") == 0) return Fail(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
    }
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Fail(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
    // Two lookups lead to the command: ".txt" may give the class "txtfile", whose command is under
    // "txtfile\Shell\open\Command". An empty class skips the second lookup and fails as having no
    // association.
    std::wstring type = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? L"Folder" : ReadClassValue(extension);
    std::wstring command = type.empty() ? type : ReadClassValue(type + L"\\Shell\\" + verb + L"\\Command");
    if (command.empty()) return Fail(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
    return StartCommand(info, command, path, parameters);
}

} // namespace

// The size is checked before anything is written to the record, so a mismatch leaves hInstApp as
// it was. hProcess is cleared early so that a failed call does not leave an old handle in it.
BOOL CeShellExecuteEx(SHELLEXECUTEINFOW* info)
{
    if (!info || info->cbSize != sizeof *info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hProcess = nullptr;
    if (!info->lpFile || !*info->lpFile) return Fail(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
    return Execute(info, info->lpFile, info->lpParameters, 0);
}
