#pragma once
#include <windows.h>
#include <exdisp.h>

#include <cstdint>

namespace vek {

class BrowserSite;

// Shows a description or licence as HTML in a browser control that takes
// the place of a dialog's text control (the placeholder). Where no browser
// or no document can be had, the placeholder comes back with the text in
// plain form instead.
class HtmlViewer {
 public:
  explicit HtmlViewer(HINSTANCE instance) : instance_(instance) {}
  ~HtmlViewer();
  HtmlViewer(const HtmlViewer&) = delete;
  HtmlViewer& operator=(const HtmlViewer&) = delete;

  // `text` is borrowed for the call only.
  void showText(HWND placeholder, const char16_t* text);
  // The viewer's window goes (the message list takes the place).
  void closeWindow();

  // 100 scaled by the screen's resolution; above 100 the page is zoomed.
  uint32_t zoomPercent = 0;

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void createBrowser(HWND window);
  void writeDocument();
  bool loadStream(IStream* stream);
  void showPlainText();
  void applyZoom();

  HINSTANCE instance_;
  HWND hostWindow_ = nullptr;
  HWND placeholder_ = nullptr;
  BrowserSite* site_ = nullptr;
  IWebBrowser2* browser_ = nullptr;
  const char16_t* text_ = nullptr;
  bool loaded_ = false;
  bool fellBack_ = false;  // the placeholder shows the text plainly
};

// The viewer's showText, or, without a viewer, the text plainly in the
// placeholder.
void showHtml(HtmlViewer* viewer, HWND placeholder, const char16_t* text);

}  // namespace vek
