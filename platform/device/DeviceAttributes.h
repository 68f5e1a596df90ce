// File attributes as the device keeps them: hidden and system are kept by Wine (in the file's
// "user.DOSATTRIB" extended attribute), archive can be cleared until the file is written again, and the
// files of the device image's ROM ("rom=" and "rommodule=" lines of device.cfg) carry the in-ROM and
// ROM-module attributes. The file calls that honour them are in platform/wince/DeviceFiles.h.
#pragma once
#include <windows.h>
#include <string>

// The device's attributes of a path given the attributes Wine reports for it.
DWORD CeDeviceAttributes(const std::wstring& path, DWORD hostAttributes);
// TRUE when path is one of the device image's ROM files.
bool CeIsRomFile(const std::wstring& path);
// Keeps a file's archive bit as set (archive) or cleared at the file's present write time.
void CeKeepArchiveBit(const std::wstring& path, bool archive);

// TRUE for the attributes of a link (FILE_ATTRIBUTE_REPARSE_POINT); see platform/wince/DeviceFind.h.
bool CeIsLink(DWORD attributes);
// TRUE when a walk goes into the entry of these attributes: a folder that is no link.
bool CeWalkEnters(DWORD attributes);

// Test hook: forget the archive bits cleared so far.
void CeResetArchiveTable();
// Test hook: how often this process has looked at the table's file to answer for archive bits (once, and
// again only after a program of the device wrote the table).
LONG CeArchiveTableLookups();
