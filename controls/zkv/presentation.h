// TZKVSlide and TZKVPresentation: a label that shows its slides (a text or a picture) one after another, each
// entering by a transition effect, advanced by a thread timer.
//
// A transition runs one step per tick of a short window timer, so the message loop runs between the steps
// and nothing of the presentation is touched once it is freed: its destructor stops both timers.
#pragma once

#include <memory>
#include <string>

#include "controls/zkv/paint_objects.h"
#include "platform/classes/collection.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/bitmap.h"

class TZKVBackground;
class TZKVTimer32;
class TTimer;

class TZKVSlide : public TCollectionItem {
    DECLARE_CLASS(TZKVSlide, TCollectionItem)
public:
    explicit TZKVSlide(TCollection* Collection);
    ~TZKVSlide() override;
    static void Publish(TPublisher<TZKVSlide>& p);
    void Assign(const TPersistent* Source) override;

    // The user's number for the slide (published as "ID").
    int SlideID() const { return slideID_; }
    void SetSlideID(int Value) { slideID_ = Value; }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& Value);
    // 1 shows Text, 2 shows Bitmap; other values show the bare ground.
    int Style() const { return style_; }
    void SetStyle(int Value);
    // 1..55 picks a transition, 0 one at random; other values are ignored.
    int Effect() const { return effect_; }
    void SetEffect(int Value);
    TBitmap* Bitmap() const { return bitmap_.get(); }
    void SetBitmap(const TBitmap* Value) { bitmap_->Assign(Value); }

private:
    int slideID_ = 0;
    std::string text_;
    int style_ = 1;
    int effect_ = 0;
    std::unique_ptr<TBitmap> bitmap_;
};

class TZKVSlides : public TCollection {
    DECLARE_CLASS(TZKVSlides, TCollection)
public:
    explicit TZKVSlides(TPersistent* Owner) : TCollection(TZKVSlide::StaticClass(), Owner) {}
    TZKVSlide* Items(int Index) const { return ItemsAs<TZKVSlide>(Index); }
    TZKVSlide* Add() { return static_cast<TZKVSlide*>(TCollection::Add()); }
};

class TZKVPresentation : public TCustomLabel {
    DECLARE_CLASS(TZKVPresentation, TCustomLabel)
public:
    explicit TZKVPresentation(TComponent* AOwner);
    ~TZKVPresentation() override;
    static void Publish(TPublisher<TZKVPresentation>& p);

    TZKVSlides* Slides() const { return slides_.get(); }
    void SetSlides(const TZKVSlides* Value) { slides_->Assign(Value); }
    // Milliseconds from one slide to the next (at most 65535); negative values are ignored, 0 stops the show.
    int Speed() const { return speed_; }
    void SetSpeed(int Value);
    // After the last slide the show starts again at the first; without KeepLooping it then stops.
    bool KeepLooping() const { return keepLooping_; }
    void SetKeepLooping(bool Value) { keepLooping_ = Value; }
    TZKVBackground* Background() const { return background_; }
    void SetBackground(TZKVBackground* Value);
    TZKVBackground* FontBackground() const { return fontBackground_; }
    void SetFontBackground(TZKVBackground* Value);
    TZKVFont3D* Font3D() const { return font3D_.get(); }
    void SetFont3D(const TZKVFont3D* Value) { font3D_->Assign(Value); }
    // After each slide has fully entered.
    const TNotifyEvent& OnSlideDone() const { return onSlideDone_; }
    void SetOnSlideDone(const TNotifyEvent& Value) { onSlideDone_ = Value; }
    // When the show has gone through all slides and is back at the first.
    const TNotifyEvent& OnLoopDone() const { return onLoopDone_; }
    void SetOnLoopDone(const TNotifyEvent& Value) { onLoopDone_ = Value; }

    // The slide shown or entering (-1 before the first).
    int SlideIndex() const { return index_; }
    bool InTransition() const { return step_ >= 0; }
    // True while the slide timer runs.
    bool Running() const;
    // What a tick of the slide timer does: the next slide starts to enter (a transition still running ends
    // first).
    void Advance();
    // The picture shown now.
    TBitmap* Shown() const { return shown_.get(); }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    void Paint() override;

private:
    void SlideTick(TObject*) { Advance(); }
    void StepTick(TObject*);
    void RunStep();
    void FinishTransition();
    // The slide drawn over the label's colour or background into Target, at the label's size.
    void Prepare(const TZKVSlide& Slide, TBitmap* Target);
    void UpdateTimer();

    std::unique_ptr<TZKVSlides> slides_;
    std::unique_ptr<TZKVFont3D> font3D_;
    TZKVBackground* background_ = nullptr;
    TZKVBackground* fontBackground_ = nullptr;
    int speed_ = 1000;
    bool keepLooping_ = false;
    bool stopped_ = false;
    TNotifyEvent onSlideDone_, onLoopDone_;
    std::unique_ptr<TZKVTimer32> slideTimer_;
    std::unique_ptr<TTimer> stepTimer_;
    std::unique_ptr<TBitmap> shown_, next_;
    int index_ = -1;
    bool wrapped_ = false;
    int effect_ = 0;
    int step_ = -1;
    int steps_ = 0;
};
