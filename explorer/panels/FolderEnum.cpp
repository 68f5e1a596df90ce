// Walking a folder for a sink, and the open command of a file type.
#include "explorer/panels/FolderEnum.h"

#include "explorer/core/PathHelpers.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/VolumeCache.h"
#include "explorer/resources/DialogIds.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/card/StorageCard.h"

void EnumerateFolder(const wchar_t* folder, const wchar_t* mask, CFSEnumSink* sink, BOOL recursive)
{
    if (!sink) return;
    CString joined(folder);
    // The mask is joined only to find the root; both walks below receive folder and mask
    // separately.
    AppendPathComponent(joined, mask);
    CString root = CFSUtil::GetRootFolder(joined);
    // With direct FAT access switched off, or without a root, the walk goes through the file
    // system's own calls.
    if (GetProfileSettings().m_bUseFATFS && !root.IsEmpty()) {
        int kind = CFSUtil::GetVolumeType(root);
        if (kind == eVolumeFAT12 || kind == eVolumeFAT16 || kind == eVolumeFAT32) {
            // The walk reads one state of a card: no update writes its image between the walk's requests.
            CeCardImageHold hold(root.Mid(1));
            // A volume that cannot be opened is no error: control falls through to EnumFS, and the
            // hold has ended by then.
            if (FATVOLUME* volume = OpenVolumeByName(root.Mid(1))) {
                CString inVolume;
                GetPathInVolume(folder, inVolume);
                // EnumFATFS gets a path inside the volume, so the sink has to learn the root
                // separately, before the first entry arrives.
                sink->SetBaseFolder(root);
                CFATHelper::EnumFATFS(volume, inVolume, mask, sink, recursive);
                return;
            }
        }
    }
    CFSUtil::EnumFS(folder, mask, sink, recursive);
}

void GetOpenCommand(const wchar_t* path, CString& out)
{
    // Set first, so each early return leaves this text as the answer.
    out = LoadResourceString(IDS_DURATION_NA);
    CString extension;
    GetExtension(path, extension);
    if (!path || wcslen(path) < 2 || extension.IsEmpty()) return;
    CString typeClass;
    // The extension's default value names a class, and the class holds the command: ".txt" may
    // give "txtfile", whose command is under "txtfile\Shell\Open\Command".
    if (!ReadRegString(typeClass, extension, L"", HKEY_CLASSES_ROOT) || typeClass.IsEmpty()) return;
    CString command;
    ReadRegString(command, typeClass + L"\\Shell\\Open\\Command", L"", HKEY_CLASSES_ROOT);
    out = command;
}
