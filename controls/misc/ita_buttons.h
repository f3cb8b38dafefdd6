// The glyph strip TitaGlyphs and the flat speed buttons of the toolbars: TitaSpeedButton, its drop-down variant
// TitaPopupButton, and the toolbar buttons TitaTBButton and TitaTBPopup.
#pragma once

#include <memory>

#include "platform/controls/buttons.h"
#include "platform/controls/controls.h"
#include "platform/controls/imglist.h"
#include "platform/controls/menus.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphic.h"

// Any program that includes this header links the toolbar buttons, so form data can name them.
extern const char kItaButtonsLinked;
[[gnu::used]] static const char* const kItaButtonsLink = &kItaButtonsLinked;

// A picture cut into Cols x Rows equal cells, numbered row by row from 0.
class TitaGlyphs : public TComponent {
    DECLARE_CLASS(TitaGlyphs, TComponent)
public:
    explicit TitaGlyphs(TComponent* AOwner);
    ~TitaGlyphs() override;
    static void Publish(TPublisher<TitaGlyphs>& p);

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TPicture* Value) { picture_->Assign(Value); }
    int Cols() const { return cols_; }
    void SetCols(int Value);
    int Rows() const { return rows_; }
    void SetRows(int Value);
    bool Masked() const { return masked_; }
    void SetMasked(bool Value);
    // The colour left out when drawing; after a change of the picture it is the bitmap's transparent colour
    // (clOlive for other pictures).
    TColor MaskColor() const { return maskColor_; }
    void SetMaskColor(TColor Value);
    // The cell size. Setting it sets Cols (Rows) to the picture's size div Value when that is at least 1.
    int Width() const;
    void SetWidth(int Value);
    int Height() const;
    void SetHeight(int Value);

    TNotifyEvent OnChange;

    // Cell Index in the strip's one work bitmap: the result is overwritten by the next call.
    TBitmap* GetGlyph(int Index);
    // Cell Index (the whole picture when negative) at X, Y; MaskColor left out when Masked.
    void Draw(TCanvas* Canvas, int X, int Y, int Index);
    // Cuts cell Index out of Graphic into Bitmap (which takes the cell's size). Cols and Rows below 1 count
    // as 1, a negative Index as 0; a graphic that is no bitmap is drawn into one first.
    static void CopyCell(TGraphic* Graphic, TBitmap* Bitmap, int Cols, int Index, int Rows);

private:
    TColor DefaultMaskColor() const;
    bool MaskColorStored() const { return maskColor_ != DefaultMaskColor(); }
    void PictureChanged(TObject* Sender);

    std::unique_ptr<TPicture> picture_;
    std::unique_ptr<TBitmap> work_;
    int cols_ = 1;
    int rows_ = 1;
    bool masked_ = true;
    TColor maskColor_ = clOlive;
};

// A painted button: flat (a frame only under the mouse) or with a push-button face; with a GroupIndex it
// stays down, and a button going down releases the others of its group on the same parent.
class TitaSpeedButton : public TGraphicControl {
    DECLARE_CLASS(TitaSpeedButton, TGraphicControl)
public:
    explicit TitaSpeedButton(TComponent* AOwner);
    ~TitaSpeedButton() override;
    static void Publish(TPublisher<TitaSpeedButton>& p);

    // Setting one clears the other.
    TitaGlyphs* Glyphs() const { return glyphs_; }
    void SetGlyphs(TitaGlyphs* Value);
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* Value);
    int GlyphIndex() const { return glyphIndex_; }
    void SetGlyphIndex(int Value);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool Down() const { return down_; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);

    TButtonState State() const { return state_; }
    bool MouseInside() const { return mouseInside_; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void DblClick() override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void UpdateExclusive();
    void DrawGlyphAndCaption(TCanvas* C, TRect Face, bool Pressed);

    TitaGlyphs* glyphs_ = nullptr;
    TCustomImageList* images_ = nullptr;
    int glyphIndex_ = 0;
    TButtonLayout layout_ = blGlyphLeft;
    bool flat_ = true;
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    TButtonState state_ = bsUp;
    bool mouseInside_ = false;
    bool dragging_ = false;
};

// A speed button that drops its Menu down under itself after the click. It starts unaligned, in a group of
// its own (a random group number below 10000 that no other living popup button holds) and may be let up.
class TitaPopupButton : public TitaSpeedButton {
    DECLARE_CLASS(TitaPopupButton, TitaSpeedButton)
public:
    explicit TitaPopupButton(TComponent* AOwner);
    ~TitaPopupButton() override;
    static void Publish(TPublisher<TitaPopupButton>& p);

    TPopupMenu* Menu() const { return menu_; }
    void SetMenu(TPopupMenu* Value);

    void Click() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TPopupMenu* menu_ = nullptr;
};

// Toolbar buttons: aligned to the left from the start.
class TitaTBButton : public TitaSpeedButton {
    DECLARE_CLASS(TitaTBButton, TitaSpeedButton)
public:
    explicit TitaTBButton(TComponent* AOwner);
    static void Publish(TPublisher<TitaTBButton>& p);
};

class TitaTBPopup : public TitaPopupButton {
    DECLARE_CLASS(TitaTBPopup, TitaPopupButton)
public:
    explicit TitaTBPopup(TComponent* AOwner);
    static void Publish(TPublisher<TitaTBPopup>& p);
};
