// python3 on the host, started through Wine's Z: drive.
#include "HostPython.h"

#include <windows.h>

#include <cstdio>

namespace host_python {

namespace {

// The script as the body of a try block.
std::string Indented(const std::string& script)
{
    std::string body = "    ";
    for (size_t i = 0; i < script.size(); ++i) {
        body += script[i];
        if (script[i] == '\n' && i + 1 < script.size()) body += "    ";
    }
    if (body.back() != '\n') body += "\n";
    return body;
}

} // namespace

std::string HostPath(const std::string& devicePath)
{
    char home[512] = {};
    GetEnvironmentVariableA("DEVICE_HOME", home, sizeof home);
    std::string path = std::string(home) + "/device" + devicePath;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string Run(const std::string& script)
{
    const char scriptFile[] = "\\Temp\\host-python.py";
    const char outFile[] = "\\Temp\\host-python.out";
    const char doneFile[] = "\\Temp\\host-python.done";
    CreateDirectoryA("\\Temp", nullptr);
    DeleteFileA(outFile);
    DeleteFileA(doneFile);
    // Wine does not wait for a host program: the script marks its end with a file of its own.
    const std::string wrapped = "import sys\nsys.stdout = open('" + HostPath(outFile) + "', 'w')\ntry:\n" +
                                Indented(script) + "finally:\n    sys.stdout.close()\n    open('" +
                                HostPath(doneFile) + "', 'w').close()\n";
    FILE* f = std::fopen(scriptFile, "wb");
    if (!f) return "";
    std::fwrite(wrapped.data(), 1, wrapped.size(), f);
    std::fclose(f);
    // A host program takes host paths as its arguments.
    std::string command = "Z:\\usr\\bin\\python3 " + HostPath(scriptFile);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return "";
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    for (int i = 0; i < 600 && GetFileAttributesA(doneFile) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    std::string output;
    if (FILE* out = std::fopen(outFile, "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) output.append(buffer, n);
        std::fclose(out);
    }
    return output;
}

} // namespace host_python
