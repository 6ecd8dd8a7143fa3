// The root of the class library's objects: a name, an owner, and the components it owns, which
// it destroys when it is destroyed itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace spanly {

class TComponent;

// An event handler that receives the object that raised the event.
using TNotifyEvent = std::function<void(TComponent* Sender)>;

class TComponent {
  public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::vector<TComponent*>& Components() const { return components_; }

    // Called once the layout has set every stored property of the component.
    virtual void Loaded() {}

  private:
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;  // owned, in the order they were created
};

}  // namespace spanly
