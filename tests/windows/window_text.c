/* Prints, in UTF-8, the texts of a dialog's controls, one a line: what a message box says and
   its buttons. The dialog is found by its title.

     window_text.exe TITLE

   Exits 1 when no dialog has that title. */
#include <windows.h>

static BOOL CALLBACK PrintText(HWND control, LPARAM out) {
  wchar_t text[4096];
  char utf8[4 * 4096];
  DWORD written;
  int length = GetWindowTextW(control, text, 4096);
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8, NULL, NULL);
  WriteFile((HANDLE)out, utf8, (DWORD)bytes, &written, NULL);
  WriteFile((HANDLE)out, "\n", 1, &written, NULL);
  return TRUE;
}

int wmain(int argc, wchar_t** argv) {
  HWND dialog = argc == 2 ? FindWindowW(L"#32770", argv[1]) : NULL;
  if (!dialog) return 1;
  EnumChildWindows(dialog, PrintText, (LPARAM)GetStdHandle(STD_OUTPUT_HANDLE));
  return 0;
}
