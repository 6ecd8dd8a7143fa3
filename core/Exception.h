// The base of every error the program raises: a class name for the last-resort box and a
// message for the error box.
#pragma once

#include <exception>
#include <string>

namespace spanly {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

    // The name of the most derived class, as the last-resort box shows it.
    virtual const char* ClassName() const noexcept { return "Exception"; }

  private:
    std::string message_;
};

}  // namespace spanly
