// Holds a file open without sharing it, as a program that keeps
// particle.cfg locked does on Windows, until its standard input ends; with
// "readwrite", it lets others read and write the file, but not delete it,
// and with "all" it shares all three, as a text editor that keeps it open:
//   holdfile <file> [readwrite|all]
// It prints "holding" once the file is held.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t **argv)
{
    const bool readWrite = argc == 3 && std::wcscmp(argv[2], L"readwrite") == 0;
    const bool all = argc == 3 && std::wcscmp(argv[2], L"all") == 0;
    if (argc != 2 && !readWrite && !all)
        return 2;
    const DWORD sharing = readWrite ? FILE_SHARE_READ | FILE_SHARE_WRITE
                          : all     ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                    : 0;
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, sharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "holdfile: cannot open the file (error %lu)\n", GetLastError());
        return 1;
    }
    std::puts("holding");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    CloseHandle(file);
    return 0;
}
