/*
 * Builds the COM options object that the WebView2 environment is created with; every getter
 * answers a fixed value and every setter refuses with E_NOTIMPL. makeEnvironmentOptions hands out
 * an EnvironmentOptions that holds one reference. That object serves two option interfaces through
 * one shared RefCounted count, and it owns a single SchemeRegistration that it lends out with an
 * extra reference on each request. Strings and arrays go out in CoTaskMemAlloc memory for the
 * caller to free, through taskMemoryCopy and answerText.
 */
#include "host/win32/environment_options.h"

#include <atomic>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/origin_policy.h"
#include "host/win32/com_object.h"
#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

using namespace webview2;

// A copy the caller frees with CoTaskMemFree, as COM's string out-parameters require.
LPWSTR taskMemoryCopy(std::wstring_view text) {
  // Room for the characters plus the terminator: for "abc" that is 4 wide characters, 8 bytes.
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (!copy) return nullptr;
  std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
  copy[text.size()] = L'\0';
  return copy;
}

// A null out-parameter gets E_POINTER; a failed allocation leaves *value null and answers
// E_OUTOFMEMORY. An empty view still yields a buffer that holds only the terminator.
HRESULT answerText(std::wstring_view text, LPWSTR* value) {
  if (!value) return E_POINTER;
  *value = taskMemoryCopy(text);
  return *value ? S_OK : E_OUTOFMEMORY;
}

// The reference counting of an object with two interfaces.
class RefCounted {
 protected:
  // Virtual, so that the delete in release() destroys the whole derived object through this base.
  virtual ~RefCounted() = default;
  ULONG addReference() { return ++references_; }
  ULONG release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 private:
  // Starts at one, the creator's reference, which make() hands to a ComPtr without an AddRef.
  std::atomic<ULONG> references_{1};
};

// The internal scheme, treated as secure, with an authority component and open only to the
// internal origin; every property is read-only.
class SchemeRegistration final : public ComObject<ICoreWebView2CustomSchemeRegistration> {
 public:
  static ComPtr<ICoreWebView2CustomSchemeRegistration> make() {
    return ComPtr<ICoreWebView2CustomSchemeRegistration>(new SchemeRegistration());
  }

  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* name) override {
    return answerText(widen(kInternalScheme), name);
  }
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* secure) override {
    if (!secure) return E_POINTER;
    *secure = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL) override { return E_NOTIMPL; }
  // A one-entry array; the caller frees both the string and the array with CoTaskMemFree.
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* count, LPWSTR** origins) override {
    if (!count || !origins) return E_POINTER;
    auto* list = static_cast<LPWSTR*>(CoTaskMemAlloc(sizeof(LPWSTR)));
    if (!list) return E_OUTOFMEMORY;
    list[0] = taskMemoryCopy(widen(kInternalOrigin));
    *count = 1;
    *origins = list;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32, LPCWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* hasAuthority) override {
    if (!hasAuthority) return E_POINTER;
    *hasAuthority = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL) override { return E_NOTIMPL; }

 private:
  SchemeRegistration() = default;
};

// RefCounted is a private base, so both COM interfaces share one count; the AddRef and Release of
// each interface forward to it.
class EnvironmentOptions final : public ICoreWebView2EnvironmentOptions,
                                 public ICoreWebView2EnvironmentOptions4,
                                 RefCounted {
 public:
  static ComPtr<ICoreWebView2EnvironmentOptions> make(std::wstring runtimeVersion) {
    return ComPtr<ICoreWebView2EnvironmentOptions>(
        new EnvironmentOptions(std::move(runtimeVersion)));
  }

  // IUnknown and the base options interface answer the same pointer, which keeps one COM identity.
  // The reference is added only after a match, so E_NOINTERFACE leaves the count as it was.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, ICoreWebView2EnvironmentOptions::kIid)) {
      *object = static_cast<ICoreWebView2EnvironmentOptions*>(this);
    } else if (IsEqualIID(iid, ICoreWebView2EnvironmentOptions4::kIid)) {
      *object = static_cast<ICoreWebView2EnvironmentOptions4*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    addReference();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return addReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return release(); }

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
    // Empty text rather than null: no extra browser arguments and, in get_Language below, no
    // language override.
    return answerText(L"", value);
  }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return answerText(L"", value); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
    // The version given to makeEnvironmentOptions, copied anew on each call.
    return answerText(runtimeVersion_, value);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
    if (!allow) return E_POINTER;
    *allow = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override {
    return E_NOTIMPL;
  }

  // The runtime takes its own references to the registrations it keeps.
  HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(
      UINT32* count, ICoreWebView2CustomSchemeRegistration*** registrations) override {
    if (!count || !registrations) return E_POINTER;
    auto* list = static_cast<ICoreWebView2CustomSchemeRegistration**>(
        CoTaskMemAlloc(sizeof(ICoreWebView2CustomSchemeRegistration*)));
    if (!list) return E_OUTOFMEMORY;
    // The entry is scheme_'s own object; the AddRef gives the caller its own reference, so scheme_
    // still holds one after the runtime releases the entry.
    list[0] = scheme_.get();
    list[0]->AddRef();
    *count = 1;
    *registrations = list;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  SetCustomSchemeRegistrations(UINT32, ICoreWebView2CustomSchemeRegistration**) override {
    return E_NOTIMPL;
  }

 private:
  explicit EnvironmentOptions(std::wstring runtimeVersion)
      : runtimeVersion_(std::move(runtimeVersion)) {}

  std::wstring runtimeVersion_;
  // Made along with every EnvironmentOptions; it keeps the reference its creation returned.
  ComPtr<ICoreWebView2CustomSchemeRegistration> scheme_ = SchemeRegistration::make();
};

}  // namespace

// The object comes back with a count of one, owned by the returned ComPtr.
ComPtr<ICoreWebView2EnvironmentOptions> makeEnvironmentOptions(std::wstring runtimeVersion) {
  return EnvironmentOptions::make(std::move(runtimeVersion));
}

}  // namespace gearloom
