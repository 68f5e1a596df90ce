// The encrypt and decrypt commands.
#include "explorer/dialogs/CryptCommands.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/dialogs/CryptProgressDialog.h"
#include "explorer/dialogs/DecryptPasswordDialog.h"
#include "explorer/dialogs/EncryptPasswordDialog.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/resources/CryptIds.h"
#include "explorer/storage/FileCrypt.h"
#include "explorer/storage/StorageErrors.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"

#include <memory>

namespace {

// Encrypts a file into a copy with .enc added to its name, or decrypts such a file back, under a
// password the user types. Encrypt and Decrypt ask for the password, clear the destination with
// MayReplace and go through RunWithProgress to Run, which drives CFileCrypt. While it works, the
// cipher calls back into Progress, which updates the one shared CryptProgressState and the window
// it points to, and answers whether to stop. Finish or a message box then closes the command.
const wchar_t kEncryptLog[] = L"\\EncryptLog.txt";
const wchar_t kDecryptLog[] = L"\\DecryptLog.txt";
const wchar_t kEncExtension[] = L".enc";

// Has the shape the cipher's callback needs; the last two arguments are not used.
DWORD EncryptStage(DWORD stage, DWORD value, DWORD, DWORD)
{
    return CCryptCommands::EncryptProgress(stage, value);
}

DWORD DecryptStage(DWORD stage, DWORD value, DWORD, DWORD)
{
    return CCryptCommands::DecryptProgress(stage, value);
}

// The value means different things by stage: at rangeStage it is the total and restarts the count,
// at eWriteNodeOK it is the amount to add. A range of 1,000 followed by writes of 400 and 600
// moves the position to 400 and then 1,000. Returning 1 reports the user's cancel to the cipher.
DWORD Progress(DWORD stage, DWORD value, DWORD rangeStage)
{
    CryptProgressState& state = GetCryptProgressState();
    CDlg_CryptProgress* window = state.window;
    if (stage == rangeStage) {
        state.range = value;
        state.position = 0;
        if (window) {
            window->SetRange(value);
            window->SetPos(0);
        }
    } else if (stage == eWriteNodeOK) {
        state.position += value;
        if (window) window->SetPos((DWORD)state.position);
    }
    // Without a window nobody can cancel, so the run goes on; the counts above are kept all the
    // same.
    if (!window) return 0;
    if (window->m_hWnd) window->Invalidate(TRUE);
    return window->m_bCancel ? 1 : 0;
}

// Keys the cipher, runs one file with the log, releases.
DWORD Run(bool encrypt, const wchar_t* source, const wchar_t* destination, const CString& password)
{
    CRYPTPARAMS params;
    params.password = password;
    params.callback = encrypt ? EncryptStage : DecryptStage;
    // CREATE_ALWAYS empties the log of the previous run, and other programs may read the file
    // while it is written.
    HANDLE log = CreateFileW(encrypt ? kEncryptLog : kDecryptLog, GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             CREATE_ALWAYS, 0, nullptr);
    if (log == INVALID_HANDLE_VALUE) {
        LogWarn(encrypt ? L"Error opening the encryption log file!" : L"Error opening the decryption log file!");
        // A missing log does not stop the run. The failed handle becomes null so that the test
        // before CloseHandle works.
        log = nullptr;
    }
    params.log = log;
    // Stands as the result when Begin fails and neither file function runs.
    DWORD result = eCryptoErrCipher;
    if (CFileCrypt::Begin(params))
        result = encrypt ? CFileCrypt::EncryptFile(source, destination, params)
                         : CFileCrypt::DecryptFile(source, destination, params);
    // Called after a failed Begin too, so every path through the run releases the cipher.
    CFileCrypt::End();
    if (log) CloseHandle(log);
    return result;
}

// Shows the progress window for the run, runs it and closes the window.
DWORD RunWithProgress(bool encrypt, const wchar_t* source, const wchar_t* destination, const CString& password,
                      const CString& fileLine)
{
    auto window = std::make_unique<CDlg_CryptProgress>();
    window->SetIcon(IDI_CRYPT_PROGRESS, IDI_CRYPT_PROGRESS_HR);
    window->Show();
    window->SetTitle(LoadResourceString(encrypt ? IDS_CRYPT_ENCRYPT_TITLE : IDS_CRYPT_DECRYPT_TITLE));
    window->SetSubtitle(LoadResourceString(encrypt ? IDS_CRYPT_ENCRYPT_PROGRESS : IDS_CRYPT_DECRYPT_PROGRESS));
    window->SetFile(fileLine);
    window->SetStatus(CString());
    window->SetPos(0);
    window->SetRange(0);
    CryptProgressState& state = GetCryptProgressState();
    // Clears the counts of the run before. The assignment wipes the window pointer as well, so it
    // has to come before the next line.
    state = CryptProgressState();
    state.window = window.get();
    DWORD result = encrypt ? CCryptCommands::RunEncrypt(source, destination, password)
                           : CCryptCommands::RunDecrypt(source, destination, password);
    // Must be cleared before the window is destroyed on return, or the shared state would point to
    // a dead object.
    state.window = nullptr;
    return result;
}

// After a successful run: the new file is announced and, when asked, the source goes; a source that stays
// (read-only, held open) is named to the user.
void Finish(const CString& source, const CString& destination, BOOL deleteSource, UINT titleId)
{
    // Announced whether or not the source is deleted afterwards.
    NotifyFileCreated(destination);
    if (!deleteSource) return;
    if (CeDeleteFile(source)) {
        NotifyFileDeleted(source);
        return;
    }
    // Read straight after the failed delete, before another call can replace the error code.
    const CString error = FormatErrorText(GetLastError());
    CString text;
    FormatResourceString(text, IDS_CRYPT_SOURCE_KEPT, destination.GetString(), source.GetString(), error.GetString());
    MsgBoxWarning(text, LoadResourceString(titleId), CString(), 0);
}

// A run that could not make its output names the platform's reason (a full card: "Disk full").
void ShowRunError(UINT textId, UINT titleId, const CString& path, const CString& destination, DWORD result,
                  DWORD writeError)
{
    CString text, subtitle;
    // A write error takes precedence over the caller's text, because it names the actual obstacle
    // and the destination.
    if (writeError)
        FormatResourceString(text, IDS_CRYPT_WRITE_FAILED, destination.GetString(),
                             FormatErrorText(writeError).GetString());
    else
        FormatResourceString(text, textId, path.GetString());
    FormatResourceString(subtitle, IDS_CRYPT_ERROR_CODE, (int)result);
    MsgBoxError(text, LoadResourceString(titleId), subtitle, 0);
}

// TRUE when the destination is free, or is a file and the user lets it be replaced; a folder in the way is
// told, and nothing asked.
BOOL MayReplace(const CString& destination, UINT titleId, UINT subtitleId)
{
    const DWORD attributes = CeGetFileAttributes(destination);
    // Attributes that cannot be read are taken to mean that nothing is in the way.
    if (attributes == INVALID_FILE_ATTRIBUTES) return TRUE;
    CString text;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        FormatResourceString(text, IDS_CRYPT_FOLDER_IN_THE_WAY, destination.GetString());
        MsgBoxError(text, LoadResourceString(titleId), CString(), 0);
        return FALSE;
    }
    FormatResourceString(text, IDS_CRYPT_REPLACE, destination.GetString());
    // Any answer but Yes counts as a refusal.
    return MsgBoxWarningYesNo(text, LoadResourceString(titleId), LoadResourceString(subtitleId), 0) == IDYES;
}

CString NamePart(const CString& path)
{
    // Without a backslash ReverseFind gives -1, so Mid(0) returns the whole text; \docs\a.txt has
    // its last one at 5 and Mid(6) gives a.txt.
    return path.Mid(path.ReverseFind(L'\\') + 1);
}

} // namespace

CryptProgressState& GetCryptProgressState()
{
    // One instance for the whole process, so it can follow only one run at a time.
    static CryptProgressState state;
    return state;
}

// TRUE means the encrypted file was made, even if its source could not be deleted. A cancelled
// dialog, a refused replacement, a stopped run and an error all give FALSE.
BOOL CCryptCommands::Encrypt(const wchar_t* path)
{
    CDlg_EncryptPassword dialog;
    if (dialog.DoModal() != IDOK) return FALSE;
    CString source = path;
    CString destination = source + kEncExtension;
    if (!MayReplace(destination, IDS_CRYPT_ENCRYPT_TITLE, IDS_CRYPT_REPLACE_SUBTITLE)) return FALSE;
    DWORD result = RunWithProgress(true, source, destination, dialog.m_strPassword, NamePart(source));
    const DWORD writeError = CFileCrypt::GetWriteError();
    if (result == eCryptoErrNone) {
        Finish(source, destination, dialog.m_bDeleteSource, IDS_CRYPT_ENCRYPT_TITLE);
        return TRUE;
    }
    // The user who stopped the run needs no message about it.
    if (result != eCryptoErrStopped)
        ShowRunError(result == eCryptoErrFileSize ? IDS_CRYPT_TOO_LARGE : IDS_CRYPT_ENCRYPT_ERROR, IDS_CRYPT_ENCRYPT_TITLE,
                     source, destination, result, writeError);
    return FALSE;
}

BOOL CCryptCommands::Decrypt(const wchar_t* path)
{
    CDlg_DecryptPassword dialog;
    if (dialog.DoModal() != IDOK) return FALSE;
    CString source = path;
    int length = source.GetLength();
    // These values stay when the name lacks the extension: nothing runs, and the failure branch
    // below reports a file that is not encrypted.
    DWORD result = eCryptoErrOpen, writeError = 0;
    CString destination;
    // Case is ignored, so .ENC passes too, and a text of just the extension is turned down.
    const BOOL encrypted = length > 4 && source.Right(4).CompareNoCase(kEncExtension) == 0;
    if (encrypted) {
        // \a.txt.enc has 10 characters, so Left(6) gives \a.txt.
        destination = source.Left(length - 4);
        if (!MayReplace(destination, IDS_CRYPT_DECRYPT_TITLE, IDS_CRYPT_REPLACE_PLAIN_SUBTITLE)) return FALSE;
        result = RunWithProgress(false, source, destination, dialog.m_strPassword, source);
        writeError = CFileCrypt::GetWriteError();
    }
    if (result == eCryptoErrNone) {
        Finish(source, destination, dialog.m_bDeleteSource, IDS_CRYPT_DECRYPT_TITLE);
        return TRUE;
    }
    CString title = LoadResourceString(IDS_CRYPT_DECRYPT_TITLE);
    // A wrong password gets its own text, without the error code that ShowRunError adds.
    if (result == eCryptoErrBadPassword) {
        MsgBoxError(LoadResourceString(IDS_CRYPT_BAD_PASSWORD), title, CString(), 0);
    } else {
        // The extension is tested first because its result code is only the preset one.
        // ShowRunError uses this choice only if there was no write error.
        const UINT textId = !encrypted ? IDS_CRYPT_NOT_ENCRYPTED
                            : result == eCryptoErrDamaged ? IDS_CRYPT_DAMAGED
                                                          : IDS_CRYPT_DECRYPT_ERROR;
        ShowRunError(textId, IDS_CRYPT_DECRYPT_TITLE, source, destination, result, writeError);
    }
    return FALSE;
}

// Does the work without dialogs. Called while the shared state has no window, it runs through
// without progress display or cancelling.
DWORD CCryptCommands::RunEncrypt(const wchar_t* source, const wchar_t* destination, const CString& password)
{
    return Run(true, source, destination, password);
}

DWORD CCryptCommands::RunDecrypt(const wchar_t* source, const wchar_t* destination, const CString& password)
{
    return Run(false, source, destination, password);
}

// Encryption reports its total with the prepared header, decryption with the checked one; that
// stage is all that differs between the two.
DWORD CCryptCommands::EncryptProgress(DWORD stage, DWORD value)
{
    return Progress(stage, value, ePrepareHeaderOK);
}

DWORD CCryptCommands::DecryptProgress(DWORD stage, DWORD value)
{
    return Progress(stage, value, eCheckHeaderOK);
}
