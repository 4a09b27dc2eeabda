// Stands in for MSINFO32.EXE under Wine: each start appends its command line to "started.txt"
// beside the program, so the checks can tell which copy ran, how often and with what.

#include <windows.h>

#include <cstdio>
#include <string>

int main() {
    char self[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string marker(self, length);
    marker.erase(marker.find_last_of('\\') + 1);
    marker += "started.txt";
    if (FILE* out = std::fopen(marker.c_str(), "a")) {
        std::fprintf(out, "%s\n", GetCommandLineA());
        std::fclose(out);
    }
    return 0;
}
