// The application's own error box for the tests of the controls' error paths: a real application
// object over the headless platform, whose driver records each box and closes it. The box, and
// the mouse and timers freed before it, are the application's, so these tests live with it.
#pragma once

#include <string>
#include <vector>

#include "app/TApplication.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"

namespace spanly {

class ErrorBox {
  public:
    ErrorBox(HeadlessPlatform& platform, const HeadlessDriver& driver)
        : driver_(driver), application_(platform) {}

    // The texts of the boxes shown so far.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const RecordedBox& box : driver_.Boxes()) texts.push_back(box.Text);
        return texts;
    }

  private:
    const HeadlessDriver& driver_;
    TApplication application_;
};

}  // namespace spanly
