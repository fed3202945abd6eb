/*
 * Hosts one OLE control in a window and answers the calls the control makes back to its container.
 * createControl makes the control and hands it this object as its site; activate and uiActivate
 * then send it verbs, during which it asks for interfaces, the window and the area to fill. Site
 * and control refer to each other, so closeControl has to break that circle before the site's
 * count can fall to zero. Most other callbacks only return a fixed status.
 */
#include "ui/browser_site_win32.h"

namespace vek {

BrowserSite::BrowserSite(HWND window) : window_(window) {}

// Reached through Release alone, since the destructor is private. A control is still held here
// only if closeControl was not called.
BrowserSite::~BrowserSite() {
  if (control_ != nullptr) control_->Release();
}

// Expects no control yet, because control_ is overwritten. When a step after the creation fails,
// the control stays in control_ until closeControl or the destructor releases it.
bool BrowserSite::createControl(const wchar_t* programId) {
  CLSID classId;
  if (FAILED(CLSIDFromString(programId, &classId))) return false;
  if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                              reinterpret_cast<void**>(&control_)))) {
    control_ = nullptr;
    return false;
  }
  IOleObject* object = nullptr;
  if (FAILED(control_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) return false;
  // The site comes before InitNew, so that the control can already query its container while it
  // initialises.
  const HRESULT told = object->SetClientSite(this);
  object->Release();
  if (FAILED(told)) return false;
  IPersistStreamInit* persist = nullptr;
  if (FAILED(control_->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) return false;
  const HRESULT started = persist->InitNew();
  persist->Release();
  return SUCCEEDED(started);
}

// position_ is passed as the empty rectangle it starts as; the real area reaches the control
// through GetWindowContext. Without a control, or without IOleObject, nothing happens.
void BrowserSite::doVerb(LONG verb) {
  if (control_ == nullptr) return;
  IOleObject* object = nullptr;
  if (FAILED(control_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) return;
  object->DoVerb(verb, nullptr, this, 0, window_, &position_);
  object->Release();
}

void BrowserSite::activate() {
  doVerb(OLEIVERB_INPLACEACTIVATE);
  doVerb(OLEIVERB_SHOW);
}

void BrowserSite::uiActivate() { doVerb(OLEIVERB_UIACTIVATE); }

// The caller must Release what it gets, and that reference may outlive closeControl.
IUnknown* BrowserSite::takeControl() {
  if (control_ != nullptr) control_->AddRef();
  return control_;
}

// The caller must hold its own reference to the site during this call, since the control gives up
// its one when the site is set to null. A second call finds control_ null and does nothing.
void BrowserSite::closeControl() {
  if (control_ == nullptr) return;
  IOleObject* object = nullptr;
  if (SUCCEEDED(control_->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) {
    // Close comes while the site is still set, because the control may report its deactivation to
    // it.
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    object->Release();
  }
  control_->Release();
  control_ = nullptr;
}

// --- IUnknown -----------------------------------------------------------------

HRESULT BrowserSite::QueryInterface(REFIID iid, void** object) {
  // Each interface has its own base subobject, so the casts decide which table the caller gets.
  // IUnknown is answered through IOleClientSite each time, which keeps the object's identity
  // pointer the same.
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite)) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (IsEqualIID(iid, IID_IOleInPlaceSite)) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (IsEqualIID(iid, IID_IOleInPlaceFrame)) {
    *object = static_cast<IOleInPlaceFrame*>(this);
  } else if (IsEqualIID(iid, IID_IDispatch)) {
    *object = static_cast<IDispatch*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The reference belongs to the caller, as COM requires of a successful query.
  AddRef();
  return S_OK;
}

ULONG BrowserSite::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refCount_)); }

ULONG BrowserSite::Release() {
  // The count is kept in a local because refCount_ is gone once the object deletes itself.
  const LONG count = InterlockedDecrement(&refCount_);
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

// --- IOleClientSite -------------------------------------------------------------

HRESULT BrowserSite::SaveObject() { return E_NOTIMPL; }
HRESULT BrowserSite::GetMoniker(DWORD, DWORD, IMoniker**) { return E_NOTIMPL; }
HRESULT BrowserSite::GetContainer(IOleContainer**) { return E_NOINTERFACE; }
HRESULT BrowserSite::ShowObject() { return S_OK; }
HRESULT BrowserSite::OnShowWindow(BOOL) { return S_OK; }
HRESULT BrowserSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// --- IOleWindow -------------------------------------------------------------------

HRESULT BrowserSite::GetWindow(HWND* window) {
  *window = window_;
  return IsWindow(window_) ? S_OK : S_FALSE;
}

HRESULT BrowserSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// --- IOleInPlaceSite ----------------------------------------------------------------

HRESULT BrowserSite::CanInPlaceActivate() { return S_OK; }
HRESULT BrowserSite::OnInPlaceActivate() { return S_OK; }
HRESULT BrowserSite::OnUIActivate() { return S_OK; }

// Names this object as the frame and, with a null document, says that frame and document window
// are the same. Both rectangles are the whole client area, so the control fills the window
// unclipped.
HRESULT BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                      RECT* clip, OLEINPLACEFRAMEINFO* info) {
  *frame = static_cast<IOleInPlaceFrame*>(this);
  // The frame pointer handed out carries a reference that the control releases.
  AddRef();
  *document = nullptr;
  GetClientRect(window_, position);
  GetClientRect(window_, clip);
  info->cb = sizeof(OLEINPLACEFRAMEINFO);
  info->fMDIApp = FALSE;
  info->hwndFrame = window_;
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT BrowserSite::Scroll(SIZE) { return E_NOTIMPL; }
HRESULT BrowserSite::OnUIDeactivate(BOOL) { return E_NOTIMPL; }
HRESULT BrowserSite::OnInPlaceDeactivate() { return S_OK; }
HRESULT BrowserSite::DiscardUndoState() { return E_NOTIMPL; }
HRESULT BrowserSite::DeactivateAndUndo() { return E_NOTIMPL; }
HRESULT BrowserSite::OnPosRectChange(const RECT*) { return S_OK; }

// --- IOleInPlaceFrame -----------------------------------------------------------------

HRESULT BrowserSite::GetBorder(RECT*) { return E_NOTIMPL; }
HRESULT BrowserSite::RequestBorderSpace(const BORDERWIDTHS*) { return E_NOTIMPL; }
HRESULT BrowserSite::SetBorderSpace(const BORDERWIDTHS*) { return E_NOTIMPL; }
HRESULT BrowserSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return E_NOTIMPL; }
HRESULT BrowserSite::InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) { return E_NOTIMPL; }
HRESULT BrowserSite::SetMenu(HMENU, HOLEMENU, HWND) { return E_NOTIMPL; }
HRESULT BrowserSite::RemoveMenus(HMENU) { return E_NOTIMPL; }
// Reports success and drops the text.
HRESULT BrowserSite::SetStatusText(LPCOLESTR) { return S_OK; }
HRESULT BrowserSite::EnableModeless(BOOL) { return E_NOTIMPL; }
HRESULT BrowserSite::TranslateAccelerator(MSG*, WORD) { return S_OK; }

// --- IDispatch ---------------------------------------------------------------------------

HRESULT BrowserSite::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
HRESULT BrowserSite::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT BrowserSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* ids) {
  *ids = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

// Controls ask for ambient properties by number through here; this answer leaves them with their
// own defaults.
HRESULT BrowserSite::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace vek
