// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows Installer package's own checks, run by msiexec before it changes anything, so
// that it refuses what it cannot do whole instead of doing half of it:
//
//   CheckInstallFolder  INSTALLDIR, as msiexec's command line gave it, must be a full path
//                       (Windows Installer would take "Maths" as C:\Windows\Maths) whose name
//                       was not garbled by a batch file's code page; an
//                       installation of this version stays in its folder (a maintenance run
//                       cannot move it). With none given, the folder the last installation
//                       remembered is used, so that an upgrade and an uninstall find it.
//   CheckFilesInUse     every file in the folders the run replaces or removes must open for
//                       writing and for deleting: Windows Installer would otherwise replace
//                       a running program's files at the next start (status 3010) and, on
//                       an uninstall, leave them behind.
//
// Each refusal is written to the log and, where msiexec shows its dialogs, in a message box,
// and ends the run with status 1603 before anything is changed.
#include <windows.h>

// After windows.h, whose types it uses.
#include <msiquery.h>

#include <string>

namespace {

std::wstring property(MSIHANDLE install, const wchar_t* name) {
  DWORD size = 0;
  wchar_t empty[1] = L"";
  if (MsiGetPropertyW(install, name, empty, &size) != ERROR_MORE_DATA) return {};
  std::wstring value(size + 1, L'\0');
  size = static_cast<DWORD>(value.size());
  if (MsiGetPropertyW(install, name, value.data(), &size) != ERROR_SUCCESS) return {};
  value.resize(size);
  return value;
}

// In the log, and in a message box where msiexec shows its dialogs.
void report(MSIHANDLE install, const std::wstring& text) {
  MSIHANDLE record = MsiCreateRecord(1);
  MsiRecordSetStringW(record, 0, L"[1]");
  MsiRecordSetStringW(record, 1, text.c_str());
  MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
  MsiProcessMessage(
      install, static_cast<INSTALLMESSAGE>(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR), record);
  MsiCloseHandle(record);
}

// A drive's folder (C:\...) or a server's share (\\server\share\...).
bool full_path(const std::wstring& path) {
  const bool drive =
      path.size() >= 3 &&
      ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
      path[1] == L':' && path[2] == L'\\';
  const bool share = path.size() >= 5 && path[0] == L'\\' && path[1] == L'\\' &&
                     path.find(L'\\', 2) != std::wstring::npos;
  return (drive || share) && path.find(L'"') == std::wstring::npos;
}

// A name that a batch file saved as UTF-8 handed on, read by cmd in the console's code page
// ("╨г╤З╨╕╨╗╨╕╤Й╨╡" for "Училище"): written back in that code page, it is UTF-8 again,
// with characters of more than one byte.
bool garbled(const std::wstring& path) {
  const int size = WideCharToMultiByte(CP_OEMCP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_OEMCP, 0, path.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  const int characters =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.c_str(), -1, nullptr, 0);
  return characters > 0 && characters < size;
}

// Folders compared as Windows compares them: without case, with or without the last "\".
std::wstring folder_key(std::wstring path) {
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  if (!path.empty()) CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  return path;
}

bool opens(const std::wstring& file, DWORD access) {
  HANDLE handle =
      CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

// The first file under FOLDER that cannot be replaced or removed now; empty if there is none.
std::wstring file_in_use(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  std::wstring in_use;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      in_use = file_in_use(path);
    else if (!opens(path, GENERIC_WRITE) || !opens(path, DELETE))
      in_use = path;
  } while (in_use.empty() && FindNextFileW(search, &found));
  FindClose(search);
  return in_use;
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall CheckInstallFolder(MSIHANDLE install) {
  // Set from the command line only: the remembered folder is read into REMEMBEREDDIR.
  const std::wstring requested = property(install, L"INSTALLDIR");
  const std::wstring remembered = property(install, L"REMEMBEREDDIR");
  if (requested.empty()) {
    if (!remembered.empty()) MsiSetPropertyW(install, L"INSTALLDIR", remembered.c_str());
    return ERROR_SUCCESS;
  }
  if (property(install, L"REMOVE") == L"ALL") return ERROR_SUCCESS;
  if (!full_path(requested)) {
    report(install, L"Папката за инсталиране „" + requested +
                        L"“ не е пълен път (например C:\\Програми\\Математика). "
                        L"Нищо не е инсталирано.");
    return ERROR_INSTALL_FAILURE;
  }
  if (garbled(requested)) {
    report(install, L"Името на папката за инсталиране „" + requested +
                        L"“ е развалено: командният файл е записан като UTF-8, а е прочетен в "
                        L"кодовата таблица на конзолата. Започнете файла с chcp 65001 или го "
                        L"запишете в кодова таблица 866. Нищо не е инсталирано.");
    return ERROR_INSTALL_FAILURE;
  }
  // An upgrade goes where INSTALLDIR says (the older version is removed from its own folder);
  // this version already installed can only stay where it is.
  if (!property(install, L"Installed").empty() && !remembered.empty() &&
      folder_key(requested) != folder_key(remembered)) {
    report(install, L"Тази версия вече е инсталирана в „" + remembered +
                        L"“ и не може да бъде преместена в „" + requested +
                        L"“. Премахнете я първо (msiexec /x). Нищо не е променено.");
    return ERROR_INSTALL_FAILURE;
  }
  return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall CheckFilesInUse(MSIHANDLE install) {
  std::wstring target(MAX_PATH, L'\0');
  DWORD size = static_cast<DWORD>(target.size());
  UINT result = MsiGetTargetPathW(install, L"INSTALLDIR", target.data(), &size);
  if (result == ERROR_MORE_DATA) {
    target.resize(++size);
    result = MsiGetTargetPathW(install, L"INSTALLDIR", target.data(), &size);
  }
  target.resize(result == ERROR_SUCCESS ? size : 0);
  for (std::wstring folder : {target, property(install, L"REMEMBEREDDIR")}) {
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    if (folder.empty()) continue;
    const std::wstring in_use = file_in_use(folder);
    if (!in_use.empty()) {
      report(install, L"Файлът „" + in_use +
                          L"“ не може да бъде заменен или премахнат: използва го програма "
                          L"(„Математика - произведение от степени“ или друга). Затворете я и "
                          L"опитайте отново. Нищо не е променено.");
      return ERROR_INSTALL_FAILURE;
    }
  }
  return ERROR_SUCCESS;
}
