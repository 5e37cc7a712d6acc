// SPDX-License-Identifier: GPL-3.0-or-later
// Holds a file open as another program would (an open DLL, a virus scanner reading it):
// others may read it but not write, move or delete it; with "write", others may write it
// too, but still not move or delete it. Writes READY to MARKER once the file is held, then
// holds it until it is ended.
//
//   hold_file.exe FILE MARKER [write]
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && wcscmp(argv[3], L"write") != 0)) {
    fwprintf(stderr, L"usage: hold_file FILE MARKER [write]\n");
    return 2;
  }
  DWORD share = argc == 4 ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
  HANDLE file =
      CreateFileW(argv[1], GENERIC_READ, share, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    fwprintf(stderr, L"cannot open %ls: error %lu\n", argv[1], GetLastError());
    return 1;
  }
  FILE* marker = _wfopen(argv[2], L"w");
  if (marker == NULL) return 1;
  fputs("READY\n", marker);
  fclose(marker);
  for (;;) Sleep(1000);
}
