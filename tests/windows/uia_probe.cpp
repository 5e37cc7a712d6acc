// SPDX-License-Identifier: GPL-3.0-or-later
// What a Windows screen reader gets from a program through UI Automation, as a client sees it
// from another process. Prints UTF-8, one line a finding, fields separated by tabs.
//
//   uia_probe.exe tree TITLE_END
//       each top-level window whose title ends with TITLE_END, and every element below it:
//       depth, control type, name, AutomationId, then the flags read-only, off-screen,
//       dialog, focusable (each printed only where it holds)
//   uia_probe.exe events TITLE_END STOP_FILE SECONDS
//       on the bottom window so titled (the program's own, when the report is up too):
//       "ready" once it listens, then each event until STOP_FILE exists or SECONDS pass:
//       focus, selected, text-changed, window-opened and notification, each with the
//       element's control type, its name and its parent's name (a list item's list); and
//       "notification-handler" with the result of asking for notifications
//
// Exits 3 when no UI Automation client can be made, 4 when no window has that title.
#include <windows.h>
//
#include <ole2.h>
#include <uiautomation.h>

#include <atomic>
#include <cwchar>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

std::mutex output_mutex;

void WriteUtf8(const std::wstring& line) {
  const std::wstring with_end = line + L"\n";
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, with_end.c_str(), static_cast<int>(with_end.size()), nullptr,
                          0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, with_end.c_str(), static_cast<int>(with_end.size()), utf8.data(),
                      bytes, nullptr, nullptr);
  const std::lock_guard<std::mutex> lock(output_mutex);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written,
            nullptr);
}

std::wstring ControlTypeName(CONTROLTYPEID type) {
  switch (type) {
    case UIA_ButtonControlTypeId:
      return L"Button";
    case UIA_EditControlTypeId:
      return L"Edit";
    case UIA_ListControlTypeId:
      return L"List";
    case UIA_ListItemControlTypeId:
      return L"ListItem";
    case UIA_TextControlTypeId:
      return L"Text";
    case UIA_WindowControlTypeId:
      return L"Window";
    case UIA_PaneControlTypeId:
      return L"Pane";
    case UIA_ScrollBarControlTypeId:
      return L"ScrollBar";
    case UIA_GroupControlTypeId:
      return L"Group";
    case UIA_CustomControlTypeId:
      return L"Custom";
    case UIA_DocumentControlTypeId:
      return L"Document";
    case UIA_ImageControlTypeId:
      return L"Image";
    default:
      return L"type-" + std::to_wstring(type);
  }
}

std::wstring Take(BSTR text) {
  std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  // A name with a line end or a tab would split the finding.
  for (wchar_t& c : taken) {
    if (c == L'\n' || c == L'\r' || c == L'\t') c = L' ';
  }
  return taken;
}

// Wine 10 answers properties only through the ...Ex form (the plain one is a stub there).
bool BoolProperty(IUIAutomationElement* element, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  const bool holds = SUCCEEDED(element->GetCurrentPropertyValueEx(property, FALSE, &value)) &&
                     value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
  VariantClear(&value);
  return holds;
}

std::wstring TextProperty(IUIAutomationElement* element, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  std::wstring text;
  if (SUCCEEDED(element->GetCurrentPropertyValueEx(property, FALSE, &value)) &&
      value.vt == VT_BSTR) {
    text = Take(value.bstrVal);
    value.vt = VT_EMPTY;
  }
  VariantClear(&value);
  return text;
}

std::wstring NameOf(IUIAutomationElement* element) {
  BSTR name = nullptr;
  if (!element || FAILED(element->get_CurrentName(&name))) return L"?";
  return Take(name);
}

std::wstring TypeOf(IUIAutomationElement* element) {
  CONTROLTYPEID type = 0;
  if (!element || FAILED(element->get_CurrentControlType(&type))) return L"?";
  return ControlTypeName(type);
}

std::wstring Hex(HRESULT result) {
  wchar_t text[16];
  std::swprintf(text, 16, L"0x%08lx", static_cast<unsigned long>(result));
  return text;
}

IUIAutomation* automation = nullptr;
IUIAutomationTreeWalker* walker = nullptr;

std::wstring ParentNameOf(IUIAutomationElement* element) {
  IUIAutomationElement* parent = nullptr;
  if (!element || FAILED(walker->GetParentElement(element, &parent)) || !parent) return L"";
  std::wstring name = NameOf(parent);
  parent->Release();
  return name;
}

void PrintElement(IUIAutomationElement* element, int depth) {
  std::wstring line = std::to_wstring(depth) + L"\t" + TypeOf(element) + L"\t" + NameOf(element) +
                      L"\t" + TextProperty(element, UIA_AutomationIdPropertyId) + L"\t";
  std::wstring flags;
  auto flag = [&flags](bool holds, const wchar_t* word) {
    if (!holds) return;
    if (!flags.empty()) flags += L",";
    flags += word;
  };
  flag(BoolProperty(element, UIA_ValueIsReadOnlyPropertyId), L"read-only");
  flag(BoolProperty(element, UIA_IsOffscreenPropertyId), L"off-screen");
  flag(BoolProperty(element, UIA_IsDialogPropertyId), L"dialog");
  flag(BoolProperty(element, UIA_IsKeyboardFocusablePropertyId), L"focusable");
  WriteUtf8(line + flags);
}

// Depth first, as far as a window of this size can go; the bounds keep a tree that loops
// from printing for ever.
int printed = 0;
void PrintTree(IUIAutomationElement* element, int depth) {
  if (depth > 4 || printed > 400) return;
  ++printed;
  PrintElement(element, depth);
  IUIAutomationElement* child = nullptr;
  if (FAILED(walker->GetFirstChildElement(element, &child))) return;
  while (child) {
    PrintTree(child, depth + 1);
    IUIAutomationElement* next = nullptr;
    if (FAILED(walker->GetNextSiblingElement(child, &next))) next = nullptr;
    child->Release();
    child = next;
  }
}

struct Search {
  const wchar_t* title_end;
  std::vector<HWND> found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  wchar_t title[512];
  const int length = GetWindowTextW(window, title, 512);
  const std::size_t end_length = std::wcslen(search->title_end);
  if (IsWindowVisible(window) && length >= static_cast<int>(end_length) &&
      std::wcscmp(title + length - end_length, search->title_end) == 0) {
    search->found.push_back(window);
  }
  return TRUE;
}

// The visible top-level windows whose titles end so, topmost first.
std::vector<HWND> FindTopLevels(const wchar_t* title_end) {
  Search search{title_end, {}};
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// One object answers every kind of event the probe listens for.
class Listener : public IUIAutomationFocusChangedEventHandler,
                 public IUIAutomationEventHandler,
                 public IUIAutomationNotificationEventHandler {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IUIAutomationFocusChangedEventHandler)) {
      *object = static_cast<IUIAutomationFocusChangedEventHandler*>(this);
    } else if (iid == __uuidof(IUIAutomationEventHandler)) {
      *object = static_cast<IUIAutomationEventHandler*>(this);
    } else if (iid == __uuidof(IUIAutomationNotificationEventHandler)) {
      *object = static_cast<IUIAutomationNotificationEventHandler*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override {
    Keep(L"focus", sender);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender,
                                                  EVENTID event) override {
    switch (event) {
      case UIA_SelectionItem_ElementSelectedEventId:
        Keep(L"selected", sender);
        break;
      case UIA_Text_TextChangedEventId:
        Keep(L"text-changed", sender);
        break;
      case UIA_Window_WindowOpenedEventId:
        Keep(L"window-opened", sender);
        break;
      default:
        Keep(L"event-" + std::to_wstring(event), sender);
        break;
    }
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement* sender, NotificationKind,
                                                    NotificationProcessing, BSTR text,
                                                    BSTR) override {
    Keep(L"notification", sender, Take(SysAllocString(text)));
    return S_OK;
  }

  // Prints the events kept so far, asking the program about each sender only now: a question
  // asked from inside a handler holds up the program while it raises the event, and under
  // Wine the keys pressed meanwhile are lost.
  void PrintKept() {
    std::vector<Kept> kept;
    {
      const std::lock_guard<std::mutex> lock(kept_mutex_);
      kept.swap(kept_);
    }
    for (Kept& event : kept) {
      std::wstring line =
          event.kind + L"\t" + TypeOf(event.sender) + L"\t" + NameOf(event.sender) + L"\t";
      line += event.text.empty() ? ParentNameOf(event.sender) : event.text;
      WriteUtf8(line);
      if (event.sender) event.sender->Release();
    }
  }

 private:
  struct Kept {
    std::wstring kind;
    IUIAutomationElement* sender;
    std::wstring text;
  };

  void Keep(const std::wstring& kind, IUIAutomationElement* sender, std::wstring text = {}) {
    if (sender) sender->AddRef();
    const std::lock_guard<std::mutex> lock(kept_mutex_);
    kept_.push_back({kind, sender, std::move(text)});
  }

  std::mutex kept_mutex_;
  std::vector<Kept> kept_;
  std::atomic<ULONG> references_{1};
};

int Listen(IUIAutomationElement* window, const wchar_t* stop_file, int seconds) {
  static Listener listener;
  IUIAutomationElement* desktop = nullptr;
  automation->GetRootElement(&desktop);
  HRESULT result = automation->AddFocusChangedEventHandler(nullptr, &listener);
  if (FAILED(result)) WriteUtf8(L"focus-handler\t" + Hex(result));
  for (EVENTID event : {UIA_SelectionItem_ElementSelectedEventId, UIA_Text_TextChangedEventId}) {
    result =
        automation->AddAutomationEventHandler(event, window, TreeScope_Subtree, nullptr, &listener);
    if (FAILED(result))
      WriteUtf8(L"event-handler\t" + std::to_wstring(event) + L"\t" + Hex(result));
  }
  if (desktop) {
    // The report is a window of its own, beside the program's.
    result = automation->AddAutomationEventHandler(UIA_Window_WindowOpenedEventId, desktop,
                                                   TreeScope_Subtree, nullptr, &listener);
    if (FAILED(result)) WriteUtf8(L"window-handler\t" + Hex(result));
  }
  IUIAutomation5* automation5 = nullptr;
  result =
      automation->QueryInterface(__uuidof(IUIAutomation5), reinterpret_cast<void**>(&automation5));
  if (SUCCEEDED(result)) {
    result =
        automation5->AddNotificationEventHandler(window, TreeScope_Subtree, nullptr, &listener);
  }
  WriteUtf8(L"notification-handler\t" + Hex(result));
  WriteUtf8(L"ready");
  for (int waited = 0; waited < seconds * 20; ++waited) {
    listener.PrintKept();
    if (GetFileAttributesW(stop_file) != INVALID_FILE_ATTRIBUTES) break;
    Sleep(50);
  }
  listener.PrintKept();
  WriteUtf8(L"stopped");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool tree = argc == 3 && std::wcscmp(argv[1], L"tree") == 0;
  const bool events = argc == 5 && std::wcscmp(argv[1], L"events") == 0;
  if (!tree && !events) {
    WriteUtf8(L"usage: uia_probe.exe tree TITLE_END | events TITLE_END STOP_FILE SECONDS");
    return 2;
  }
  // Free threading: events arrive on threads of UI Automation's own, with no message loop.
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const HRESULT made =
      CoCreateInstance(__uuidof(CUIAutomation), nullptr, CLSCTX_INPROC_SERVER,
                       __uuidof(IUIAutomation), reinterpret_cast<void**>(&automation));
  if (FAILED(made) || !automation) {
    WriteUtf8(L"no UI Automation client: " + Hex(made));
    return 3;
  }
  // Every element, as a screen reader's object navigation walks them.
  IUIAutomationCondition* every = nullptr;
  HRESULT walkable = automation->CreateTrueCondition(&every);
  if (SUCCEEDED(walkable)) walkable = automation->CreateTreeWalker(every, &walker);
  if (FAILED(walkable) || !walker) {
    WriteUtf8(L"no tree walker: " + Hex(walkable));
    return 3;
  }
  std::vector<IUIAutomationElement*> windows;
  for (HWND handle : FindTopLevels(argv[2])) {
    IUIAutomationElement* window = nullptr;
    if (SUCCEEDED(automation->ElementFromHandle(handle, &window)) && window) {
      windows.push_back(window);
    }
  }
  if (windows.empty()) {
    WriteUtf8(L"no window's title ends with the text given");
    return 4;
  }
  int status = 0;
  if (tree) {
    for (IUIAutomationElement* window : windows) PrintTree(window, 0);
  } else {
    // The program's main window is the one made first, the last in the order of windows
    // from the top.
    status = Listen(windows.back(), argv[3], _wtoi(argv[4]));
  }
  // Leaving through ExitProcess: undoing the handlers under Wine can wait on the program.
  ExitProcess(static_cast<UINT>(status));
}
