#pragma once

// The launcher of the operating system's System Information tool, behind the About dialog's
// "&Info o systemie" button. StartSysInfo finds the tool through two registry values under
// HKEY_LOCAL_MACHINE, in this order:
//
//   1. "SOFTWARE\Microsoft\Shared Tools\MSINFO", value "PATH": the tool's full path. When it can
//      be read, it is started as it is, with no existence test.
//   2. "SOFTWARE\Microsoft\Shared Tools Location", value "MSINFO": the folder that holds the
//      tool. The tool is started from that folder if "<folder>\MSINFO32.EXE" exists.
//
// Every failure (a value missing or unreadable, no such file, a start that fails, an error
// thrown by any of the services) ends in the one message kUnavailableMessage; the launcher
// lets nothing through to its caller.
//
// The registry, the file search, the program start and the message are services passed in, so
// that each platform brings its own (sysinfo_win.cpp: the real registry; sysinfo_posix.cpp: a
// read-only stand-in) and tests bring fakes. Texts are bytes in the system's ANSI code page on
// Windows and in the file system's encoding (UTF-8) elsewhere; nothing here decodes them.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace grymka::sysinfo {

// A registry call's result: 0 is success, anything else a system error code.
using RegResult = std::int32_t;
inline constexpr RegResult kRegSuccess = 0;
inline constexpr RegResult kErrorFileNotFound = 2;
inline constexpr RegResult kErrorAccessDenied = 5;
inline constexpr RegResult kErrorMoreData = 234;  // the value does not fit the buffer

// Value type codes, as the registry reports them.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

// The handle value of the predefined root key, as a signed 32-bit number.
inline constexpr std::int32_t kHKeyLocalMachine = static_cast<std::int32_t>(0x80000002u);

// Read access only. Asking for the rights to change the key as well (0x0002003F) is refused to
// a normal user on HKEY_LOCAL_MACHINE, and the lookup would fail for the very people who press
// the button.
inline constexpr std::uint32_t kKeyRead = 0x00020019;

// Bytes read per value; a larger value counts as missing.
inline constexpr std::uint32_t kValueBufferSize = 1024;

inline constexpr const char* kUnavailableMessage = "System Information Is Unavailable At This Time";

// An open registry key; 0 means none.
using KeyHandle = std::uintptr_t;

// Read access to a registry in the shape of RegOpenKeyExA, RegQueryValueExA and RegCloseKey.
class Registry {
public:
    virtual ~Registry() = default;
    // Opens `keyName` below the predefined key `root` with options 0 and the rights `access`.
    // On kRegSuccess `key` holds the open key, which the caller closes with closeKey.
    virtual RegResult openKey(std::int32_t root, const std::string& keyName, std::uint32_t access,
                              KeyHandle& key) = 0;
    // Reads the value `valueName` of an open key. On the way in `size` is the capacity of
    // `buffer`; on kRegSuccess `type` holds the value's type code, `buffer` begins with its
    // bytes and `size` is their number (a text's terminating zero byte counted). A value larger
    // than the buffer gives kErrorMoreData.
    virtual RegResult queryValue(KeyHandle key, const std::string& valueName, std::uint32_t& type,
                                 std::uint8_t* buffer, std::uint32_t& size) = 0;
    virtual RegResult closeKey(KeyHandle key) = 0;
};

// The existence test: a directory search for one path (wildcards in it are the platform's to
// interpret) that skips hidden files, system files and folders.
class FileFinder {
public:
    virtual ~FileFinder() = default;
    // The name of the first file found, or empty text when there is none. Throws
    // std::runtime_error when the path is malformed.
    virtual std::string findFile(const std::string& path) = 0;
};

// Starts a program without waiting for it, in a normal window that receives the focus.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // `programPath` names one program file and is never split into a command line, so an
    // unquoted "C:\Program Files\x.exe" cannot run C:\Program.exe instead. No arguments are
    // passed. False when the program cannot be started.
    virtual bool startProgram(const std::string& programPath) = 0;
};

// Shows the user a message in a modal box with an OK button only and no icon, titled with the
// program's title, and returns after OK.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const std::string& text) = 0;
};

// What StartSysInfo works with.
struct SysInfoServices {
    Registry& registry;
    FileFinder& files;
    ProgramStarter& starter;
    MessageSink& messages;
};

// Thrown by GetKeyValue when a value read successfully cannot be cut to its size: a value of
// zero bytes (or a size beyond the buffer, which a well-behaved registry never reports).
class KeyValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the value `SubKeyRef` of the key `KeyName` below `KeyRoot` as text into `KeyVal`.
// The key is opened with kKeyRead and the value read into a buffer of 1,024 zero bytes. The
// bytes read are cut at the reported size n: when byte n (counting from 1) is zero, n - 1 bytes
// remain, otherwise n. Then, by type:
//   kRegSz     KeyVal becomes the remaining bytes;
//   kRegDword  KeyVal becomes "&h" and two upper-case hex digits per remaining byte, the last
//              byte first. The text is kept as it stands, not turned into a decimal number.
//              Example: 258 is stored as 02 01 00 00; the fourth byte is zero, three remain, and
//              KeyVal is "&h000102". The number 0x01000000 keeps all four bytes: "&h01000000".
//   any other  KeyVal keeps what it came with, and the read still counts as a success.
// Returns true when the key was opened and the value read, whatever its type. Returns false,
// with KeyVal set to empty text, when the key cannot be opened or the value cannot be read (a
// value larger than 1,024 bytes among them). Throws KeyValueError for a value of zero bytes,
// leaving KeyVal as it came. An opened key is closed on every way out.
bool GetKeyValue(Registry& registry, std::int32_t KeyRoot, const std::string& KeyName,
                 const std::string& SubKeyRef, std::string& KeyVal);

// Finds the System Information tool and starts it, or shows kUnavailableMessage. Each call
// starts one more instance; it does not look for one already running.
void StartSysInfo(const SysInfoServices& services);

// The platform's own services (sysinfo_win.cpp or sysinfo_posix.cpp).
std::unique_ptr<Registry> platformRegistry();
std::unique_ptr<FileFinder> platformFileFinder();
std::unique_ptr<ProgramStarter> platformStarter();

}  // namespace grymka::sysinfo
