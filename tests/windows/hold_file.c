// SPDX-License-Identifier: GPL-3.0-or-later
// Holds a file open as another program would (an open DLL, a virus scanner reading it):
// others may read it but not write, move or delete it. Writes READY to MARKER once the file
// is held, then holds it until it is ended.
//
//   hold_file.exe FILE MARKER
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    fwprintf(stderr, L"usage: hold_file FILE MARKER\n");
    return 2;
  }
  HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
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
