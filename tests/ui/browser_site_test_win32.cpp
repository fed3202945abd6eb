/*
 * Checks the COM behaviour of BrowserSite: which interfaces it answers to, how it counts
 * references, what it tells a control about its window and what its other methods return. The
 * fixture makes one site on one window per test and holds the site's first reference. A test must
 * give back the references it takes, since TearDown expects its own Release to bring the count to
 * 0.
 */
#include "ui/browser_site_win32.h"

#include <gtest/gtest.h>

namespace vek {

namespace {

// A site on a window of its own (message-only: the tests need no
// display), released by the test.
class BrowserSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 200, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    site_ = new BrowserSite(window_);
  }
  void TearDown() override {
    // site_ is still null when creating the window failed, because the assertion leaves SetUp
    // before the site is made.
    if (site_ != nullptr) {
      EXPECT_EQ(site_->Release(), 0u);
    }
    DestroyWindow(window_);
  }

  // COM requires a query for IUnknown to give the same pointer whichever interface it is asked
  // through, so comparing two results tells whether they are one object. The reference is dropped
  // at once: the result is for comparing only, and the caller's own reference keeps the object
  // alive.
  IUnknown* identity(IUnknown* object) {
    IUnknown* unknown = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    unknown->Release();
    return unknown;
  }

  HWND window_ = nullptr;
  BrowserSite* site_ = nullptr;
};

TEST_F(BrowserSiteTest, AnswersItsFourInterfacesAsOneObject) {
  const IID* known[] = {&IID_IUnknown, &IID_IOleClientSite, &IID_IOleInPlaceSite, &IID_IOleInPlaceFrame,
                        &IID_IDispatch};
  // The site has several interface bases, each with its own IUnknown, so the cast has to name one
  // of them.
  IUnknown* self = identity(static_cast<IOleClientSite*>(site_));
  for (const IID* iid : known) {
    void* object = nullptr;
    ASSERT_EQ(site_->QueryInterface(*iid, &object), S_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(identity(static_cast<IUnknown*>(object)), self);
    static_cast<IUnknown*>(object)->Release();
  }
  // IOleInPlaceUIWindow is refused although IOleInPlaceFrame derives from it.
  const IID* unknown[] = {&IID_IOleObject, &IID_IOleContainer, &IID_IPersistStreamInit, &IID_IOleInPlaceUIWindow};
  for (const IID* iid : unknown) {
    // The start value is not null, so the test sees that a refused query clears the pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(site_->QueryInterface(*iid, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(site_->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(BrowserSiteTest, CountsReferencesDownToRelease) {
  // One count serves all interface pointers: 1 at the start, 2 after AddRef, 3 after the query, 4
  // after AddRef through inPlace, then down again to 1.
  EXPECT_EQ(site_->AddRef(), 2u);
  IOleInPlaceSite* inPlace = nullptr;
  ASSERT_EQ(site_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)), S_OK);
  EXPECT_EQ(inPlace->AddRef(), 4u);
  EXPECT_EQ(inPlace->Release(), 3u);
  EXPECT_EQ(inPlace->Release(), 2u);
  EXPECT_EQ(site_->Release(), 1u);
  // The last reference is released by TearDown, which expects 0.
}

TEST_F(BrowserSiteTest, GivesItsWindowAsFrameAndContext) {
  HWND window = nullptr;
  EXPECT_EQ(static_cast<IOleInPlaceSite*>(site_)->GetWindow(&window), S_OK);
  EXPECT_EQ(window, window_);
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* document = reinterpret_cast<IOleInPlaceUIWindow*>(1);
  RECT position = {};
  RECT clip = {};
  OLEINPLACEFRAMEINFO info = {};
  // document starts non-null and info.cb starts as 0, so the checks below show that the call
  // writes both.
  ASSERT_EQ(site_->GetWindowContext(&frame, &document, &position, &clip, &info), S_OK);
  EXPECT_EQ(static_cast<void*>(frame), static_cast<void*>(static_cast<IOleInPlaceFrame*>(site_)));
  EXPECT_EQ(document, nullptr);
  RECT client;
  GetClientRect(window_, &client);
  EXPECT_TRUE(EqualRect(&position, &client));
  EXPECT_TRUE(EqualRect(&clip, &client));
  EXPECT_EQ(info.cb, sizeof(OLEINPLACEFRAMEINFO));
  EXPECT_FALSE(info.fMDIApp);
  EXPECT_EQ(info.hwndFrame, window_);
  EXPECT_EQ(info.haccel, nullptr);
  EXPECT_EQ(info.cAccelEntries, 0u);
  HWND frameWindow = nullptr;
  EXPECT_EQ(frame->GetWindow(&frameWindow), S_OK);
  EXPECT_EQ(frameWindow, window_);
  EXPECT_EQ(frame->Release(), 1u);  // the frame came with a reference
}

TEST_F(BrowserSiteTest, AWindowThatIsGoneGivesFalse) {
  BrowserSite* orphan = new BrowserSite(nullptr);
  HWND window = window_;
  // window starts as a real handle, so the null afterwards must come from the call.
  EXPECT_EQ(static_cast<IOleInPlaceSite*>(orphan)->GetWindow(&window), S_FALSE);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(orphan->Release(), 0u);
}

TEST_F(BrowserSiteTest, MethodAnswers) {
  // The braced list runs the calls in the order written, all before the loop compares anything.
  // Many of the pointers passed are null, so those methods must answer without using them.
  const struct {
    const char* name;
    HRESULT answer;
    HRESULT expected;
  } answers[] = {
      {"SaveObject", site_->SaveObject(), E_NOTIMPL},
      {"GetMoniker", site_->GetMoniker(0, 0, nullptr), E_NOTIMPL},
      {"GetContainer", site_->GetContainer(nullptr), E_NOINTERFACE},
      {"ShowObject", site_->ShowObject(), S_OK},
      {"OnShowWindow", site_->OnShowWindow(TRUE), S_OK},
      {"RequestNewObjectLayout", site_->RequestNewObjectLayout(), E_NOTIMPL},
      {"ContextSensitiveHelp", site_->ContextSensitiveHelp(TRUE), E_NOTIMPL},
      {"CanInPlaceActivate", site_->CanInPlaceActivate(), S_OK},
      {"OnInPlaceActivate", site_->OnInPlaceActivate(), S_OK},
      {"OnUIActivate", site_->OnUIActivate(), S_OK},
      {"Scroll", site_->Scroll(SIZE{1, 1}), E_NOTIMPL},
      {"OnUIDeactivate", site_->OnUIDeactivate(FALSE), E_NOTIMPL},
      {"OnInPlaceDeactivate", site_->OnInPlaceDeactivate(), S_OK},
      {"DiscardUndoState", site_->DiscardUndoState(), E_NOTIMPL},
      {"DeactivateAndUndo", site_->DeactivateAndUndo(), E_NOTIMPL},
      {"OnPosRectChange", site_->OnPosRectChange(nullptr), S_OK},
      {"GetBorder", site_->GetBorder(nullptr), E_NOTIMPL},
      {"RequestBorderSpace", site_->RequestBorderSpace(nullptr), E_NOTIMPL},
      {"SetBorderSpace", site_->SetBorderSpace(nullptr), E_NOTIMPL},
      {"SetActiveObject", site_->SetActiveObject(nullptr, nullptr), E_NOTIMPL},
      {"InsertMenus", site_->InsertMenus(nullptr, nullptr), E_NOTIMPL},
      {"SetMenu", site_->SetMenu(nullptr, nullptr, nullptr), E_NOTIMPL},
      {"RemoveMenus", site_->RemoveMenus(nullptr), E_NOTIMPL},
      {"SetStatusText", site_->SetStatusText(L"x"), S_OK},
      {"EnableModeless", site_->EnableModeless(TRUE), E_NOTIMPL},
      {"TranslateAccelerator", site_->TranslateAccelerator(nullptr, 0), S_OK},
      {"GetTypeInfoCount", site_->GetTypeInfoCount(nullptr), E_NOTIMPL},
      {"GetTypeInfo", site_->GetTypeInfo(0, 0, nullptr), E_NOTIMPL},
      {"Invoke", site_->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
       DISP_E_MEMBERNOTFOUND},
  };
  for (const auto& a : answers) EXPECT_EQ(a.answer, a.expected) << a.name;
}

TEST_F(BrowserSiteTest, KnowsNoNames) {
  wchar_t name[] = L"anything";
  LPOLESTR names[] = {name};
  // The start value differs from DISPID_UNKNOWN, which shows that the failing call still writes
  // the id.
  DISPID id = 7;
  EXPECT_EQ(site_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST_F(BrowserSiteTest, WithoutAControlThereIsNothingToTakeOrClose) {
  // Creation is expected to fail here and leave the site without a control. The failed attempt
  // must also keep no reference, or TearDown's Release would not reach 0.
  EXPECT_FALSE(site_->createControl(L"Vek.NoSuchControl"));
  EXPECT_EQ(site_->takeControl(), nullptr);
  site_->activate();  // nothing to activate: no effect, no crash
  site_->closeControl();
}

}  // namespace

}  // namespace vek
