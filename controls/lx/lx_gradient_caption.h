// TLxGradientCaption: paints a form's title bar itself - a banded gradient from StartColor into the system
// caption colour, the small icon, extra caption items and the form caption - through a window hook.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/lx/lx_graphics.h"
#include "controls/lx/lx_window_hook.h"
#include "platform/classes/collection.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"

class TLxGradientCaption;

enum THideDirection { hdLeftToRight, hdRightToLeft };
DECLARE_ENUM_NAMES(THideDirection, "hdLeftToRight", "hdRightToLeft")

// One extra text of the title bar, drawn left of the form caption.
class TLxCaption : public TCollectionItem {
    DECLARE_CLASS(TLxCaption, TCollectionItem)
public:
    explicit TLxCaption(TCollection* Collection);
    ~TLxCaption() override;
    static void Publish(TPublisher<TLxCaption>& p);
    void Assign(const TPersistent* Source) override;
    virtual void RestoreDefaults();

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value) { font_->Assign(Value); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value);
    TColor InactiveColor() const { return inactiveColor_; }
    void SetInactiveColor(TColor Value);
    // The item stays or gives way together with the next one.
    bool GlueNext() const { return glueNext_; }
    void SetGlueNext(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);

private:
    TLxGradientCaption* GradientCaption() const;
    void FontChanged(TObject*);
    bool FontStored() const { return !parentFont_; }

    std::string caption_;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    TColor inactiveColor_ = clInactiveCaptionText;
    bool glueNext_ = false;
    bool visible_ = true;
};

class TLxCaptionList : public TCollection {
    DECLARE_CLASS(TLxCaptionList, TCollection)
public:
    explicit TLxCaptionList(TLxGradientCaption* Owner);
    TLxGradientCaption* GradientCaption() const { return owner_; }
    TLxCaption* Items(int Index) const { return ItemsAs<TLxCaption>(Index); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TLxGradientCaption* owner_;
};

// The title-bar buttons a border style shows, and the text room left of them.
TBorderIcons CaptionButtons(TFormBorderStyle Style, TBorderIcons Icons);
// Buttons counted as the system draws them: minimize and maximize always come as a pair.
int CaptionButtonCount(TBorderIcons Buttons);
struct TLxCaptionMetrics {
    int FrameX, FrameY, DlgFrameX, DlgFrameY, Caption, ButtonWidth, SmCaption, SmButtonWidth;
    static TLxCaptionMetrics System();
};
// The rectangle of the title bar's text part, in WindowRect's coordinates.
TRect CaptionTextRect(const TRect& WindowRect, TFormBorderStyle Style, TBorderIcons Icons, const TLxCaptionMetrics& M);

// The caption line laid out into Room pixels: the items (by HideDirection some give way) and then the form
// caption, texts cut to the room with "...". Measure gives a text's width in a part's font (-1: the form
// caption's). Each part drawn tells whose font (FontIndex) and colour (ColorIndex) it takes.
struct TLxCaptionItemInfo {
    std::string Caption;
    bool Visible = true;
    bool GlueNext = false;
};
struct TLxCaptionText {
    int FontIndex;
    int ColorIndex;
    std::string Text;
    bool operator==(const TLxCaptionText&) const = default;
};
using TLxCaptionMeasure = std::function<int(int Index, const std::string& Text)>;
std::vector<TLxCaptionText> LayoutCaptionLine(const std::vector<TLxCaptionItemInfo>& Items,
                                              const std::string& FormCaption, THideDirection Direction, int Room,
                                              const TLxCaptionMeasure& Measure);

class TLxGradientCaption;
// Switches and colours a form's gradient caption (found by its name, "LxGradientCaption1") from the
// program's settings; a start colour that is no RGB value - a missing setting - keeps the one it has.
void ApplyGradientCaptionSettings(TComponent* Form, bool On, int StartColor);

class TLxGradientCaption : public TComponent {
    DECLARE_CLASS(TLxGradientCaption, TComponent)
public:
    explicit TLxGradientCaption(TComponent* AOwner);
    ~TLxGradientCaption() override;
    static void Publish(TPublisher<TLxGradientCaption>& p);

    // True at run time only while switched on and owned by a form.
    bool Active() const;
    void SetActive(bool Value);
    TLxCaptionList* Captions() const { return captions_.get(); }
    bool DefaultFont() const { return defaultFont_; }
    void SetDefaultFont(bool Value);
    const std::string& FormCaption() const { return formCaption_; }
    void SetFormCaption(const std::string& Value);
    TColor FontInactiveColor() const { return fontInactiveColor_; }
    void SetFontInactiveColor(TColor Value);
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value) { font_->Assign(Value); }
    bool GradientActive() const { return gradientActive_; }
    void SetGradientActive(bool Value);
    bool GradientInactive() const { return gradientInactive_; }
    void SetGradientInactive(bool Value);
    int GradientSteps() const { return gradientSteps_; }
    void SetGradientSteps(int Value);
    THideDirection HideDirection() const { return hideDirection_; }
    void SetHideDirection(THideDirection Value);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* Value);
    TColor StartColor() const { return startColor_; }
    void SetStartColor(TColor Value);
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    // Hooks or unhooks the form as Active says and draws the title bar again.
    void UpdateCaption();
    // Draws the title bar into DC, a DC of the whole window.
    void DrawCaption(HDC DC);
    // Whether the form counts as active for the drawing.
    bool WindowActive() const { return windowActive_; }

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TLxCaption;
    TCustomForm* Form() const;
    void LoadDefaultFont();
    void FontChanged(TObject*);
    void RedrawIfActive();
    void BeforeHook(TObject*, TMessage& Msg, bool& Handled);
    void AfterHook(TObject*, TMessage& Msg, bool& Handled);
    void DrawOnWindow();
    void DrawTexts(TCanvas* Canvas, int& Left, int Right, int Height);
    void SetCaptionFont(TCanvas* Canvas, int Index);
    bool FontStored() const { return !defaultFont_; }
    bool StoredActive() const { return active_; }

    bool active_ = true;
    std::unique_ptr<TLxCaptionList> captions_;
    bool defaultFont_ = true;
    std::string formCaption_;
    TColor fontInactiveColor_ = clInactiveCaptionText;
    std::unique_ptr<TFont> font_;
    bool gradientActive_ = true;
    bool gradientInactive_ = false;
    int gradientSteps_ = 64;
    THideDirection hideDirection_ = hdLeftToRight;
    TPopupMenu* popupMenu_ = nullptr;
    TColor startColor_ = clWindowText;
    TLxWindowHook* hook_ = nullptr; // owned by this component
    HRGN savedRegion_ = nullptr;
    bool regionChanged_ = false;
    bool windowActive_ = false;
    bool popupArmed_ = false;
};
