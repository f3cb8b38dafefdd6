// TZKVBackground: a window or control background (gradient, texture, solid colour or brush pattern) that many
// controls point at; a change repaints them all.
#pragma once

#include <memory>
#include <vector>

#include "controls/zkv/paint_objects.h"
#include "controls/zkv/zkv_classes.h"
#include "platform/classes/events.h"
#include "platform/rtl/winapi.h"

class TControl;

enum TZKVBackStyle { bGradient, bTexture, bSolidcolor, bBrushFillUseCurrent, bBrushFillSolidColor };
DECLARE_ENUM_NAMES(TZKVBackStyle, "bGradient", "bTexture", "bSolidcolor", "bBrushFillUseCurrent",
                   "bBrushFillSolidColor")

class TZKVBackground : public TZKVComponent {
    DECLARE_CLASS(TZKVBackground, TZKVComponent)
public:
    explicit TZKVBackground(TComponent* AOwner);
    ~TZKVBackground() override;
    static void Publish(TPublisher<TZKVBackground>& p);

    // The setters copy the values given into the background's own descriptions.
    TZKVTexture* Texture() const { return texture_.get(); }
    void SetTexture(const TZKVTexture* Value) { texture_->Assign(Value); }
    TZKVBrushFill* BrushFill() const { return brushFill_.get(); }
    void SetBrushFill(const TZKVBrushFill* Value) { brushFill_->Assign(Value); }
    TZKVGradient* Gradient() const { return gradient_.get(); }
    void SetGradient(const TZKVGradient* Value) { gradient_->Assign(Value); }
    TZKVBackStyle BackgroundStyle() const { return style_; }
    void SetBackgroundStyle(TZKVBackStyle Value);
    TColor SolidColor() const { return solidColor_; }
    void SetSolidColor(TColor Value);
    // Fired after the clients were invalidated (Sender = the background).
    const TNotifyEvent& OnChanged() const { return onChanged_; }
    void SetOnChanged(const TNotifyEvent& Value) { onChanged_ = Value; }

    // Paints the background over (0, 0, Width, Height) of DC. Forward puts the gradient's begin colour first.
    void PaintTo(HDC DC, int Width, int Height, bool Forward);

    // The controls that point at this background, in the order they came. A client is told (Notification)
    // when the background goes, and leaves the list when it goes itself.
    void AddClient(TControl* Client);
    void RemoveClient(TControl* Client);
    const std::vector<TControl*>& Clients() const { return clients_; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Invalidates every client in list order, then fires OnChanged.
    void Changed();
    void PartChanged(TObject*) { Changed(); }

    std::unique_ptr<TZKVTexture> texture_;
    std::unique_ptr<TZKVBrushFill> brushFill_;
    std::unique_ptr<TZKVGradient> gradient_;
    TZKVBackStyle style_ = bGradient;
    TColor solidColor_ = clBtnFace;
    TNotifyEvent onChanged_;
    std::vector<TControl*> clients_;
};
