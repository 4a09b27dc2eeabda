// Drives the launcher's Windows backend from the command line, for the checks under Wine:
//   sysinfo_probe start             runs StartSysInfo; a message is printed as "message: ..."
//   sysinfo_probe read KEY VALUE    runs GetKeyValue below HKEY_LOCAL_MACHINE and prints
//                                   "result=true|false|error length=N text=..."

#include <cstdio>
#include <string>

#include "sysinfo/sysinfo.h"

namespace {

class PrintedMessages final : public grymka::sysinfo::MessageSink {
public:
    void showMessage(const std::string& text) override {
        std::printf("message: %s\n", text.c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace grymka::sysinfo;
    const std::string command = argc > 1 ? argv[1] : "";
    const auto registry = platformRegistry();
    if (command == "start" && argc == 2) {
        const auto files = platformFileFinder();
        const auto starter = platformStarter();
        PrintedMessages messages;
        StartSysInfo({*registry, *files, *starter, messages});
        std::printf("done\n");
        return 0;
    }
    if (command == "read" && argc == 4) {
        std::string KeyVal = "(untouched)";
        const char* result = "error";
        try {
            result = GetKeyValue(*registry, kHKeyLocalMachine, argv[2], argv[3], KeyVal) ? "true"
                                                                                         : "false";
        } catch (const KeyValueError&) {
        }
        std::printf("result=%s length=%zu text=%s\n", result, KeyVal.size(), KeyVal.c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: sysinfo_probe start | read KEY VALUE\n");
    return 2;
}
