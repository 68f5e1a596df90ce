// The emulated device's configuration file (device.cfg in the data folder named by DEVICE_HOME).
#pragma once
#include <string>
#include <vector>

namespace device {

// One storage card: its folder at the device root, its raw device name and the image behind it.
struct CardConfig {
    std::wstring folder;     // "Storage Card"
    std::wstring rawDevice;  // "DSK1:"
    std::wstring imagePath;  // Windows path of the FAT image file
};

// One file of the device image that lives in ROM: its device path and its extra attributes.
struct RomFileConfig {
    std::wstring path;  // "\\Windows\\coredll.dll"
    unsigned long attributes;
};

struct DeviceConfig {
    std::wstring dataFolder;    // Windows path of the data folder; empty when DEVICE_HOME is not set
    std::vector<CardConfig> cards;
    std::wstring screen;        // "240x320"
    std::wstring osVersion;     // "5.1.1702"
    std::wstring platformType;  // "PocketPC"
    std::wstring oemInfo;
    std::vector<RomFileConfig> romFiles;  // "rom=" (in ROM) and "rommodule=" (ROM module) lines
};

// The configuration, read once on first use; an absent file gives an empty configuration.
const DeviceConfig& GetDeviceConfig();
// Reads the file again (after a card was attached or removed); references to earlier readings stay valid.
const DeviceConfig& ReloadDeviceConfig();

// Parses configuration text; dataFolder resolves relative image paths.
DeviceConfig ParseDeviceConfig(const std::wstring& text, const std::wstring& dataFolder);

// Converts a Unix path to the Wine path that reaches it through drive Z:.
std::wstring UnixToWinePath(const std::wstring& unixPath);

} // namespace device
