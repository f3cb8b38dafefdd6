// TFormPlacement, TWinMinMaxInfo and TPlacementLink: a form's placement kept between runs.
#include "controls/lx/lx_placement.h"

#include <algorithm>
#include <charconv>

#include "controls/lx/lx_str_utils.h"
#include "platform/classes/inifile.h"
#include "platform/classes/registry.h"
#include "platform/controls/application.h"
#include "platform/controls/menus.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

IMPLEMENT_CLASS(TWinMinMaxInfo)
IMPLEMENT_CLASS(TFormPlacement)

// ---- The store ----------------------------------------------------------------------------------------------

class TPlacementStore {
public:
    // Stores are owned through std::unique_ptr<TPlacementStore> (store_, OpenStore), so deleting
    // through the base must reach the derived destructor and its file or registry member.
    virtual ~TPlacementStore() = default;
    // TFormPlacement reads and writes its values only through this pair of calls. Each call names
    // its section itself, so one open store serves every section.
    virtual std::string Read(const std::string& Section, const std::string& Name, const std::string& Default) = 0;
    virtual void Write(const std::string& Section, const std::string& Name, const std::string& Value) = 0;
};

namespace {

// Key is IniFileName() while UseRegistry is set. By default that is "Software\\" followed by the
// program name. Sections and names go straight to TRegIniFile.
class TRegistryStore : public TPlacementStore {
public:
    explicit TRegistryStore(const std::string& Key) : reg_(Key) {}
    std::string Read(const std::string& Section, const std::string& Name, const std::string& Default) override
    {
        return reg_.ReadString(Section, Name, Default);
    }
    void Write(const std::string& Section, const std::string& Name, const std::string& Value) override
    {
        reg_.WriteString(Section, Name, Value);
    }

private:
    TRegIniFile reg_;
};

// FileName is IniFileName() while UseRegistry is clear. By default that is the program name with
// ".INI".
class TIniStore : public TPlacementStore {
public:
    explicit TIniStore(const std::string& FileName) : ini_(FileName) {}
    std::string Read(const std::string& Section, const std::string& Name, const std::string& Default) override
    {
        return ini_.ReadString(Section, Name, Default);
    }
    void Write(const std::string& Section, const std::string& Name, const std::string& Value) override
    {
        // The profile functions drop one pair of quotes around a value: a quoted value gets another pair.
        bool quoted = Value.size() >= 2 && ((Value.front() == '"' && Value.back() == '"') ||
                                            (Value.front() == '\'' && Value.back() == '\''));
        // Example: the value "x" with its quotes is written as ""x"" with two pairs. After the
        // profile functions drop the outer pair, the read gives back "x" with its quotes.
        ini_.WriteString(Section, Name, quoted ? "\"" + Value + "\"" : Value);
    }

private:
    TIniFile ini_;
};

// Trims the outer blanks, then takes the number only if from_chars uses up every character. " 12 "
// gives 12. "12px", an empty text and a value out of int range give Default.
int ToInt(const std::string& Text, int Default)
{
    std::string t = DelBESpace(Text);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size() && !t.empty() ? value : Default;
}

// Both blanks and commas split the words, so "10, 20,30" reads as the three words 10, 20 and 30.
constexpr std::string_view kWordDelims = " ,";

// Takes word N of the text, with N counted from 1 as the callers use it. A word that is not a
// whole integer gives Default, through ToInt.
int WordInt(const std::string& Text, int N, int Default)
{
    return ToInt(ExtractWord(N, Text, kWordDelims), Default);
}

// Keys the name to the primary screen size. At 1920x1080, "NormPos" becomes "NormPos(1920x1080)".
std::string SizedName(const std::string& Name)
{
    return Name + PlacementScreenSuffix();
}

// Prefers the value saved at the current screen size. Otherwise it falls back to the plain name,
// which holds the last save at any size. An empty value counts as absent.
std::string ReadSized(const TPlacementValues& Store, const std::string& Name)
{
    std::string s = Store.Read(SizedName(Name), "");
    return s.empty() ? Store.Read(Name, "") : s;
}

// Writes both keys. A later run at a screen size with no entry of its own still finds the last
// position through ReadSized's fallback.
void WriteSized(const TPlacementValues& Store, const std::string& Name, const std::string& Value)
{
    Store.Write(SizedName(Name), Value);
    Store.Write(Name, Value);
}

// Gives the frame thickness for a border style. UpdatePlacement uses it to push a maximised frame
// past the screen edge. Styles not listed, such as bsNone, give no frame.
POINT BorderMetric(TFormBorderStyle Style)
{
    switch (Style) {
        case bsSingle:
        case bsToolWindow:
            return {GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER)};
        case bsSizeable:
        case bsSizeToolWin:
            return {GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)};
        case bsDialog:
            return {GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME)};
        default:
            return {0, 0};
    }
}

} // namespace

// ---- Placement of one form ----------------------------------------------------------------------------------

std::string PlacementScreenSuffix()
{
    // Gives the primary screen's pixel size in the form "(WxH)", used to name the size-specific
    // keys.
    return Format("(%dx%d)", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// Returns the rectangle in the same workspace coordinates it was given. If GetMonitorInfoW fails,
// it returns Normal unchanged.
RECT PlacementOnScreen(const RECT& Normal)
{
    // The normal rectangle is in workspace coordinates: relative to the primary monitor's work area.
    RECT primary{};
    // The primary work area's origin converts the workspace rectangle to screen coordinates. The
    // reverse offset at the end converts it back.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &primary, 0);
    RECT r = Normal;
    OffsetRect(&r, primary.left, primary.top);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi))
        return Normal;
    const RECT& work = mi.rcWork;
    // A window saved on a larger screen, or on a monitor that is gone, comes back whole onto this one.
    int w = std::min<LONG>(r.right - r.left, work.right - work.left);
    int h = std::min<LONG>(r.bottom - r.top, work.bottom - work.top);
    // The clamp bounds are always ordered, because w never exceeds the work area's width. Example:
    // work area 0..1920 wide and an 800-wide rectangle saved at left 2000 give x = clamp(2000, 0,
    // 1120) = 1120.
    int x = std::clamp<LONG>(r.left, work.left, work.right - w);
    int y = std::clamp<LONG>(r.top, work.top, work.bottom - h);
    RECT out{x, y, x + w, y + h};
    OffsetRect(&out, -primary.left, -primary.top);
    return out;
}

// Does nothing while the form has no window, so saving never creates one. The values go to Store
// under the section the caller bound.
void WriteFormPlacement(TCustomForm* Form, const TPlacementValues& Store)
{
    if (!Form->HandleAllocated())
        return;
    HWND wnd = Form->WindowHandle();
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(wnd, &wp);
    // An iconic main form is recorded as SW_SHOWMINIMIZED, whatever showCmd GetWindowPlacement
    // gave. ReadFormPlacement then takes the main-form path that posts SC_MINIMIZE.
    if (Form == Application()->MainForm() && IsIconic(wnd))
        wp.showCmd = SW_SHOWMINIMIZED;
    Store.Write("Flags", std::to_string(wp.flags));
    Store.Write("ShowCmd", std::to_string(wp.showCmd));
    // The text size is saved so that ReadFormPlacement can drop positions taken at another size.
    Store.Write("PixelsPerInch", std::to_string(Screen()->PixelsPerInch()));
    // Four comma-separated numbers. ReadFormPlacement reads them back as words 1 to 4.
    WriteSized(Store, "MinMaxPos",
               Format("%d,%d,%d,%d", wp.ptMinPosition.x, wp.ptMinPosition.y, wp.ptMaxPosition.x, wp.ptMaxPosition.y));
    WriteSized(Store, "NormPos",
               Format("%d,%d,%d,%d", wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
                      wp.rcNormalPosition.bottom));
}

// LoadPosition restores the flags and rectangles, and LoadState restores the window state. With
// both false it returns before touching the window.
void ReadFormPlacement(TCustomForm* Form, const TPlacementValues& Store, bool LoadState, bool LoadPosition)
{
    if (!LoadState && !LoadPosition)
        return;
    HWND wnd = Form->Handle();
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(wnd, &wp);
    // With showCmd SW_HIDE, SetWindowPlacement moves a hidden form without showing it.
    if (!IsWindowVisible(wnd))
        wp.showCmd = SW_HIDE;
    if (LoadPosition) {
        // A missing or unreadable Flags entry keeps the current flags.
        wp.flags = static_cast<UINT>(ToInt(Store.Read("Flags", std::to_string(wp.flags)), static_cast<int>(wp.flags)));
        bool found = false;
        if (std::string s = ReadSized(Store, "MinMaxPos"); !s.empty()) {
            found = true;
            // Missing words in MinMaxPos give 0.
            wp.ptMinPosition = {WordInt(s, 1, 0), WordInt(s, 2, 0)};
            wp.ptMaxPosition = {WordInt(s, 3, 0), WordInt(s, 4, 0)};
        }
        if (std::string s = ReadSized(Store, "NormPos"); !s.empty()) {
            found = true;
            // Missing words in NormPos keep the form's current edge.
            wp.rcNormalPosition = {WordInt(s, 1, Form->Left()), WordInt(s, 2, Form->Top()),
                                   WordInt(s, 3, Form->Left() + Form->Width()),
                                   WordInt(s, 4, Form->Top() + Form->Height())};
        }
        // Positions saved at another text size would not fit the form's new size.
        int ppi = Screen()->PixelsPerInch();
        // A store with no PixelsPerInch entry defaults to the current value, so the saved
        // positions still apply.
        if (ToInt(Store.Read("PixelsPerInch", std::to_string(ppi)), ppi) != ppi)
            found = false;
        if (found) {
            RECT& r = wp.rcNormalPosition;
            // A fixed-size form keeps only the saved top-left corner. Example: {100,50,900,650}
            // saved for a 640x480 form becomes {100,50,740,530}.
            if (Form->BorderStyle() != bsSizeable && Form->BorderStyle() != bsSizeToolWin) {
                r.right = r.left + Form->Width();
                r.bottom = r.top + Form->Height();
            }
            // An empty or inverted rectangle, such as "0,0,0,0", is not applied.
            if (r.right > r.left) {
                r = PlacementOnScreen(r);
                // The form is switched to poDesigned so that its centring rule does not move it
                // off the restored spot.
                if (Form->Position() == poScreenCenter)
                    Form->SetPosition(poDesigned);
                SetWindowPlacement(wnd, &wp);
            }
        }
    }
    if (LoadState) {
        TCustomForm* mainForm = Application()->MainForm();
        TWindowState state = wsNormal;
        // This default stands when ShowCmd is absent. The fallback "0" is SW_HIDE, which falls to
        // the default branch and leaves state as it is.
        if (Form == mainForm && Form->FormStyle() == fsNormal && Form->Position() == poDefault)
            state = wsMaximized;
        switch (ToInt(Store.Read("ShowCmd", "0"), 0)) {
            case SW_SHOWNORMAL:
            case SW_SHOW:
            case SW_RESTORE:
                state = wsNormal;
                break;
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
            case SW_SHOWMINNOACTIVE:
                state = wsMinimized;
                break;
            case SW_SHOWMAXIMIZED:
                state = wsMaximized;
                break;
            default:
                break;
        }
        if (state == wsMinimized && Form == mainForm) {
            // The program goes to the taskbar (or the tray) the way the user's minimise does.
            if (Form->WindowState() != wsNormal)
                Form->SetWindowState(wsNormal);
            // Posting lets the minimise run after the current show handling. The early return
            // skips the Update below.
            PostMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            return;
        }
        // A dialog shown minimised would block the program out of sight.
        if (state == wsMinimized && (Form->Modal() || Form->BorderStyle() == bsDialog))
            state = wsNormal;
        // The state is set only when it differs, so a form already in that state gets no second
        // change.
        if (Form->WindowState() != state)
            Form->SetWindowState(state);
    }
    // Repaints the form now with its restored bounds and state.
    Form->Update();
}

// ---- TWinMinMaxInfo -----------------------------------------------------------------------------------------

void TWinMinMaxInfo::Publish(TPublisher<TWinMinMaxInfo>& p)
{
    using C = TWinMinMaxInfo;
    // Every limit defaults to 0, which ApplyTo reads as "leave the system value".
    p.Integer("MaxPosLeft", &C::MaxPosLeft, &C::SetMaxPosLeft, 0);
    p.Integer("MaxPosTop", &C::MaxPosTop, &C::SetMaxPosTop, 0);
    p.Integer("MaxSizeHeight", &C::MaxSizeHeight, &C::SetMaxSizeHeight, 0);
    p.Integer("MaxSizeWidth", &C::MaxSizeWidth, &C::SetMaxSizeWidth, 0);
    p.Integer("MaxTrackHeight", &C::MaxTrackHeight, &C::SetMaxTrackHeight, 0);
    p.Integer("MaxTrackWidth", &C::MaxTrackWidth, &C::SetMaxTrackWidth, 0);
    p.Integer("MinTrackHeight", &C::MinTrackHeight, &C::SetMinTrackHeight, 0);
    p.Integer("MinTrackWidth", &C::MinTrackWidth, &C::SetMinTrackWidth, 0);
}

// Copies all eight values at once and notifies the owner once. Other sources go to
// TPersistent::Assign.
void TWinMinMaxInfo::Assign(const TPersistent* Source)
{
    if (auto* other = dynamic_cast<const TWinMinMaxInfo*>(Source)) {
        values_ = other->values_;
        if (owner_)
            owner_->MinMaxInfoModified();
        return;
    }
    TPersistent::Assign(Source);
}

// Setting the same value does nothing. A change makes the owner update its placement and switch
// the hook.
void TWinMinMaxInfo::SetValue(TIndex Index, int Value)
{
    if (values_[Index] == Value)
        return;
    values_[Index] = Value;
    if (owner_)
        owner_->MinMaxInfoModified();
}

// True when all limits are 0. SwitchHook and UpdatePlacement then treat the form as having no
// limits.
bool TWinMinMaxInfo::DefaultMinMaxInfo() const
{
    return std::all_of(values_.begin(), values_.end(), [](int v) { return v == 0; });
}

// Only nonzero values override the MINMAXINFO fields, so a limit of 0 cannot be forced. Heights
// map to y and widths to x.
void TWinMinMaxInfo::ApplyTo(MINMAXINFO& Info) const
{
    auto set = [this](LONG& field, TIndex i) {
        if (values_[i] != 0)
            field = values_[i];
    };
    set(Info.ptMaxPosition.x, MaxPosLeftIndex);
    set(Info.ptMaxPosition.y, MaxPosTopIndex);
    set(Info.ptMaxSize.y, MaxSizeHeightIndex);
    set(Info.ptMaxSize.x, MaxSizeWidthIndex);
    set(Info.ptMaxTrackSize.y, MaxTrackHeightIndex);
    set(Info.ptMaxTrackSize.x, MaxTrackWidthIndex);
    set(Info.ptMinTrackSize.y, MinTrackHeightIndex);
    set(Info.ptMinTrackSize.x, MinTrackWidthIndex);
}

// ---- TPlacementLink -----------------------------------------------------------------------------------------

TPlacementLink::~TPlacementLink()
{
    // Leaves the placement's links_ list so that it holds no pointer to this destroyed link.
    SetFormPlacement(nullptr);
}

// Leaves the old placement's list before joining the new one. The early return for the same
// placement keeps a link from being listed twice.
void TPlacementLink::SetFormPlacement(TFormPlacement* Value)
{
    if (placement_ == Value)
        return;
    if (placement_)
        std::erase(placement_->links_, this);
    placement_ = Value;
    if (placement_)
        placement_->links_.push_back(this);
}

// ---- TFormPlacement -----------------------------------------------------------------------------------------

TFormPlacement::TFormPlacement(TComponent* AOwner) : TComponent(AOwner)
{
    // Owned by a form, the placement starts with state and position saving on.
    if (dynamic_cast<TCustomForm*>(AOwner))
        options_ = TPlacementOptions{fpState, fpPosition};
    minMaxInfo_ = std::make_unique<TWinMinMaxInfo>(this);
    // The hook starts inactive, and SwitchHook turns it on only when limits or PreventResize need
    // it. It reports through AfterMessage, so WndMessage sees each message after the form and can
    // override Msg.Result.
    hook_ = new TLxWindowHook(this);
    hook_->SetActive(false);
    hook_->AfterMessage = THookMessageEvent(this, &TFormPlacement::WndMessage);
}

TFormPlacement::~TFormPlacement()
{
    store_.reset();
    // Iterates over a copy, because SetFormPlacement(nullptr) erases each link from links_.
    for (TPlacementLink* link : std::vector(links_))
        link->SetFormPlacement(nullptr);
    // The hook is turned off and detached from the form before the placement goes.
    hook_->SetActive(false);
    hook_->SetWinControl(nullptr);
    // A form on its way out has its handlers no more.
    if (TCustomForm* form = Form(); form && !form->ComponentState().Contains(csDestroying))
        GiveBackEvents();
}

void TFormPlacement::Publish(TPublisher<TFormPlacement>& p)
{
    using C = TFormPlacement;
    p.Boolean("Active", &C::Active, &C::SetActive, true);
    // The raw fields are published, so a form stores only what was set, not the program-name
    // default that IniFileName() makes up.
    p.String("IniFileName", &C::iniFileName_, &C::SetIniFileName);
    p.String("IniSection", &C::iniSection_, &C::SetIniSection);
    p.Object("MinMaxInfo", &C::MinMaxInfo);
    p.Set("Options", &C::Options, &C::SetOptions, TPlacementOptions{fpState, fpPosition});
    p.Boolean("PreventResize", &C::PreventResize, &C::SetPreventResize, false);
    p.Boolean("UseRegistry", &C::UseRegistry, &C::SetUseRegistry, false);
    p.Event("OnSavePlacement", &C::OnSavePlacement);
    p.Event("OnRestorePlacement", &C::OnRestorePlacement);
}

// Takes the running program's file name without its folder or extension. For example,
// "C:\\Apps\\Ledger.exe" gives "Ledger".
std::string TFormPlacement::ProgramName()
{
    wchar_t path[MAX_PATH]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    if (auto slash = name.find_last_of(L"\\/"); slash != std::wstring::npos)
        name = name.substr(slash + 1);
    if (auto dot = name.rfind(L'.'); dot != std::wstring::npos)
        name = name.substr(0, dot);
    return Utf16ToUtf8(name);
}

// At design time the raw setting is returned, even when empty. This keeps the made-up default out
// of the designer.
std::string TFormPlacement::IniFileName() const
{
    if (!iniFileName_.empty() || ComponentState().Contains(csDesigning))
        return iniFileName_;
    return useRegistry_ ? "Software\\" + ProgramName() : ProgramName() + ".INI";
}

// An empty section is made up from the owner. A form of class TMainForm gives "TMainForm". A
// control "Grid1" on it gives "TMainFormGrid1". A non-control "DataMod" owned by that form gives
// "TMainForm.DataMod".
std::string TFormPlacement::IniSection() const
{
    if (!iniSection_.empty() || ComponentState().Contains(csDesigning))
        return iniSection_;
    TComponent* owner = Owner();
    if (!owner)
        return {};
    if (auto* form = dynamic_cast<TCustomForm*>(owner))
        return form->ClassName();
    if (auto* control = dynamic_cast<TControl*>(owner)) {
        if (TCustomForm* form = GetParentForm(control))
            return form->ClassName() + control->Name();
        return (control->Parent() ? control->Parent()->Name() : std::string()) + control->Name();
    }
    if (auto* form = dynamic_cast<TCustomForm*>(owner->Owner()))
        return Format("%s.%s", form->ClassName(), owner->Name());
    return {};
}

// Every call opens a new store of the kind UseRegistry selects. The caller owns it.
std::unique_ptr<TPlacementStore> TFormPlacement::OpenStore() const
{
    if (useRegistry_)
        return std::make_unique<TRegistryStore>(IniFileName());
    return std::make_unique<TIniStore>(IniFileName());
}

// Uses the store opened for the current save or restore. Outside those, it opens one just for this
// call.
std::string TFormPlacement::ReadString(const std::string& Section, const std::string& Name, const std::string& Default)
{
    if (store_)
        return store_->Read(Section, Name, Default);
    return OpenStore()->Read(Section, Name, Default);
}

void TFormPlacement::WriteString(const std::string& Section, const std::string& Name, const std::string& Value)
{
    if (store_)
        store_->Write(Section, Name, Value);
    else
        OpenStore()->Write(Section, Name, Value);
}

void TFormPlacement::SavePlacement()
{
    if (TCustomForm* form = Form()) {
        std::string section = IniSection();
        // Binds the section, so WriteFormPlacement and ReadFormPlacement see only names within it.
        TPlacementValues values{[&](const std::string& n, const std::string& d) { return ReadString(section, n, d); },
                                [&](const std::string& n, const std::string& v) { WriteString(section, n, v); }};
        WriteFormPlacement(form, values);
        if (options_.Contains(fpActiveControl) && form->ActiveControl())
            WriteString(section, "ActiveControl", form->ActiveControl()->Name());
        // "Visible" is "1" only when the save runs from FormDestroy, where destroying_ is set.
        WriteString(section, "Visible", destroying_ ? "1" : "0");
    }
    // Iterates over a copy, because a link may leave links_ while it saves.
    for (TPlacementLink* link : std::vector(links_))
        link->SavePlacement();
}

void TFormPlacement::RestorePlacement()
{
    if (TCustomForm* form = Form()) {
        std::string section = IniSection();
        TPlacementValues values{[&](const std::string& n, const std::string& d) { return ReadString(section, n, d); },
                                [&](const std::string& n, const std::string& v) { WriteString(section, n, v); }};
        ReadFormPlacement(form, values, options_.Contains(fpState), options_.Contains(fpPosition));
    }
    for (TPlacementLink* link : std::vector(links_))
        link->LoadPlacement();
}

namespace {
// The store stays open for one save or restore.
struct TStoreScope {
    // Refers to store_ itself, so the reset clears the member that ReadString and WriteString
    // consult.
    std::unique_ptr<TPlacementStore>& store;
    // Clears the store at scope end, even when an exception leaves early, so later reads and
    // writes open their own store.
    ~TStoreScope() { store.reset(); }
};
} // namespace

void TFormPlacement::SaveFormPlacement()
{
    // An active placement that has not restored yet does not save. A form never shown would
    // otherwise overwrite the saved placement with its design-time bounds.
    if (!restored_ && active_)
        return;
    store_ = OpenStore();
    TStoreScope scope{store_};
    SavePlacement();
    // The handler runs while the store is open, so its own WriteString calls share it.
    OnSavePlacement(this);
    // Marks the save done, so FormDestroy does not save a second time after FormCloseQuery.
    saved_ = true;
}

void TFormPlacement::RestoreFormPlacement()
{
    // Clears saved_, so a later destroy saves again.
    saved_ = false;
    {
        store_ = OpenStore();
        TStoreScope scope{store_};
        RestorePlacement();
        restored_ = true;
        OnRestorePlacement(this);
        TCustomForm* form = Form();
        if (form && options_.Contains(fpActiveControl)) {
            std::string name = ReadString(IniSection(), "ActiveControl", "");
            // Only a windowed control found by that name and able to take focus becomes active.
            auto* control = name.empty() ? nullptr : dynamic_cast<TWinControl*>(form->FindComponent(name));
            if (control && control->CanFocus())
                form->SetActiveControl(control);
        }
    }
    // Runs after the scope has closed the store.
    UpdatePlacement();
}

// Events are taken over only at run time and when there is a form. PreventResize is applied here,
// because SetPreventResize defers it while loading.
void TFormPlacement::Loaded()
{
    TComponent::Loaded();
    if (ComponentState().Contains(csDesigning) || !Form())
        return;
    TakeOverEvents();
    if (preventResize_)
        ApplyPreventResize();
    SwitchHook();
}

void TFormPlacement::TakeOverEvents()
{
    TCustomForm* form = Form();
    // Taking the events twice would save this object's own handlers as the form's, so each handler
    // would then call itself.
    if (eventsTaken_)
        return;
    eventsTaken_ = true;
    saveShow_ = form->OnShow;
    saveCloseQuery_ = form->OnCloseQuery;
    saveDestroy_ = form->OnDestroy;
    // Remembers whether the form had a maximise button, so ApplyPreventResize can give it back.
    defMaximize_ = form->BorderIcons().Contains(biMaximize);
    form->OnShow = TNotifyEvent(this, &TFormPlacement::FormShow);
    form->OnCloseQuery = TCloseQueryEvent(this, &TFormPlacement::FormCloseQuery);
    form->OnDestroy = TNotifyEvent(this, &TFormPlacement::FormDestroy);
}

// Puts back the handlers TakeOverEvents saved. It does nothing if they were never taken.
void TFormPlacement::GiveBackEvents()
{
    if (!eventsTaken_)
        return;
    eventsTaken_ = false;
    TCustomForm* form = Form();
    form->OnShow = saveShow_;
    form->OnCloseQuery = saveCloseQuery_;
    form->OnDestroy = saveDestroy_;
}

void TFormPlacement::FormShow(TObject* Sender)
{
    // The placement is restored before the form's own OnShow runs.
    if (active_)
        RestoreFormPlacement();
    saveShow_(Sender);
}

void TFormPlacement::FormCloseQuery(TObject* Sender, bool& CanClose)
{
    // The form's own handler runs first, so it can refuse the close. The placement saves only when
    // the close goes ahead and the window exists.
    saveCloseQuery_(Sender, CanClose);
    if (CanClose && active_ && Form()->HandleAllocated())
        SaveFormPlacement();
}

void TFormPlacement::FormDestroy(TObject* Sender)
{
    // Saves only if no save has happened since the last restore.
    if (active_ && !saved_) {
        destroying_ = true;
        struct TReset {
            bool& flag;
            ~TReset() { flag = false; }
        } reset{destroying_};
        SaveFormPlacement();
    }
    saveDestroy_(Sender);
}

void TFormPlacement::SetPreventResize(bool Value)
{
    // Without a form the value is not even stored.
    if (preventResize_ == Value || !Form())
        return;
    preventResize_ = Value;
    if (Loading())
        return; // Loaded applies it
    // UpdatePlacement runs first. It returns early while preventResize_ is set, so it resets the
    // maximise position only when resizing is allowed again.
    UpdatePlacement();
    ApplyPreventResize();
    SwitchHook();
}

void TFormPlacement::ApplyPreventResize()
{
    TCustomForm* form = Form();
    // active_ is off while the border icons change and is put back after. Any FormShow or
    // FormCloseQuery reached meanwhile then neither restores nor saves.
    bool wasActive = std::exchange(active_, false);
    TBorderIcons icons = form->BorderIcons();
    // The maximise button returns only if resizing is allowed, the form had the button and it is
    // not a dialog.
    if (!preventResize_ && defMaximize_ && form->BorderStyle() != bsDialog)
        icons.Include(biMaximize);
    else
        icons.Exclude(biMaximize);
    form->SetBorderIcons(icons);
    active_ = wasActive;
}

void TFormPlacement::MinMaxInfoModified()
{
    UpdatePlacement();
    if (!Loading())
        SwitchHook();
}

// The hook stays off when there are no limits and no PreventResize. Otherwise it is attached to
// the form and turned on.
void TFormPlacement::SwitchHook()
{
    TCustomForm* form = Form();
    if (!form || ComponentState().Contains(csDesigning) || ComponentState().Contains(csDestroying))
        return;
    if (minMaxInfo_->DefaultMinMaxInfo() && !preventResize_) {
        hook_->SetActive(false);
    } else {
        hook_->SetWinControl(form);
        hook_->SetActive(true);
    }
}

void TFormPlacement::UpdatePlacement()
{
    TCustomForm* form = Form();
    // A form with limits or PreventResize is skipped here. WndMessage answers WM_GETMINMAXINFO for
    // it instead.
    if (!form || !form->HandleAllocated() || Loading() || preventResize_ || !minMaxInfo_->DefaultMinMaxInfo())
        return;
    HWND wnd = form->WindowHandle();
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(wnd, &wp);
    if (!IsWindowVisible(wnd))
        wp.showCmd = SW_HIDE;
    // A maximised form has its frame just outside the screen.
    POINT m = BorderMetric(form->BorderStyle());
    // Example: a sizeable frame of 4 pixels gives a maximise position of (-4,-4).
    wp.ptMaxPosition = {-m.x, -m.y};
    SetWindowPlacement(wnd, &wp);
}

void TFormPlacement::WndMessage(TObject*, TMessage& Msg, bool&)
{
    TCustomForm* form = Form();
    if (!form)
        return;
    if (preventResize_) {
        switch (Msg.Msg) {
            case WM_GETMINMAXINFO:
                // Only while the form is visible, the minimum and maximum track sizes are both set
                // to its current size, so dragging cannot change it.
                if (form->HandleAllocated() && IsWindowVisible(form->WindowHandle())) {
                    auto* info = reinterpret_cast<MINMAXINFO*>(Msg.LParam);
                    info->ptMinTrackSize = info->ptMaxTrackSize = {form->Width(), form->Height()};
                    Msg.Result = 1;
                }
                break;
            case WM_NCHITTEST:
                // HTLEFT to HTBOTTOMRIGHT are the sizing borders and corners. Turning them into
                // HTNOWHERE removes the sizing cursors and the drag.
                if (Msg.Result >= HTLEFT && Msg.Result <= HTBOTTOMRIGHT)
                    Msg.Result = HTNOWHERE;
                break;
            case WM_INITMENUPOPUP:
                // A nonzero high word marks the window (system) menu. The form's menu gets the
                // pop-up first, and then Size and Maximise are greyed.
                if (HIWORD(Msg.LParam) != 0) {
                    auto menu = reinterpret_cast<HMENU>(Msg.WParam);
                    if (form->Menu())
                        form->Menu()->DispatchPopup(menu);
                    EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
                    EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
                    Msg.Result = 1;
                }
                break;
        }
    } else if (Msg.Msg == WM_GETMINMAXINFO) {
        auto* info = reinterpret_cast<MINMAXINFO*>(Msg.LParam);
        // Nonzero limits override the system values. With none set, the maximise position becomes
        // the screen corner.
        if (!minMaxInfo_->DefaultMinMaxInfo())
            minMaxInfo_->ApplyTo(*info);
        else
            info->ptMaxPosition = {0, 0};
        Msg.Result = 1;
    }
}
