// glimpak-pack run as a build script runs it, on Windows: a process of its
// own with its outputs in files and its input from NUL.
#include "testsupport/ProgramRun.h"

#include "testsupport/TestSupport.h"
#include "core/Utf16.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>

std::string PackProgram()
{
    const char* copy = std::getenv("GLIMPAK_PACK");
    std::string program = copy != nullptr && *copy != '\0' ? copy : GLIMPAK_PACK_PATH;
    // The build tree's path is a Unix one when the tests run under Wine,
    // which shows the Unix root as drive Z:.
    if (!program.empty() && program.front() == '/') {
        std::replace(program.begin(), program.end(), '/', '\\');
        program = "Z:" + program;
    }
    return program;
}

namespace {

constexpr DWORD PatienceMs = 30000;

// One argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// The test's environment without its locale settings, and the ones asked for.
std::wstring Environment(const std::vector<std::string>& locale)
{
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    for (const wchar_t* entry = current; *entry != L'\0'; entry += wcslen(entry) + 1) {
        const std::wstring text = entry;
        if (!text.starts_with(L"LC_") && !text.starts_with(L"LANG"))
            block += text + L'\0';
    }
    FreeEnvironmentStringsW(current);
    for (const std::string& setting : locale)
        block += Utf16Name(setting) + L'\0';
    return block + L'\0';
}

HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(LongPathForm(Utf16Name(path)).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

TProgramResult RunPack(const std::vector<std::string>& arguments, const std::string& workFolder,
                       const std::vector<std::string>& locale)
{
    TTempDir capture;
    const std::string outPath = capture / "out";
    const std::string errPath = capture / "err";
    std::wstring commandLine = Quoted(Utf16Name(PackProgram()));
    for (const std::string& argument : arguments)
        commandLine += L" " + Quoted(Utf16Name(argument));
    std::wstring environment = Environment(locale);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = Inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = Inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                        Utf16Name(workFolder).c_str(), &startup, &process) != 0;
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        CloseHandle(handle);
    TProgramResult result;
    if (!started) {
        ADD_FAILURE() << "cannot start " << PackProgram() << ": error " << GetLastError();
        return result;
    }
    if (WaitForSingleObject(process.hProcess, PatienceMs) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "glimpak-pack did not end within half a minute";
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.Status = static_cast<int>(status);
    result.Out = ReadFile(outPath);
    result.Err = ReadFile(errPath);
    return result;
}

// Only the pseudo-terminals of POSIX systems are driven; the Windows tests
// that need one skip before they come here.
TProgramResult RunPackOnTerminal(const std::vector<std::string>&, const std::string&,
                                 const std::vector<TTerminalStep>&)
{
    ADD_FAILURE() << "no pseudo-terminal to run glimpak-pack on under Windows";
    return {};
}
