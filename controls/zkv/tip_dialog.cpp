// TZKVTipTricks and its dialog TTipDialog: a random tip, four configurable buttons and a check box.
#include "controls/zkv/tip_dialog.h"

#include "platform/controls/buttons.h"
#include "platform/controls/form_parts.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/clock.h"

IMPLEMENT_CLASS(TZKVButtonDetails)
IMPLEMENT_CLASS(TZKVCheckBoxInfo)
IMPLEMENT_CLASS(TTipDialog)
IMPLEMENT_CLASS(TZKVTipTricks)

// ---- TZKVButtonDetails --------------------------------------------------------------------------------------
TZKVButtonDetails::TZKVButtonDetails(const std::string& Caption, bool Visible)
    : glyph_(std::make_unique<TBitmap>()), visible_(Visible), caption_(Caption)
{
    // Any change the bitmap reports through OnChange reapplies the whole description, so edits
    // made directly on the bitmap returned by Glyph() also reach the attached button.
    glyph_->OnChange = [this](TObject*) { Apply(); };
}

TZKVButtonDetails::~TZKVButtonDetails() = default;

// Caption is always stored because its starting value comes from the constructor and differs per
// instance ("Ok", "Next Tip" or empty). Visible likewise has no fixed default here.
void TZKVButtonDetails::Publish(TPublisher<TZKVButtonDetails>& p)
{
    p.Object("Glyph", &TZKVButtonDetails::Glyph);
    p.Boolean("Visible", &TZKVButtonDetails::Visible, &TZKVButtonDetails::SetVisible);
    p.Boolean("Enabled", &TZKVButtonDetails::Enabled, &TZKVButtonDetails::SetEnabled, true);
    p.Boolean("ConfirmOnPress", &TZKVButtonDetails::ConfirmOnPress, &TZKVButtonDetails::SetConfirmOnPress, false);
    p.String("ConfirmMessage", &TZKVButtonDetails::ConfirmMessage, &TZKVButtonDetails::SetConfirmMessage);
    p.String("Caption", &TZKVButtonDetails::Caption, &TZKVButtonDetails::SetCaption).Stored(true);
    p.String("Hint", &TZKVButtonDetails::Hint, &TZKVButtonDetails::SetHint);
    p.Boolean("ShowHint", &TZKVButtonDetails::ShowHint, &TZKVButtonDetails::SetShowHint, false);
}

// Only the look is copied; bitBtn_ and speedBtn_ stay as they are, so the target keeps driving its
// own button. The final Apply pushes the non-glyph fields even when copying the glyph reported no
// change.
void TZKVButtonDetails::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TZKVButtonDetails*>(Source)) {
        visible_ = s->visible_;
        enabled_ = s->enabled_;
        confirmOnPress_ = s->confirmOnPress_;
        confirmMessage_ = s->confirmMessage_;
        caption_ = s->caption_;
        hint_ = s->hint_;
        showHint_ = s->showHint_;
        glyph_->Assign(s->glyph_.get()); // applies through the glyph's change
        Apply();
        return;
    }
    // Any other source type is left to TPersistent::Assign.
    TPersistent::Assign(Source);
}

// A non-null Value is copied into the owned bitmap and stays the caller's. Null empties the owned
// bitmap by dropping its handle instead of replacing the object, so glyph_ is never null.
void TZKVButtonDetails::SetGlyph(const TBitmap* Value)
{
    if (Value)
        glyph_->Assign(Value);
    else
        glyph_->SetHandle(nullptr);
}

// Each of these setters stores the value and then calls Apply, so an attached button changes at
// once. With nothing attached, Apply does nothing and the value waits for the next Attach.
void TZKVButtonDetails::SetVisible(bool Value)
{
    visible_ = Value;
    Apply();
}

void TZKVButtonDetails::SetEnabled(bool Value)
{
    enabled_ = Value;
    Apply();
}

void TZKVButtonDetails::SetCaption(const std::string& Value)
{
    caption_ = Value;
    Apply();
}

void TZKVButtonDetails::SetHint(const std::string& Value)
{
    hint_ = Value;
    Apply();
}

void TZKVButtonDetails::SetShowHint(bool Value)
{
    showHint_ = Value;
    Apply();
}

// A description drives at most one button: attaching a bit button drops any speed button and the
// reverse. Attach with a null TBitBtn* therefore detaches completely.
void TZKVButtonDetails::Attach(TBitBtn* Button)
{
    bitBtn_ = Button;
    speedBtn_ = nullptr;
    Apply();
}

void TZKVButtonDetails::Attach(TSpeedButton* Button)
{
    speedBtn_ = Button;
    bitBtn_ = nullptr;
    Apply();
}

// Pushes every field to whichever button is attached and then repaints it. When neither pointer is
// set, nothing happens.
void TZKVButtonDetails::Apply()
{
    if (bitBtn_) {
        bitBtn_->SetCaption(caption_);
        bitBtn_->SetGlyph(glyph_.get());
        bitBtn_->SetEnabled(enabled_);
        bitBtn_->SetVisible(visible_);
        bitBtn_->SetHint(hint_);
        bitBtn_->SetShowHint(showHint_);
        bitBtn_->Invalidate();
    }
    if (speedBtn_) {
        speedBtn_->SetCaption(caption_);
        speedBtn_->SetGlyph(glyph_.get());
        // A speed button's glyph holds its images side by side: a 64x16 bitmap gives NumGlyphs 4,
        // and 40x16 gives 2 by integer division. An empty or zero-height glyph leaves NumGlyphs
        // unchanged and avoids dividing by zero.
        if (!glyph_->Empty() && glyph_->Height() > 0)
            speedBtn_->SetNumGlyphs(glyph_->Width() / glyph_->Height());
        speedBtn_->SetEnabled(enabled_);
        speedBtn_->SetVisible(visible_);
        speedBtn_->SetHint(hint_);
        speedBtn_->Invalidate();
    }
}

// ---- TZKVCheckBoxInfo ---------------------------------------------------------------------------------------
void TZKVCheckBoxInfo::Publish(TPublisher<TZKVCheckBoxInfo>& p)
{
    // The defaults given here match the field initializers in the header, including the caption
    // "Show Tips At Startup".
    p.Boolean("Visible", &TZKVCheckBoxInfo::Visible, &TZKVCheckBoxInfo::SetVisible, true);
    p.Boolean("Enabled", &TZKVCheckBoxInfo::Enabled, &TZKVCheckBoxInfo::SetEnabled, true);
    p.Boolean("Checked", &TZKVCheckBoxInfo::Checked, &TZKVCheckBoxInfo::SetChecked, true);
    p.String("Caption", &TZKVCheckBoxInfo::Caption, &TZKVCheckBoxInfo::SetCaption, "Show Tips At Startup");
}

// These values are not tied to any control. Copying them changes the dialog only the next time
// Execute copies them onto SetupCheck.
void TZKVCheckBoxInfo::Assign(const TPersistent* Source)
{
    if (auto* s = dynamic_cast<const TZKVCheckBoxInfo*>(Source)) {
        visible_ = s->visible_;
        enabled_ = s->enabled_;
        checked_ = s->checked_;
        caption_ = s->caption_;
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TTipDialog ---------------------------------------------------------------------------------------------
TTipDialog::TTipDialog(TComponent* AOwner) : TForm(AOwner), tips_(std::make_unique<TStringList>()) {}

TTipDialog::~TTipDialog() = default;

// The click handlers are registered under their own names so they can be looked up by name.
void TTipDialog::Publish(TPublisher<TTipDialog>& p)
{
    p.Method("OkBtnClick", &TTipDialog::OkBtnClick);
    p.Method("NextBtnClick", &TTipDialog::NextBtnClick);
    p.Method("Custom1BtnClick", &TTipDialog::Custom1BtnClick);
    p.Method("Custom2BtnClick", &TTipDialog::Custom2BtnClick);
    p.Method("SetupCheckClick", &TTipDialog::SetupCheckClick);
}

// The part pointers are filled only after the form has loaded. Execute uses each of them without a
// null check, so the loaded form must contain all seven names.
void TTipDialog::Loaded()
{
    TForm::Loaded();
    DidYouKnowLabel = FindPart<TLabel>(this, "DidYouKnowLabel");
    TipLabel = FindPart<TLabel>(this, "TipLabel");
    OkBtn = FindPart<TBitBtn>(this, "OkBtn");
    NextBtn = FindPart<TBitBtn>(this, "NextBtn");
    Custom1Btn = FindPart<TBitBtn>(this, "Custom1Btn");
    Custom2Btn = FindPart<TBitBtn>(this, "Custom2Btn");
    SetupCheck = FindPart<TCheckBox>(this, "SetupCheck");
}

// The list is never shortened, so every call picks among all tips again and the same tip can
// appear twice in a row. An empty list shows NoMoreTips instead.
void TTipDialog::ShowRandomTip()
{
    const int n = tips_->Count();
    TipLabel->SetCaption(n > 0 ? tips_->Strings(Random(n)) : std::string(NoMoreTips));
}

// The OnOk handler runs while the dialog is still up. Setting mrOk afterwards ends ShowModal in
// TZKVTipTricks::Execute.
void TTipDialog::OkBtnClick(TObject*)
{
    OnOk(this);
    SetModalResult(mrOk);
}

// The handler runs before the new tip replaces the one it may want to read from TipLabel.
void TTipDialog::NextBtnClick(TObject*)
{
    OnNext(this);
    ShowRandomTip();
}

// The custom buttons only forward to their events. They set no modal result, so the dialog stays
// open.
void TTipDialog::Custom1BtnClick(TObject*)
{
    OnCustom1(this);
}

void TTipDialog::Custom2BtnClick(TObject*)
{
    OnCustom2(this);
}

// The box's new state is not written back to SetupCheckbox. A handler gets the dialog as Sender
// and can read SetupCheck from it.
void TTipDialog::SetupCheckClick(TObject*)
{
    OnCheckClick(this);
}

// ---- TZKVTipTricks ------------------------------------------------------------------------------------------
TZKVTipTricks::TZKVTipTricks(TComponent* AOwner)
    : TZKVCustomDialog(AOwner), setupCheckbox_(std::make_unique<TZKVCheckBoxInfo>()),
      custom1_(std::make_unique<TZKVButtonDetails>("", false)),
      custom2_(std::make_unique<TZKVButtonDetails>("", false)), ok_(std::make_unique<TZKVButtonDetails>("Ok")),
      next_(std::make_unique<TZKVButtonDetails>("Next Tip")), tips_(std::make_unique<TStringList>()),
      fonts_(std::make_unique<TFont>())
{
    // The tip text starts at size 8. Execute hands this font to TipLabel.
    fonts_->SetSize(8);
}

TZKVTipTricks::~TZKVTipTricks() = default;

// DidYouKnow's default matches its field initializer. TipDlgCaption has no default, so it starts
// out empty.
void TZKVTipTricks::Publish(TPublisher<TZKVTipTricks>& p)
{
    p.Object("SetupCheckbox", &TZKVTipTricks::SetupCheckbox);
    p.Object("Custom1BitBtn", &TZKVTipTricks::Custom1BitBtn);
    p.Object("Custom2BitBtn", &TZKVTipTricks::Custom2BitBtn);
    p.Object("OkBitBtn", &TZKVTipTricks::OkBitBtn);
    p.Object("NextTipBitBtn", &TZKVTipTricks::NextTipBitBtn);
    p.Strings("Tips", &TZKVTipTricks::Tips);
    p.Event("OnCheckClick", &TZKVTipTricks::OnCheckClick);
    p.Event("OnCustom1", &TZKVTipTricks::OnCustom1);
    p.Event("OnCustom2", &TZKVTipTricks::OnCustom2);
    p.Event("OnOk", &TZKVTipTricks::OnOk);
    p.Event("OnNext", &TZKVTipTricks::OnNext);
    p.String("TipDlgCaption", &TZKVTipTricks::TipDlgCaption, &TZKVTipTricks::SetTipDlgCaption);
    p.String("DidYouKnow", &TZKVTipTricks::DidYouKnow, &TZKVTipTricks::SetDidYouKnow, "Did You Know ... ?");
    p.Object("Fonts", &TZKVTipTricks::Fonts);
}

bool TZKVTipTricks::Execute()
{
    struct Release {
        void operator()(TTipDialog* d) const { d->Free(); }
    };
    // The form is created without an owner, so the custom deleter's Free is the only thing that
    // destroys it, on a normal return or an exception.
    std::unique_ptr<TTipDialog, Release> dialog(NewForm<TTipDialog>(nullptr));
    TTipDialog& d = *dialog;
    d.SetCaption(caption_);
    d.DidYouKnowLabel->SetCaption(didYouKnow_);
    d.TipLabel->SetFont(fonts_.get());
    d.TipLabel->SetWordWrap(true);

    // The details follow their buttons only while the dialog lives.
    struct Detach {
        TZKVTipTricks* t;
        // Detach is declared after dialog and is therefore destroyed first. The four details let
        // go of their buttons before Free destroys those buttons, and no later change can reach a
        // freed control.
        ~Detach()
        {
            for (auto* b : {t->ok_.get(), t->custom1_.get(), t->custom2_.get(), t->next_.get()})
                b->Attach(static_cast<TBitBtn*>(nullptr));
        }
    } detach{this};
    // Each Attach applies the description at once, so the buttons already look right when the
    // dialog shows.
    ok_->Attach(d.OkBtn);
    custom1_->Attach(d.Custom1Btn);
    custom2_->Attach(d.Custom2Btn);
    next_->Attach(d.NextBtn);

    d.SetupCheck->SetEnabled(setupCheckbox_->Enabled());
    d.SetupCheck->SetVisible(setupCheckbox_->Visible());
    d.SetupCheck->SetChecked(setupCheckbox_->Checked());
    d.SetupCheck->SetCaption(setupCheckbox_->Caption());
    // Bound after the box is set up, so that setting it is no click.
    d.SetupCheck->OnClick = TNotifyEvent(&d, &TTipDialog::SetupCheckClick);

    // The dialog works on its own copy of the list, so changing Tips during the show does not
    // change what Next picks from.
    d.Tips()->Assign(tips_.get());
    // The events are copied at this point. A handler assigned to the component while the dialog is
    // up is not seen until the next Execute.
    d.OnOk = OnOk;
    d.OnNext = OnNext;
    d.OnCustom1 = OnCustom1;
    d.OnCustom2 = OnCustom2;
    d.OnCheckClick = OnCheckClick;
    // The first tip is chosen before the dialog appears.
    d.ShowRandomTip();

    TZKVCustomDialog::Execute(); // the sound
    // ShowModal blocks until a modal result is set, for instance by OkBtnClick. Its result is
    // ignored and Execute returns true in every case.
    d.ShowModal();
    return true;
}
