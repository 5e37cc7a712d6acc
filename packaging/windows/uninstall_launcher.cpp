// SPDX-License-Identifier: GPL-3.0-or-later
// Uninstall.exe: runs the installation's uninstaller, carried at the end of this file, from
// a folder of its own in %TEMP%, waits for it and exits with its status, so that a silent
// uninstall returns only when it is done, and truthfully.
//
// An NSIS program keeps its own file open without letting it be moved, so a folder that
// holds a running one cannot go. This program's file can be moved while it runs: the
// uninstaller moves it out of the folder before removing the folder. The uninstaller gets
// this program's arguments, then its folder as /D=, which NSIS wants last. Linked
// statically: the DLLs of the folder go while it runs.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD failed_status = 2;

std::vector<char> read_file(const std::wstring& path) {
  std::vector<char> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) && size.QuadPart < (1LL << 30)) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
        read != bytes.size())
      bytes.clear();
  }
  CloseHandle(file);
  return bytes;
}

template <typename T>
bool read_at(const std::vector<char>& bytes, size_t offset, T& value) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return true;
}

// Where a PE file's sections end, and where its signature ends (0 if unsigned).
bool pe_extent(const std::vector<char>& bytes, size_t start, size_t& sections_end,
               size_t& signature_end) {
  IMAGE_DOS_HEADER dos{};
  if (!read_at(bytes, start, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return false;
  const size_t nt = start + static_cast<size_t>(dos.e_lfanew);
  IMAGE_NT_HEADERS64 headers{};
  if (!read_at(bytes, nt, headers) || headers.Signature != IMAGE_NT_SIGNATURE) return false;
  const size_t section_table =
      nt + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + headers.FileHeader.SizeOfOptionalHeader;
  sections_end = 0;
  for (unsigned i = 0; i < headers.FileHeader.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER section{};
    if (!read_at(bytes, section_table + i * sizeof section, section)) return false;
    const size_t end = static_cast<size_t>(section.PointerToRawData) + section.SizeOfRawData;
    if (end > sections_end) sections_end = end;
  }
  sections_end += start;
  signature_end = 0;
  // The signature's directory entry holds a file offset, not an address.
  if (headers.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    const IMAGE_DATA_DIRECTORY& security =
        headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_SECURITY];
    if (security.VirtualAddress != 0)
      signature_end = start + security.VirtualAddress + security.Size;
  }
  return true;
}

// The uninstaller after this program's sections: up to the end of its own signature when it
// is signed, else up to the end of this file or of this file's signature.
bool carried_program(const std::vector<char>& self, size_t& begin, size_t& end) {
  size_t own_signature_end = 0;
  if (!pe_extent(self, 0, begin, own_signature_end)) return false;
  end = self.size();
  IMAGE_DOS_HEADER dos{};
  std::memcpy(&dos, self.data(), sizeof dos);
  IMAGE_NT_HEADERS64 headers{};
  read_at(self, static_cast<size_t>(dos.e_lfanew), headers);
  const IMAGE_DATA_DIRECTORY& security =
      headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_SECURITY];
  if (security.VirtualAddress != 0) end = security.VirtualAddress;
  size_t carried_sections_end = 0;
  size_t carried_signature_end = 0;
  if (!pe_extent(self, begin, carried_sections_end, carried_signature_end)) return false;
  if (carried_signature_end != 0 && carried_signature_end <= end) end = carried_signature_end;
  return begin < end;
}

// The arguments as given, without the program's own name.
std::wstring arguments() {
  const wchar_t* line = GetCommandLineW();
  bool quoted = false;
  while (*line != L'\0' && (quoted || (*line != L' ' && *line != L'\t'))) {
    if (*line == L'"') quoted = !quoted;
    ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

bool write_file(const std::wstring& path, const char* data, size_t size) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
  CloseHandle(file);
  return ok;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) return failed_status;
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));

  const std::vector<char> bytes = read_file(self);
  size_t begin = 0;
  size_t end = 0;
  if (bytes.empty() || !carried_program(bytes, begin, end)) return failed_status;

  wchar_t temp[MAX_PATH + 1];
  const DWORD temp_length = GetTempPathW(MAX_PATH + 1, temp);
  if (temp_length == 0 || temp_length > MAX_PATH) return failed_status;
  std::wstring work;
  for (unsigned attempt = 0;; ++attempt) {
    work = std::wstring(temp) + L"power-product-uninstall-" +
           std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
    if (CreateDirectoryW(work.c_str(), nullptr)) break;
    if (GetLastError() != ERROR_ALREADY_EXISTS || attempt == 100) return failed_status;
  }
  const std::wstring program = work + L"\\uninstall.exe";
  DWORD status = failed_status;
  if (write_file(program, bytes.data() + begin, end - begin)) {
    std::wstring command = L"\"" + program + L"\" " + arguments() + L" /D=" + folder;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       work.c_str(), &startup, &process)) {
      WaitForSingleObject(process.hProcess, INFINITE);
      if (!GetExitCodeProcess(process.hProcess, &status)) status = failed_status;
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  }
  // The uninstaller has ended, but Windows may release its file a moment later.
  for (int attempt = 0; attempt < 50; ++attempt) {
    DeleteFileW(program.c_str());
    if (RemoveDirectoryW(work.c_str())) break;
    Sleep(100);
  }
  return static_cast<int>(status);
}
