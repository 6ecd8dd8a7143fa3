// Reads a resource's text line by line, counting the lines from 1 and dropping the line ends
// ("\n" or "\r\n").
#pragma once

#include <string_view>

namespace spanly {

class TextLines {
  public:
    explicit TextLines(std::string_view text) : rest_(text) {}

    // The next line, false when the text is used up.
    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number_;
        return true;
    }
    // The number of the line Next gave last; 0 before the first.
    int Number() const { return number_; }

  private:
    std::string_view rest_;
    int number_ = 0;
};

}  // namespace spanly
