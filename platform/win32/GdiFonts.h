// The GDI fonts of the controls, made once for each font asked for and kept for the run.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "platform/Font.h"

namespace spanly {

class GdiFonts {
  public:
    GdiFonts() = default;
    ~GdiFonts();
    GdiFonts(const GdiFonts&) = delete;
    GdiFonts& operator=(const GdiFonts&) = delete;

    // The font by its face, height and weight. Its character set is Cyrillic: the program's texts
    // are Russian, and the system then picks a face that has their letters under any user locale.
    HFONT Get(const Font& font);

  private:
    std::vector<std::pair<Font, HFONT>> fonts_;
};

}  // namespace spanly
