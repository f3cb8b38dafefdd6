// TFormPlacement: keeps a form's position, size and state between runs (in the registry or an INI file), and can
// fix the form's size or impose tracking sizes (TWinMinMaxInfo); TPlacementLink for values stored beside it.
//
// Store layout, one section per form, every value a string: "Flags", "ShowCmd", "PixelsPerInch", "Visible",
// "ActiveControl", and "MinMaxPos" / "NormPos" ("%d,%d,%d,%d") both under the plain name and under the name
// followed by the screen size, e.g. "NormPos(1024x768)". Reading a sized value tries the screen's name first.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/lx/lx_window_hook.h"
#include "platform/classes/component.h"
#include "platform/classes/events.h"
#include "platform/classes/sets.h"
#include "platform/classes/typinfo.h"
#include "platform/controls/forms.h"

class TFormPlacement;
class TPlacementStore;

enum TPlacementOption { fpState, fpPosition, fpActiveControl };
DECLARE_ENUM_NAMES(TPlacementOption, "fpState", "fpPosition", "fpActiveControl")
using TPlacementOptions = TSet<TPlacementOption>;

// The members of a MINMAXINFO record a form may override; 0 leaves Windows' value.
class TWinMinMaxInfo : public TPersistent {
    DECLARE_CLASS(TWinMinMaxInfo, TPersistent)
public:
    enum TIndex {
        MaxPosLeftIndex,
        MaxPosTopIndex,
        MaxSizeHeightIndex,
        MaxSizeWidthIndex,
        MaxTrackHeightIndex,
        MaxTrackWidthIndex,
        MinTrackHeightIndex,
        MinTrackWidthIndex
    };

    explicit TWinMinMaxInfo(TFormPlacement* Owner = nullptr) : owner_(Owner) {}
    static void Publish(TPublisher<TWinMinMaxInfo>& p);
    void Assign(const TPersistent* Source) override;

    int Value(TIndex Index) const { return values_[Index]; }
    void SetValue(TIndex Index, int Value);
    // All eight are 0.
    bool DefaultMinMaxInfo() const;
    // Overrides the non-zero members of Info.
    void ApplyTo(MINMAXINFO& Info) const;

    int MaxPosLeft() const { return values_[MaxPosLeftIndex]; }
    void SetMaxPosLeft(int V) { SetValue(MaxPosLeftIndex, V); }
    int MaxPosTop() const { return values_[MaxPosTopIndex]; }
    void SetMaxPosTop(int V) { SetValue(MaxPosTopIndex, V); }
    int MaxSizeHeight() const { return values_[MaxSizeHeightIndex]; }
    void SetMaxSizeHeight(int V) { SetValue(MaxSizeHeightIndex, V); }
    int MaxSizeWidth() const { return values_[MaxSizeWidthIndex]; }
    void SetMaxSizeWidth(int V) { SetValue(MaxSizeWidthIndex, V); }
    int MaxTrackHeight() const { return values_[MaxTrackHeightIndex]; }
    void SetMaxTrackHeight(int V) { SetValue(MaxTrackHeightIndex, V); }
    int MaxTrackWidth() const { return values_[MaxTrackWidthIndex]; }
    void SetMaxTrackWidth(int V) { SetValue(MaxTrackWidthIndex, V); }
    int MinTrackHeight() const { return values_[MinTrackHeightIndex]; }
    void SetMinTrackHeight(int V) { SetValue(MinTrackHeightIndex, V); }
    int MinTrackWidth() const { return values_[MinTrackWidthIndex]; }
    void SetMinTrackWidth(int V) { SetValue(MinTrackWidthIndex, V); }

private:
    std::array<int, 8> values_{};
    TFormPlacement* owner_;
};

// Something that keeps values of its own beside a form's placement: told to save after the placement is
// written and to load after it is read, with the placement's store open.
class TPlacementLink {
public:
    virtual ~TPlacementLink();
    TFormPlacement* FormPlacement() const { return placement_; }
    void SetFormPlacement(TFormPlacement* Value);

protected:
    friend class TFormPlacement;
    virtual void SavePlacement() = 0;
    virtual void LoadPlacement() = 0;

private:
    TFormPlacement* placement_ = nullptr;
};

class TFormPlacement : public TComponent {
    DECLARE_CLASS(TFormPlacement, TComponent)
public:
    explicit TFormPlacement(TComponent* AOwner);
    ~TFormPlacement() override;
    static void Publish(TPublisher<TFormPlacement>& p);

    bool Active() const { return active_; }
    void SetActive(bool Value) { active_ = Value; }
    // Empty means the default: "Software\<program name>" in the registry, "<program name>.INI" otherwise.
    std::string IniFileName() const;
    void SetIniFileName(const std::string& Value) { iniFileName_ = Value; }
    // Empty means the default: the owner form's class name.
    std::string IniSection() const;
    void SetIniSection(const std::string& Value) { iniSection_ = Value; }
    TWinMinMaxInfo* MinMaxInfo() const { return minMaxInfo_.get(); }
    void SetMinMaxInfo(const TWinMinMaxInfo* Value) { minMaxInfo_->Assign(Value); }
    TPlacementOptions Options() const { return options_; }
    void SetOptions(TPlacementOptions Value) { options_ = Value; }
    bool PreventResize() const { return preventResize_; }
    void SetPreventResize(bool Value);
    bool UseRegistry() const { return useRegistry_; }
    void SetUseRegistry(bool Value) { useRegistry_ = Value; }
    TNotifyEvent OnSavePlacement;
    TNotifyEvent OnRestorePlacement;

    // Save and restore now (the form's events call them).
    void SaveFormPlacement();
    void RestoreFormPlacement();
    virtual void SavePlacement();
    virtual void RestorePlacement();
    // One value of the store: the open one, or one opened for this access.
    virtual std::string ReadString(const std::string& Section, const std::string& Name, const std::string& Default);
    virtual void WriteString(const std::string& Section, const std::string& Name, const std::string& Value);

    // The default store names for a form of this program.
    static std::string ProgramName();

    void Loaded() override;
    // Called by TWinMinMaxInfo when a value changed.
    void MinMaxInfoModified();

private:
    friend class TPlacementLink;
    TCustomForm* Form() const { return dynamic_cast<TCustomForm*>(Owner()); }
    bool Loading() const { return ComponentState().Contains(csLoading); }
    std::unique_ptr<TPlacementStore> OpenStore() const;
    void ApplyPreventResize();
    void SwitchHook();
    void UpdatePlacement();
    void WndMessage(TObject* Sender, TMessage& Msg, bool& Handled);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDestroy(TObject* Sender);
    void TakeOverEvents();
    void GiveBackEvents();

    bool active_ = true;
    std::string iniFileName_;
    std::string iniSection_;
    std::unique_ptr<TWinMinMaxInfo> minMaxInfo_;
    TPlacementOptions options_;
    bool preventResize_ = false;
    bool useRegistry_ = false;

    TLxWindowHook* hook_ = nullptr;
    std::unique_ptr<TPlacementStore> store_; // open during one save or restore
    TNotifyEvent saveShow_;
    TCloseQueryEvent saveCloseQuery_;
    TNotifyEvent saveDestroy_;
    bool eventsTaken_ = false;
    bool saved_ = false;
    bool restored_ = false;
    bool destroying_ = false;
    bool defMaximize_ = false;
    std::vector<TPlacementLink*> links_;
};

// The placement itself, for callers that keep it elsewhere: the form's window placement written to and read
// from a section of a store. The store functions are those of TFormPlacement.
struct TPlacementValues {
    std::function<std::string(const std::string& Name, const std::string& Default)> Read;
    std::function<void(const std::string& Name, const std::string& Value)> Write;
};
void WriteFormPlacement(TCustomForm* Form, const TPlacementValues& Store);
void ReadFormPlacement(TCustomForm* Form, const TPlacementValues& Store, bool LoadState, bool LoadPosition);
// The screen-size suffix of the sized value names: "(1024x768)".
std::string PlacementScreenSuffix();
// A normal rectangle moved so that the window lies on a monitor's work area (shrunk when larger than it).
RECT PlacementOnScreen(const RECT& Normal);
