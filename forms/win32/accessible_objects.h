#pragma once

#include <cstddef>

#include "forms/win32/windows_api.h"

#include <oleacc.h>

namespace forms::win32 {

class AccessibleForm;

// The COM side of an AccessibleForm: IAccessible objects that answer from the form as it is at
// each call. A reader in another process may hold one after the window is gone; once
// disconnected, every call fails as for an object that no longer exists.
class AccessibleNode : public IAccessible {
 public:
  explicit AccessibleNode(AccessibleForm& form) : form_(&form) {}
  virtual ~AccessibleNode() = default;
  AccessibleNode(const AccessibleNode&) = delete;
  AccessibleNode& operator=(const AccessibleNode&) = delete;

  void Disconnect() { form_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // No type information: readers call IAccessible's methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override;

  // Parts of IAccessible that none of the program's objects has.
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 protected:
  // The form while it is connected; null after.
  AccessibleForm* Form() const { return form_; }
  // The child id a VARIANT names, or -1 when it names none.
  static LONG ChildId(const VARIANT& child);

 private:
  AccessibleForm* form_;
  LONG references_ = 1;
};

// The form's client area; the reference returned is the caller's.
AccessibleNode* MakeClientObject(AccessibleForm& form);
// One accessible group, its items as simple children (child ids 1, 2, ...).
AccessibleNode* MakeGroupObject(AccessibleForm& form, std::size_t group);

}  // namespace forms::win32
