// The local HTTP server of the HTTP tests and file helpers.
#include "LocalHttpServer.h"

#include "platform/testing/HostCommand.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <sstream>

namespace {

// Runs a python3 HTTP server on the host for as long as the test program lives. The global test
// environment creates the one LocalServer and starts it before the first test; TestServer() hands
// it out, and the environment stops and deletes it after the last. Start learns the ports by
// polling a file that the script writes, and Stop asks the server to quit over HTTP and removes
// that file.
std::wstring Widen(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

LocalServer* g_server = nullptr;

// googletest owns the registered environment and deletes it itself, so the new at its registration
// has no matching delete.
class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_server = new LocalServer;
        ASSERT_TRUE(g_server->Start()) << "the local test server did not start";
    }
    void TearDown() override
    {
        g_server->Stop();
        delete g_server;
        g_server = nullptr;
    }
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

}  // namespace

LocalServer* TestServer()
{
    return g_server;
}

bool LocalServer::Start()
{
    char build[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("FV_BUILD_DIR", build, MAX_PATH))
        return false;
    // Each server has a port file of its own: another program's stop never removes it.
    const std::string portFile = testing_support::ClaimHostFile(std::string(build) + "/http-test", ".port");
    if (portFile.empty())
        return false;
    // The same file under two names: the script gets the host path, the Win32 calls here need this
    // one.
    portPath_ = testing_support::HostPathInWine(portFile);
    // The host's python3 runs as a host program; it writes its two ports into the port file.
    std::wstring command = L"Z:\\usr\\bin\\python3 " + Widen(HTTP_TEST_SERVER) + L" " + Widen(portFile);
    if (!testing_support::StartHostProgram(command))
        return false;
    // Up to 200 tries 50 ms apart, about ten seconds. A missing or half-written file fails the
    // extraction, and each try needs a new stream because a failed one stays failed.
    for (int i = 0; i < 200; ++i) {
        std::istringstream ports(ReadAll(portPath_));
        if (ports >> port >> proxyPort)
            return true;
        Sleep(50);
    }
    return false;
}

void LocalServer::Stop()
{
    // The port is 0 when no port was ever read, and then there is no server to ask.
    if (port)
        Fetch(L"/quit");
    DeleteFileW(portPath_.c_str());
}

std::wstring LocalServer::Url(const wchar_t* path) const
{
    return L"http://127.0.0.1:" + std::to_wstring(port) + path;
}

std::string LocalServer::Fetch(const wchar_t* path) const
{
    std::string body;
    // Direct access bypasses any configured proxy, and the reload flag below bypasses the cache,
    // so the answer comes from the server itself. A failed request gives an empty string.
    HINTERNET internet = InternetOpenW(L"test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET request = InternetOpenUrlW(internet, Url(path).c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
    char buffer[256];
    DWORD read = 0;
    // The end of the body is a successful read of 0 bytes, hence both conditions.
    while (request && InternetReadFile(request, buffer, sizeof buffer, &read) && read)
        body.append(buffer, read);
    if (request)
        InternetCloseHandle(request);
    InternetCloseHandle(internet);
    return body;
}

std::string ReadAll(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void WriteAll(const std::wstring& path, const std::string& bytes)
{
    // A read-only file would make CREATE_ALWAYS fail; for a file that does not exist yet this call
    // fails harmlessly.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A failed ASSERT returns from this function only, and the calling test runs on.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

