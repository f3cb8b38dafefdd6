// TWizard: page flow over skipped pages, the Next/Finish and Back buttons and the page texts.
#include "controls/misc/wizard.h"

#include <climits>

#include "controls/misc/misc_texts.h"
#include "platform/controls/controls_publish.h"

IMPLEMENT_CLASS(TWizard)

const char kWizardLinked = 1;

namespace {

// What a skipped page's HelpContext of 0 is kept as, so that it can be given back.
constexpr int SkippedZero = -INT_MAX;

} // namespace

TWizard::TWizard(TComponent* AOwner)
    : TNotebook(AOwner), headerCaption_(std::make_unique<TStringList>()), infoCaption_(std::make_unique<TStringList>())
{
    // Editing either text list refreshes the shown texts at once.
    headerCaption_->OnChange = [this](TObject*) { UpdateHeaders(); };
    infoCaption_->OnChange = [this](TObject*) { UpdateHeaders(); };
}

TWizard::~TWizard()
{
    // This comes first so that clearing the list handlers and the buttons below cannot refresh
    // texts; UpdateHeaders returns while csDestroying is set.
    Destroying();
    // The buttons may outlive the wizard: their clicks must not reach it then.
    Unbind(buttonNext_);
    Unbind(buttonBack_);
    headerCaption_->OnChange = nullptr;
    infoCaption_->OnChange = nullptr;
}

void TWizard::Unbind(TButton* Button)
{
    if (!Button)
        return;
    Button->RemoveFreeNotification(this);
    // The handler is cleared only while it still points at this wizard, so a click handler
    // assigned elsewhere is kept.
    if (Button->OnClick.Data() == this)
        Button->OnClick = nullptr;
}

void TWizard::SetButtonNext(TButton* Value)
{
    if (buttonNext_ == Value)
        return;
    Unbind(buttonNext_);
    buttonNext_ = Value;
    if (!Value)
        return;
    Value->FreeNotification(this);
    // This goes by page count, not by page index: a one-page wizard shows Finish from the start.
    Value->SetCaption(PageCount() == 1 ? MiscTexts::WizardFinish : MiscTexts::WizardNext);
    Value->OnClick = TNotifyEvent(this, &TWizard::Next);
}

void TWizard::SetButtonBack(TButton* Value)
{
    if (buttonBack_ == Value)
        return;
    Unbind(buttonBack_);
    buttonBack_ = Value;
    if (!Value)
        return;
    Value->FreeNotification(this);
    Value->SetCaption(MiscTexts::WizardBack);
    Value->OnClick = TNotifyEvent(this, &TWizard::Back);
    // A newly bound Back button starts disabled, and it is also hidden when HideButtons is set.
    ShowButton(Value, false);
}

void TWizard::SetStaticTextHeader(TStaticText* Value)
{
    if (staticTextHeader_ == Value)
        return;
    if (staticTextHeader_)
        staticTextHeader_->RemoveFreeNotification(this);
    staticTextHeader_ = Value;
    if (Value)
        Value->FreeNotification(this);
    UpdateHeaders();
}

void TWizard::SetStaticTextInfo(TStaticText* Value)
{
    if (staticTextInfo_ == Value)
        return;
    if (staticTextInfo_)
        staticTextInfo_->RemoveFreeNotification(this);
    staticTextInfo_ = Value;
    if (Value)
        Value->FreeNotification(this);
    UpdateHeaders();
}

void TWizard::SetHideButtons(bool Value)
{
    if (hideButtons_ == Value)
        return;
    hideButtons_ = Value;
    // In the designer, buttons keep their visibility; at run time a disabled button is hidden only
    // while HideButtons is set.
    if (ComponentState().Contains(csDesigning))
        return;
    for (TButton* b : {buttonNext_, buttonBack_})
        if (b)
            b->SetVisible(!hideButtons_ || b->Enabled());
}

void TWizard::ShowButton(TButton* Button, bool Enabled)
{
    if (!Button)
        return;
    Button->SetEnabled(Enabled);
    // A disabled button stays visible unless HideButtons is set.
    Button->SetVisible(Enabled || !hideButtons_);
}

void TWizard::UpdateNextCaption()
{
    if (buttonNext_)
        buttonNext_->SetCaption(PageIndex() == PageCount() - 1 ? MiscTexts::WizardFinish : MiscTexts::WizardNext);
}

void TWizard::SetPageIndex(int Value)
{
    // While form data loads, the stored index is passed on unchecked and without refreshing texts;
    // Loaded then resets the wizard to page 0.
    if (ComponentState().Contains(csLoading)) {
        TNotebook::SetPageIndex(Value);
        return;
    }
    // The same page or an index outside the book changes nothing, so UpdateHeaders does not fire.
    if (Value == PageIndex() || Value < 0 || Value >= PageCount())
        return;
    TNotebook::SetPageIndex(Value);
    UpdateHeaders();
}

void TWizard::SetActivePage(const std::string& Value)
{
    // The first page whose caption matches wins; with no match the wizard stays where it is.
    for (int i = 0; i < PageCount(); ++i)
        if (Page(i)->Caption() == Value) {
            SetPageIndex(i);
            return;
        }
}

int TWizard::NextPageFrom(int Page) const
{
    const int last = PageCount() - 1;
    int next = Page + 1;
    // In a five-page book with pages 1 and 2 skipped, Next from page 0 gives 3. The loop never
    // passes last, so the last page is reached even if marked.
    if (PageCount() > 2)
        while (next < last && IsPageSkipped(next))
            ++next;
    // From the last page, next equals PageCount and is clamped back to last; an empty book gives
    // -1, which is clamped to 0.
    return std::max(0, std::min(next, last));
}

int TWizard::PriorPageFrom(int Page) const
{
    int prior = Page - 1;
    if (PageCount() > 2)
        while (prior > 0 && IsPageSkipped(prior))
            --prior;
    return std::max(prior, 0);
}

void TWizard::Next(TObject* Sender)
{
    const int page = PageIndex();
    // With fewer than two pages, or on the last page, Next acts as Finish: it neither moves nor
    // fires OnButtonNextClick.
    if (PageCount() < 2 || page == PageCount() - 1) {
        OnButtonFinishClick(this);
        return;
    }
    bool allowMove = true;
    OnButtonNextClick(Sender, page, allowMove);
    if (!allowMove)
        return;
    SetPageIndex(NextPageFrom(page));
    // If SetPageIndex did not move, the buttons and OnEnteringPage are left untouched.
    if (PageIndex() == page)
        return;
    // After a forward step there is always a page behind, so Back becomes usable.
    ShowButton(buttonBack_, true);
    UpdateNextCaption();
    OnEnteringPage(Sender, PageIndex(), wdForward);
}

void TWizard::Back(TObject* Sender)
{
    const int page = PageIndex();
    bool allowMove = true;
    OnButtonBackClick(Sender, page, allowMove);
    if (!allowMove)
        return;
    // OnButtonBackClick fires even on the first page; there, Back only disables itself.
    if (page <= 0 || PageCount() <= 1) {
        ShowButton(buttonBack_, false);
        return;
    }
    SetPageIndex(PriorPageFrom(page));
    if (PageIndex() == page)
        return;
    ShowButton(buttonNext_, true);
    UpdateNextCaption();
    if (PageIndex() == 0)
        ShowButton(buttonBack_, false);
    OnEnteringPage(Sender, PageIndex(), wdBackward);
}

void TWizard::UpdateHeaders()
{
    // Nothing is shown while designing, loading or destroying; Loaded calls this once loading
    // ends.
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDestroying))
        return;
    const int page = PageIndex();
    // A page with no line in the list shows an empty text.
    const std::string header = page >= 0 && page < headerCaption_->Count() ? headerCaption_->Strings(page) : "";
    const std::string info = page >= 0 && page < infoCaption_->Count() ? infoCaption_->Strings(page) : "";
    if (staticTextHeader_)
        staticTextHeader_->SetCaption(header);
    if (staticTextInfo_)
        staticTextInfo_->SetCaption(info);
    OnUpdateHeaders(this, header, info, page);
}

bool TWizard::IsPageSkipped(int Index) const
{
    return Index >= 0 && Index < PageCount() && Page(Index)->HelpContext() < 0;
}

void TWizard::SetPageSkipped(int Index, bool Skip)
{
    // Only pages 1 to PageCount - 2 can change, so the first and the last page can never be
    // skipped.
    if (PageCount() < 3 || Index < 1 || Index > PageCount() - 2)
        return;
    TPage* page = Page(Index);
    const int context = page->HelpContext();
    if (Skip)
        page->SetHelpContext(context == 0 ? SkippedZero : context > 0 ? -context : context);
    else
        page->SetHelpContext(context == SkippedZero ? 0 : context < 0 ? -context : context);
}

void TWizard::Notification(TComponent* AComponent, TOperation Operation)
{
    TNotebook::Notification(AComponent, Operation);
    // Only removals matter; each pointer to a freed component is cleared so that later calls never
    // touch it.
    if (Operation != opRemove)
        return;
    if (AComponent == buttonNext_)
        buttonNext_ = nullptr;
    if (AComponent == buttonBack_)
        buttonBack_ = nullptr;
    if (AComponent == staticTextHeader_)
        staticTextHeader_ = nullptr;
    if (AComponent == staticTextInfo_)
        staticTextInfo_ = nullptr;
}

void TWizard::Loaded()
{
    TNotebook::Loaded();
    if (ComponentState().Contains(csDesigning))
        return;
    // A wizard starts on its first page, showing that page's texts and buttons whatever the form data held.
    TNotebook::SetPageIndex(0);
    ShowButton(buttonBack_, false);
    UpdateNextCaption();
    UpdateHeaders();
}

void TWizard::Publish(TPublisher<TWizard>& p)
{
    p.Integer("PageIndex", &TWizard::PageIndex, &TWizard::SetPageIndex, 0);
    // Not stored, since PageIndex already records the page.
    p.String("ActivePage", &TWizard::ActivePage, &TWizard::SetActivePage).Stored(false);
    p.Component("ButtonNext", &TWizard::ButtonNext, &TWizard::SetButtonNext);
    p.Component("ButtonBack", &TWizard::ButtonBack, &TWizard::SetButtonBack);
    p.Component("StaticTextHeader", &TWizard::StaticTextHeader, &TWizard::SetStaticTextHeader);
    p.Component("StaticTextInfo", &TWizard::StaticTextInfo, &TWizard::SetStaticTextInfo);
    p.Strings("HeaderCaption", &TWizard::HeaderCaption);
    p.Strings("InfoCaption", &TWizard::InfoCaption);
    p.Boolean("HideButtons", &TWizard::HideButtons, &TWizard::SetHideButtons, false);
    p.Event("OnButtonNextClick", &TWizard::OnButtonNextClick);
    p.Event("OnButtonBackClick", &TWizard::OnButtonBackClick);
    p.Event("OnButtonFinishClick", &TWizard::OnButtonFinishClick);
    p.Event("OnEnteringPage", &TWizard::OnEnteringPage);
    p.Event("OnUpdateHeaders", &TWizard::OnUpdateHeaders);
}
