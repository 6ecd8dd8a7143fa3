// The canvas of a late paint, of a window that is gone: it draws nothing, as a canvas clipped to
// nothing, and measures text as the platform's measuring canvas does, so the paint runs its
// course unchanged.
#pragma once

#include "platform/Graphics.h"

namespace spanly {

class NowhereCanvas final : public Canvas {
  public:
    explicit NowhereCanvas(Graphics& graphics) : graphics_(graphics) {}

    void Save() override {}
    void Restore() override {}
    void Translate(int /*dx*/, int /*dy*/) override {}
    void ClipTo(const Rect& /*r*/) override {}

    void FillRect(const Rect& /*r*/, Color /*c*/) override {}
    void Line(Point /*from*/, Point /*to*/, Color /*c*/) override {}
    void DrawEdge(const Rect& /*r*/, Edge /*edge*/) override {}
    void DrawFocusRect(const Rect& /*r*/) override {}
    void DrawBitmap(const Bitmap& /*bitmap*/, Point /*at*/) override {}
    void DrawTextRun(Point /*at*/, std::string_view /*utf8*/, const Font& /*font*/,
                     Color /*c*/) override {}

    Size TextExtent(std::string_view utf8, const Font& font) override {
        return graphics_.MeasuringCanvas().TextExtent(utf8, font);
    }
    FontMetrics Metrics(const Font& font) override {
        return graphics_.MeasuringCanvas().Metrics(font);
    }

  private:
    Graphics& graphics_;
};

}  // namespace spanly
