// The local HTTP server and proxy of the HTTP tests (http_test_server.py under python3, 127.0.0.1
// only), started once per test program on free ports and ended when the program ends.
#pragma once

#include <string>

class LocalServer {
public:
    bool Start();
    void Stop();
    std::wstring Url(const wchar_t* path) const;   // "http://127.0.0.1:<port><path>"
    std::string Fetch(const wchar_t* path) const;  // a direct GET of our own (the server's counters)

    int port = 0;
    int proxyPort = 0;

private:
    std::wstring portPath_;
};

// The program's server, started before the first test; null when it could not be started.
LocalServer* TestServer();

// Whole files as bytes; "<missing>" for a file that cannot be read.
std::string ReadAll(const std::wstring& path);
void WriteAll(const std::wstring& path, const std::string& bytes);
