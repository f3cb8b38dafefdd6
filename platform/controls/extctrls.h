// Panels, bevels, images, shapes and the notebook: controls the class library paints itself.
#pragma once

#include "platform/classes/string_list.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/graphics/graphic.h"

#include <memory>
#include <vector>

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
DECLARE_ENUM_NAMES(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace")
// The bevels of a panel.
using TPanelBevel = TBevelCut;

// Draws Width one-pixel frames, TopColor on the left and top edge, BottomColor on the right and bottom edge,
// and shrinks Rect by Width on every side.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// ---- TCustomPanel / TPanel -----------------------------------------------------------------------------------
// Outer bevel, border width and inner bevel, from the edge inwards; the caption is drawn in what is left.
class TCustomPanel : public TCustomControl {
    DECLARE_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int Value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // A single border is a sunken client edge with Ctl3D, a flat line without.
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value);
    // Off: resizing a panel without caption repaints only the bevel strips along the moving edges.
    bool FullRepaint() const { return fullRepaint_; }
    void SetFullRepaint(bool Value) { fullRepaint_ = Value; }
    bool Locked() const { return locked_; }
    void SetLocked(bool Value) { locked_ = Value; }

    // The window's client area less the bevels and the border width: where aligned children go.
    TRect InnerRect() const;

protected:
    void CreateParams(TCreateParams& Params) override;
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;

private:
    void Changed();

    TAlignment alignment_ = taCenter;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
    bool ctl3D_ = true;
    bool fullRepaint_ = true;
    bool locked_ = false;
};

class TPanel : public TCustomPanel {
    DECLARE_CLASS(TPanel, TCustomPanel)
public:
    explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
    static void Publish(TPublisher<TPanel>& p);
};

// ---- TBevel ------------------------------------------------------------------------------------------------
enum TBevelStyle { bsLowered, bsRaised };
DECLARE_ENUM_NAMES(TBevelStyle, "bsLowered", "bsRaised")
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
DECLARE_ENUM_NAMES(TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine",
                   "bsSpacer")

class TBevel : public TGraphicControl {
    DECLARE_CLASS(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent* AOwner);
    static void Publish(TPublisher<TBevel>& p);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle Value);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

// ---- TImage ------------------------------------------------------------------------------------------------
class TImage : public TGraphicControl {
    DECLARE_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    static void Publish(TPublisher<TImage>& p);

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TPicture* Value) { picture_->Assign(Value); }
    // The canvas of the picture's bitmap; an empty picture becomes a bitmap of the control's size first.
    // A picture of another kind raises EInvalidOperation.
    TCanvas* Canvas();
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    // Where the picture is drawn, in the control's coordinates.
    TRect DestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged(TObject* Sender);

    std::unique_ptr<TPicture> picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
    bool drawing_ = false;
};

// ---- TShape ------------------------------------------------------------------------------------------------
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
DECLARE_ENUM_NAMES(TShapeType, "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle")

class TShape : public TGraphicControl {
    DECLARE_CLASS(TShape, TGraphicControl)
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;
    static void Publish(TPublisher<TShape>& p);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType Value);
    TPen* Pen() const { return pen_.get(); }
    void SetPen(const TPen* Value) { pen_->Assign(Value); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(const TBrush* Value) { brush_->Assign(Value); }

protected:
    void Paint() override;

private:
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    TShapeType shape_ = stRectangle;
};

// ---- TNotebook / TPage -------------------------------------------------------------------------------------
class TNotebook;

// One page of a notebook: a container whose Caption is the page's name. Only the active page is visible.
class TPage : public TCustomControl {
    DECLARE_CLASS(TPage, TCustomControl)
public:
    explicit TPage(TComponent* AOwner);
    ~TPage() override;
    static void Publish(TPublisher<TPage>& p);

    TNotebook* Notebook() const { return notebook_; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int Value) { helpContext_ = Value; }
    void SetParentComponent(TComponent* Value) override;
    // Form data: the child controls the root owns.
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

protected:
    void Paint() override {}

private:
    friend class TNotebook;
    TNotebook* notebook_ = nullptr;
    int helpContext_ = 0;
};

class TNotebook : public TCustomControl {
    DECLARE_CLASS(TNotebook, TCustomControl)
public:
    explicit TNotebook(TComponent* AOwner);
    ~TNotebook() override;
    static void Publish(TPublisher<TNotebook>& p);

    // The page names; adding a name adds a page, deleting one deletes the page with its controls.
    TStrings* Pages() const { return pageNames_.get(); }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TPage* Page(int Index) const { return pages_.at(static_cast<size_t>(Index)); }
    // -1 when there are no pages. An index outside the pages changes nothing.
    int PageIndex() const { return pageIndex_; }
    void SetPageIndex(int Value);
    // The active page's name; a name no page has changes nothing.
    std::string ActivePage() const;
    void SetActivePage(const std::string& Value);

    TNotifyEvent OnPageChanged;

    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    void Loaded() override;

private:
    friend class TPage;
    friend class TNotebookPages;
    void AddPage(TPage* Page);
    void RemovePage(TPage* Page);
    void ShowActive();

    std::vector<TPage*> pages_;
    std::unique_ptr<TStrings> pageNames_;
    int pageIndex_ = -1;
    int loadedIndex_ = -1; // PageIndex read from form data, applied once the pages are there
};
