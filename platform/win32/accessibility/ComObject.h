// The IUnknown of the program's COM objects: a reference count and QueryInterface over the
// interfaces the object implements. Their methods run on the program's thread, but a system's
// thread may take and drop references, so the count is atomic.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include <atomic>

namespace spanly {

template <typename First, typename... Rest>
class ComObject : public First, public Rest... {
  public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(First)) {
            *object = static_cast<First*>(this);
        } else {
            (void)((iid == __uuidof(Rest) && (*object = static_cast<Rest*>(this)) != nullptr) ||
                   ...);
        }
        if (*object == nullptr) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

  protected:
    // Made with one reference, the maker's.
    ComObject() = default;
    virtual ~ComObject() = default;

  private:
    std::atomic<ULONG> references_{1};
};

}  // namespace spanly
