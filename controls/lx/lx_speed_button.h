// TLxSpeedButton: a window-less button drawn off-screen, with per-state glyph images kept in a process-wide
// cache of image lists (TLxButtonGlyph, TGlyphList, TGlyphCache), groups, a flat look, auto-repeat and a
// drop-down menu.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/alignment.h"
#include "platform/controls/buttons.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/imglist.h"
#include "platform/controls/menus.h"
#include "platform/controls/timer.h"
#include "platform/graphics/bitmap.h"

// Form data makes the button by class name: a source that includes this header links it.
extern const char kLxSpeedButtonLinked;
[[gnu::used]] static const char* const kLxSpeedButtonLink = &kLxSpeedButtonLinked;

// The states of a button; inactive is only painted (a flat button without the mouse).
enum TLxButtonState { lbsUp, lbsDisabled, lbsDown, lbsExclusive, lbsInactive };
enum TLxDropDownMenuPos { dmpBottom, dmpRight };
DECLARE_ENUM_NAMES(TLxDropDownMenuPos, "dmpBottom", "dmpRight")
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
DECLARE_ENUM_NAMES(TButtonStyle, "bsAutoDetect", "bsWin31", "bsNew")
using TLxNumGlyphs = int; // 1 to 5

// ---- Glyph and caption layout ------------------------------------------------------------------------------
// The room the caption has beside (or above/below) a glyph of GlyphSize in Client.
TSize CaptionRoom(const TRect& Client, TSize GlyphSize, TButtonLayout Layout, int Margin, int Spacing, bool Mark);
struct TGlyphCaptionLayout {
    TPoint Glyph; // top-left of the glyph
    TSize GlyphSize; // widened by 6 when the mark sits beside it
    TRect Text; // the caption's box, widened by 9 when the mark follows the text
};
// Places a glyph and a caption already measured (TextSize clipped to the room) in Client, shifted by Offset.
TGlyphCaptionLayout LayoutGlyphAndCaption(const TRect& Client, TPoint Offset, TSize GlyphSize, TSize TextSize,
                                          TButtonLayout Layout, int Margin, int Spacing, bool Mark);
// Where the drop-down mark's 7-pixel row starts (its y is one below the row).
TPoint DropDownMarkPos(const TRect& Client, const TGlyphCaptionLayout& L, TButtonLayout Layout, bool HasText);

// ---- Glyph cache -------------------------------------------------------------------------------------------
// An image list of one size whose slots are handed out and given back.
class TGlyphList : public TImageList {
    DECLARE_CLASS(TGlyphList, TImageList)
public:
    TGlyphList(int AWidth, int AHeight);
    // Adds the image in the first free slot (growing the list when none is free); returns the slot.
    int AddMasked(TBitmap* Image, TColor MaskColor);
    void Delete(int Index);
    int UsedCount() const { return used_; }

private:
    std::vector<bool> slots_;
    int used_ = 0;
};

// The image lists of all speed-button glyphs, at most one per size.
class TGlyphCache {
public:
    TGlyphCache() = default;
    ~TGlyphCache();
    TGlyphList* GetList(int AWidth, int AHeight);
    // Frees the list when no slot of it is used any more.
    void ReturnList(TGlyphList* List);
    bool Empty() const { return lists_.empty(); }
    int ListCount() const { return static_cast<int>(lists_.size()); }

private:
    std::vector<std::unique_ptr<TGlyphList>> lists_;
};
// The cache while any glyph object holds images or lives; null otherwise.
TGlyphCache* GlyphCache();

// ---- TLxButtonGlyph ----------------------------------------------------------------------------------------
// A button's glyph: the source bitmap cut into NumGlyphs images, one per state, made on first use.
class TLxButtonGlyph : public TObject {
    DECLARE_CLASS(TLxButtonGlyph, TObject)
public:
    TLxButtonGlyph();
    ~TLxButtonGlyph() override;

    TBitmap* Glyph() const { return original_.get(); }
    void SetGlyph(const TBitmap* Value);
    TLxNumGlyphs NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(TLxNumGlyphs Value);
    TColor TransparentColor() const { return transparentColor_; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TNotifyEvent OnChange;

    // The image index of a state in List(), made when missing; -1 without a glyph.
    int CreateButtonGlyph(TLxButtonState State);
    // Lets all images go (a new bitmap, new system colours).
    void Invalidate();
    TGlyphList* List() const { return glyphList_; }
    TSize GlyphSize() const;

    // Draws glyph, caption and (with Mark) the drop-down mark into Client of Canvas; returns the caption box.
    TRect Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const std::string& Caption, TButtonLayout Layout,
               int Margin, int Spacing, bool Mark, TLxButtonState State);

private:
    void GlyphChanged();
    void DrawButtonGlyph(TCanvas* Canvas, TPoint P, TLxButtonState State);
    void DrawButtonText(TCanvas* Canvas, const std::string& Caption, TRect R, TLxButtonState State);
    void DrawMark(TCanvas* Canvas, TPoint P, TLxButtonState State);

    std::unique_ptr<TBitmap> original_;
    TGlyphList* glyphList_ = nullptr;
    std::array<int, 5> indexes_{-1, -1, -1, -1, -1};
    TColor transparentColor_ = clFuchsia;
    TLxNumGlyphs numGlyphs_ = 1;
    bool wordWrap_ = false;
    TAlignment alignment_ = taCenter;
};

// ---- TLxSpeedButton ----------------------------------------------------------------------------------------
class TLxSpeedButton : public TGraphicControl {
    DECLARE_CLASS(TLxSpeedButton, TGraphicControl)
public:
    explicit TLxSpeedButton(TComponent* AOwner);
    ~TLxSpeedButton() override;

    TBitmap* Glyph() const { return glyph_->Glyph(); }
    void SetGlyph(const TBitmap* Value) { glyph_->SetGlyph(Value); }
    TLxNumGlyphs NumGlyphs() const { return glyph_->NumGlyphs(); }
    void SetNumGlyphs(TLxNumGlyphs Value) { glyph_->SetNumGlyphs(Value); }
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return margin_; }
    void SetMargin(int Value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int Value);
    TAlignment Alignment() const { return glyph_->Alignment(); }
    void SetAlignment(TAlignment Value) { glyph_->SetAlignment(Value); }
    bool WordWrap() const { return glyph_->WordWrap(); }
    void SetWordWrap(bool Value) { glyph_->SetWordWrap(Value); }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool Down() const { return down_; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    TButtonStyle Style() const { return style_; }
    void SetStyle(TButtonStyle Value);
    bool GrayedInactive() const { return grayedInactive_; }
    void SetGrayedInactive(bool Value);
    TPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDownMenu(TPopupMenu* Value);
    TLxDropDownMenuPos MenuPosition() const { return menuPosition_; }
    void SetMenuPosition(TLxDropDownMenuPos Value);
    bool MarkDropDown() const { return markDropDown_; }
    void SetMarkDropDown(bool Value);
    bool AllowTimer() const { return allowTimer_; }
    void SetAllowTimer(bool Value);
    int InitPause() const { return initPause_; }
    void SetInitPause(int Value) { initPause_ = static_cast<WORD>(Value); }
    int RepeatInterval() const { return repeatInterval_; }
    void SetRepeatInterval(int Value) { repeatInterval_ = static_cast<WORD>(Value); }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }

    TLxButtonState State() const { return state_; }
    bool MouseInControl() const { return mouseInControl_; }
    TLxButtonGlyph* ButtonGlyph() const { return glyph_.get(); }
    TTimer* RepeatTimer() const { return repeatTimer_; }
    // The point the drop-down menu opens at, in client coordinates.
    TPoint DropDownPosition() const;
    // A click as if the user pressed and released the button.
    void SimulateClick();

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void Click() override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    static void Publish(TPublisher<TLxSpeedButton>& p);

protected:
    void Paint() override;
    virtual void DrawGlyphAndCaption(TCanvas* Canvas, const TRect& Client, TPoint Offset, TLxButtonState State);
    virtual void MouseEnter();
    virtual void MouseLeave();
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool Inside(int X, int Y) const { return PressInside(Width(), Height(), X, Y, TPressEdge::BottomInclusive); }
    bool PopsUpMenu() const { return dropDownMenu_ && dropDownMenu_->AutoPopup(); }
    void UpdateExclusive();
    void UpdateTracking();
    void TimerExpired();
    void DrawFrame(TCanvas* Canvas, TRect& R, bool Pressed, bool NewLook);

    std::unique_ptr<TLxButtonGlyph> glyph_;
    std::unique_ptr<TBitmap> face_;
    TButtonLayout layout_ = blGlyphTop;
    int margin_ = -1;
    int spacing_ = 1;
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    bool transparent_ = false;
    TButtonStyle style_ = bsAutoDetect;
    bool grayedInactive_ = true;
    TPopupMenu* dropDownMenu_ = nullptr;
    TLxDropDownMenuPos menuPosition_ = dmpBottom;
    bool markDropDown_ = true;
    bool allowTimer_ = false;
    WORD initPause_ = 500;
    WORD repeatInterval_ = 100;
    TModalResult modalResult_ = mrNone;
    TLxButtonState state_ = lbsUp;
    bool mouseInControl_ = false;
    bool dragging_ = false;
    bool menuTracking_ = false;
    TTimer* repeatTimer_ = nullptr;
};
