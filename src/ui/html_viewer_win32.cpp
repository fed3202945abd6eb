/*
 * Puts a browser control in a child window over a hidden text control and loads a text into it as
 * an HTML document. Creating the window drives the job: its WM_CREATE builds the browser, opens a
 * blank page and streams the document in, so all of that is over when CreateWindowExW returns. The
 * caller's text is held in text_ just for that span. The outcome is then read from browser_,
 * hostWindow_ and fellBack_. Both waits for the browser dispatch messages, so other window
 * procedures of the thread can run in the meantime.
 */
#include "ui/html_viewer_win32.h"

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>

#include <cstdlib>

#include "base/wide_text.h"
#include "ui/browser_site_win32.h"
#include "ui/html_text.h"

namespace vek {

namespace {

constexpr wchar_t kClassName[] = L"VekHtmlClassName";
constexpr DWORD kDocumentWaitMs = 2000;
constexpr DWORD kZoomWaitMs = 10000;
constexpr int kZoomPercent = 150;
// UTF-8 takes at most 6 bytes per UTF-16 unit in the converter's worst
// case; the byte-order mark and the terminator fit in the rest.
constexpr size_t kUtf8BytesPerChar = 6;
constexpr size_t kStreamExtra = 9;

// The procedure is a parameter because it is a private member of HtmlViewer, which a free function
// cannot name.
void registerClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_SAVEBITS | CS_OWNDC | CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);  // a second registration fails harmlessly
}

// Lets the dialogs work while the browser prepares a page; never spins.
void dispatchOneMessage() {
  MSG message;
  if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return;
  }
  // With an empty queue this waits up to 10 ms for input, so a caller's polling loop stays cheap
  // and still gets to test its time limit.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
}

// The document as UTF-8 with a byte-order mark, in memory a stream can own.
HGLOBAL utf8Block(const char16_t* document) {
  const size_t length = wideLength(document);
  // For 10 characters this gives 69 bytes: 3 for the mark, at most 65 for the converter, and a
  // last one that stays zero from GMEM_ZEROINIT as the terminator.
  const size_t bytes = length * kUtf8BytesPerChar + kStreamExtra;
  // CreateStreamOnHGlobal requires movable memory.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (block == nullptr) return nullptr;
  auto* data = static_cast<unsigned char*>(GlobalLock(block));
  data[0] = 0xEF;
  data[1] = 0xBB;
  data[2] = 0xBF;
  const int written = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(document),
                                          static_cast<int>(length), reinterpret_cast<char*>(data + 3),
                                          static_cast<int>(bytes - 4), nullptr, nullptr);
  if (written <= 0) data[3] = 0;  // the block holds an empty text
  GlobalUnlock(block);
  return block;
}

}  // namespace

HtmlViewer::~HtmlViewer() {
  if (browser_ != nullptr) browser_->Release();
  if (site_ != nullptr) {
    site_->closeControl();
    site_->Release();
  }
}

void HtmlViewer::showText(HWND placeholder, const char16_t* text) {
  placeholder_ = placeholder;
  ShowWindow(placeholder, SW_HIDE);
  registerClass(instance_, windowProcedure);
  text_ = text;
  fellBack_ = false;

  RECT area;
  GetWindowRect(placeholder, &area);
  HWND parent = GetParent(placeholder);
  // Two points are mapped, both corners of the rectangle, from the screen to the parent's client
  // area, where a child window is placed.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
  closeWindow();
  // The result is not needed, as createBrowser stores the handle while this call runs. The window
  // is inset by a pixel on both sides: a placeholder from x 10 to 210 gives x 11 and width 198.
  // Without WS_VISIBLE it stays hidden until the page is in.
  CreateWindowExW(0, kClassName, nullptr, WS_CHILD, area.left + 1, area.top, area.right - area.left - 2,
                  area.bottom - area.top, parent, nullptr, instance_, this);
  // browser_ may still be the one of an earlier call when the window could not be created, so
  // hostWindow_, cleared by closeWindow, is tested too.
  if (browser_ != nullptr && hostWindow_ != nullptr) {
    ShowWindow(hostWindow_, SW_SHOW);
    UpdateWindow(hostWindow_);
    if (zoomPercent > 100 && !fellBack_) applyZoom();
  } else {
    showPlainText();
  }
  text_ = nullptr;
}

void showHtml(HtmlViewer* viewer, HWND placeholder, const char16_t* text) {
  if (viewer != nullptr) {
    viewer->showText(placeholder, text);
    return;
  }
  char16_t* plain = htmlToPlainText(text);
  if (plain == nullptr) return;
  SetWindowTextW(placeholder, reinterpret_cast<const wchar_t*>(plain));
  std::free(plain);
}

void HtmlViewer::closeWindow() {
  if (hostWindow_ != nullptr) DestroyWindow(hostWindow_);
  hostWindow_ = nullptr;
}

LRESULT CALLBACK HtmlViewer::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* creation = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // WM_NCCREATE comes before WM_CREATE, so the viewer passed as the last argument of
    // CreateWindowExW is in place when the browser is built.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  } else if (message == WM_CREATE) {
    auto* viewer = reinterpret_cast<HtmlViewer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (viewer != nullptr) viewer->createBrowser(window);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void HtmlViewer::createBrowser(HWND window) {
  // Set here, not after CreateWindowExW returns, because writeDocument needs the handle before
  // that.
  hostWindow_ = window;
  if (site_ != nullptr) {
    site_->closeControl();
    site_->Release();
  }
  if (browser_ != nullptr) browser_->Release();
  // Cleared first, so that each early return below leaves null, which showText takes as having no
  // browser.
  browser_ = nullptr;
  site_ = new BrowserSite(window);
  site_->createControl(L"Shell.Explorer");
  site_->activate();
  site_->uiActivate();
  IUnknown* control = site_->takeControl();
  if (control == nullptr) return;
  void* browser = nullptr;
  const HRESULT asked = control->QueryInterface(IID_IWebBrowser2, &browser);
  // The browser interface asked for above carries its own reference, so this one can go at once.
  control->Release();
  if (FAILED(asked) || browser == nullptr) return;
  browser_ = static_cast<IWebBrowser2*>(browser);

  loaded_ = false;
  BSTR blank = SysAllocString(L"about:blank");
  VARIANT empty;
  VariantInit(&empty);
  browser_->Navigate(blank, &empty, &empty, &empty, &empty);
  SysFreeString(blank);
  if (!loaded_) {
    writeDocument();
    loaded_ = true;
  }
}

void HtmlViewer::writeDocument() {
  char16_t* document = buildHtmlDocument(text_);
  if (document == nullptr) return;  // the browser keeps its empty page
  HGLOBAL block = utf8Block(document);
  std::free(document);
  if (block == nullptr) return;
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, which frees it with its last reference. Only when the call
  // fails is the block still ours to free.
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return;
  }
  if (!loadStream(stream)) {
    // No page after all: the placeholder shows the text instead.
    SetWindowPos(hostWindow_, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    showPlainText();
    // The emptied window still exists, so showText does not fall back a second time; this flag
    // keeps it from zooming a page that is not there.
    fellBack_ = true;
  }
  stream->Release();
}

bool HtmlViewer::loadStream(IStream* stream) {
  IDispatch* document = nullptr;
  const DWORD start = GetTickCount();
  for (;;) {
    // Navigation is asynchronous, so the document may be missing at first and is asked for again
    // after each message.
    if (SUCCEEDED(browser_->get_Document(&document)) && document != nullptr) break;
    document = nullptr;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it
    // gives 512 ms.
    if (GetTickCount() - start >= kDocumentWaitMs) return false;
    dispatchOneMessage();
  }
  IPersistStreamInit* persist = nullptr;
  HRESULT result = document->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist));
  document->Release();
  if (FAILED(result)) return false;
  result = persist->InitNew();
  if (SUCCEEDED(result)) result = persist->Load(stream);
  persist->Release();
  return SUCCEEDED(result);
}

void HtmlViewer::showPlainText() {
  if (placeholder_ == nullptr || text_ == nullptr) return;
  ShowWindow(placeholder_, SW_SHOW);
  char16_t* plain = htmlToPlainText(text_);
  if (plain == nullptr) return;
  SetWindowTextW(placeholder_, reinterpret_cast<const wchar_t*>(plain));
  std::free(plain);
}

// The browser's own zoom, once the page is complete (or after ten seconds).
void HtmlViewer::applyZoom() {
  const DWORD start = GetTickCount();
  READYSTATE state = READYSTATE_UNINITIALIZED;
  while ((FAILED(browser_->get_ReadyState(&state)) || state != READYSTATE_COMPLETE) &&
         GetTickCount() - start < kZoomWaitMs) {
    dispatchOneMessage();
  }
  VARIANT zoom;
  VariantInit(&zoom);
  zoom.vt = VT_I4;
  zoom.lVal = kZoomPercent;
  // Sent after a timeout as well. The percentage is the fixed 150, however far zoomPercent lies
  // above 100.
  browser_->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &zoom, nullptr);
}

}  // namespace vek
