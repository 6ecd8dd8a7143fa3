// The program's accessible objects as the AT-SPI2 bus sees them: object paths under
// /org/a11y/atspi/accessible, the application at its root, and the answers to the clients' calls
// on them (the Accessible and Application interfaces and their properties).
#pragma once

#include <string>

struct sd_bus;
struct sd_bus_message;

namespace spanly {

class AtspiTree {
  public:
    static constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";

    // What the backend tells of the program.
    class Host {
      public:
        virtual ~Host() = default;
        virtual std::string ApplicationName() const = 0;
    };

    explicit AtspiTree(Host& host) : host_(host) {}

    // The bus the objects are on, once it has given the program its unique name.
    void Attach(sd_bus* bus, const char* uniqueName);
    void Detach();
    bool Attached() const { return bus_ != nullptr; }
    // The registry's desktop, the application's parent.
    void SetDesktop(const char* name, const char* path);

    // Answers a method call on one of the objects: 1 when answered, 0 when it is not for them.
    int HandleCall(sd_bus_message* call);

  private:
    int HandleRoot(sd_bus_message* call, const char* interface, const char* member);
    int AppendRootProperty(sd_bus_message* reply, const char* interface, const char* name);

    Host& host_;
    sd_bus* bus_ = nullptr;
    std::string uniqueName_;
    std::string desktopName_;
    std::string desktopPath_ = "/org/a11y/atspi/null";
    int applicationId_ = 0;
};

}  // namespace spanly
