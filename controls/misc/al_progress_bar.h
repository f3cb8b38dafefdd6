// TALProgressBar: a window-less continuous progress bar filled with one colour, a two- or three-colour
// gradient or a tiled picture, growing in one of four directions, with an optional border and position text.
//
// Each paint composes the picture in a frame buffer and copies it in one step. The full-length gradient or
// tiled picture lies in a bar buffer that a Position change reuses; any other change rebuilds it. Every
// property change repaints at once, so the bar advances without a message loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"

// Form data makes the bar by class name: a source that includes this header links it.
extern const char kALProgressBarLinked;
[[gnu::used]] static const char* const kALProgressBarLink = &kALProgressBarLinked;

enum TProgressDirection { pdLeftToRight, pdRightToLeft, pdBottomToTop, pdTopToBottom };
DECLARE_ENUM_NAMES(TProgressDirection, "pdLeftToRight", "pdRightToLeft", "pdBottomToTop", "pdTopToBottom")
enum TBarColorStyle { cs1Color, cs2Colors, cs3Colors };
DECLARE_ENUM_NAMES(TBarColorStyle, "cs1Color", "cs2Colors", "cs3Colors")

// Colour Index (1..Count) of Count between From and To: each channel From + MulDiv(Index - 1, To - From,
// Count - 1), kept to 8 bits; From when Count is 1. An index outside 1..Count raises ERangeError.
TColor GetGradientColor(TColor From, TColor To, int Index, int Count);

// The colours of the bar buffer's lines from the left (horizontal directions) or the top (vertical ones),
// Length lines in all; the start colour lies where the filling begins.
std::vector<TColor> BarGradientLines(TBarColorStyle Style, TProgressDirection Direction, TColor Color1,
                                     TColor Color2, TColor Color3, int Length);

// The part of a Width x Height bar that shows the background at Position of Min..Max. A position at or
// below Min, or an empty range, leaves the whole inner area unfilled.
TRect BarUnfilledRect(TProgressDirection Direction, bool ShowBorder, int Width, int Height, int Position, int Min,
                      int Max);

class TALProgressBar : public TGraphicControl {
    DECLARE_CLASS(TALProgressBar, TGraphicControl)
public:
    explicit TALProgressBar(TComponent* AOwner);
    ~TALProgressBar() override;
    static void Publish(TPublisher<TALProgressBar>& p);

    int Min() const { return min_; }
    void SetMin(int Value);
    int Max() const { return max_; }
    void SetMax(int Value);
    // Taken only when it lies in Min..Max.
    int Position() const { return position_; }
    void SetPosition(int Value);
    TProgressDirection Direction() const { return direction_; }
    void SetDirection(TProgressDirection Value);
    TBarColorStyle BarColorStyle() const { return barColorStyle_; }
    void SetBarColorStyle(TBarColorStyle Value);
    TColor BarColor1() const { return barColor1_; }
    void SetBarColor1(TColor Value);
    TColor BarColor2() const { return barColor2_; }
    void SetBarColor2(TColor Value);
    TColor BarColor3() const { return barColor3_; }
    void SetBarColor3(TColor Value);
    // Tiled instead of the colours when not empty; assigning copies.
    TBitmap* BarBitmap() const { return barBitmap_.get(); }
    void SetBarBitmap(const TBitmap* Value);
    TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(TColor Value);
    bool ShowBorder() const { return showBorder_; }
    void SetShowBorder(bool Value);
    TColor BorderColor1() const { return borderColor1_; }
    void SetBorderColor1(TColor Value);
    TColor BorderColor2() const { return borderColor2_; }
    void SetBorderColor2(TColor Value);
    bool ShowPosText() const { return showPosText_; }
    void SetShowPosText(bool Value);
    const std::string& PosTextPrefix() const { return posTextPrefix_; }
    void SetPosTextPrefix(const std::string& Value);
    const std::string& PosTextSuffix() const { return posTextSuffix_; }
    void SetPosTextSuffix(const std::string& Value);

    // How often the bar buffer has been built (diagnostics: a Position change must not rebuild it).
    int BarBuilds() const { return barBuilds_; }

protected:
    void Paint() override;
    void FontChanged() override;

private:
    template <class T>
    void Change(T& Field, const T& Value);
    void BuildBar();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    TProgressDirection direction_ = pdLeftToRight;
    TBarColorStyle barColorStyle_ = cs3Colors;
    TColor barColor1_ = clGreen;
    TColor barColor2_ = clYellow;
    TColor barColor3_ = clRed;
    std::unique_ptr<TBitmap> barBitmap_;
    TColor backgroundColor_ = clBtnFace;
    bool showBorder_ = true;
    TColor borderColor1_ = clBtnShadow;
    TColor borderColor2_ = clBtnHighlight;
    bool showPosText_ = true;
    std::string posTextPrefix_;
    std::string posTextSuffix_ = "%";

    std::unique_ptr<TBitmap> frame_;   // the whole control, composed on each paint
    std::unique_ptr<TBitmap> bar_;     // the full-length gradient or tiled picture
    bool rebuild_ = true;
    int barBuilds_ = 0;
};
