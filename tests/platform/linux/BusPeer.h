// The bus's end of a connection of the small bus client, for the tests of the client and of its
// readers: a socket listening under a name of its own (abstract, or a path in a directory of its
// own), the one client that connects to it, what that client wrote and what the bus says back.
// A local socket delivers at once, so nothing here waits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spanly {

class BusPeer {
  public:
    enum class Where { Abstract, Path };

    // A method call as the client wrote it, with its string arguments.
    struct Call {
        std::uint32_t Serial = 0;
        std::uint8_t Flags = 0;
        std::string Path;
        std::string Interface;
        std::string Member;
        std::string Destination;
        std::string Signature;
        std::vector<std::string> Arguments;
    };

    explicit BusPeer(Where where = Where::Abstract);
    ~BusPeer();
    BusPeer(const BusPeer&) = delete;
    BusPeer& operator=(const BusPeer&) = delete;

    // The abstract name or the socket's path, and the bus address that names it.
    const std::string& Name() const { return name_; }
    std::string Address() const;

    // Takes the client that has connected; false for none.
    bool Accept();
    // All that the client has written so far.
    const std::string& Heard();
    // The calls the client wrote once it began talking D-Bus, in their order.
    std::vector<Call> Calls();
    void Say(std::string_view bytes);
    void HangUp();

  private:
    Where where_;
    std::string directory_;
    std::string name_;
    int listener_ = -1;
    int client_ = -1;
    std::string heard_;
};

}  // namespace spanly
