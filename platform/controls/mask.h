// The masked edit: an edit whose text follows an edit mask (mask_engine.h). EditText is what the window
// shows (literals and blanks); Text is the value, with or without the literals as the mask says.
#pragma once

#include "platform/controls/mask_engine.h"
#include "platform/controls/stdctrls.h"

#include <string>

// The message of a value the mask refuses when the user leaves the edit.
extern const char* const SMaskEditErr;

class TCustomMaskEdit : public TCustomEdit {
    DECLARE_CLASS(TCustomMaskEdit, TCustomEdit)
public:
    explicit TCustomMaskEdit(TComponent* AOwner);

    const std::string& EditMask() const { return editMask_; }
    // A new mask keeps the value (Text) as far as the mask takes it. '/' and ':' are the locale's separators
    // at the time the mask is set.
    void SetEditMask(const std::string& Value);
    bool IsMasked() const { return mask_.IsMasked(); }
    const TEditMask& Mask() const { return mask_; }

    std::string EditText() const;
    void SetEditText(const std::string& Value);

    // True when Value is complete for the mask; else Pos is the first wrong position.
    bool Validate(const std::string& Value, int& Pos) const { return mask_.Validate(Value, Pos); }
    // Raises EDBEditError (and puts the caret on the first wrong position) when a changed text is incomplete.
    virtual void ValidateEdit();
    // Gives back the text the edit had when it got the focus (Esc on a changed masked edit).
    virtual void Reset();

    void Dispatch(TMessage& Message) override;

protected:
    std::string GetText() const override;
    void SetTextBuf(const std::string& Value) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void DoEnter() override;

private:
    TEditMask::TState State();
    void Apply(const TEditMask::TState& State);

    std::string editMask_;
    TEditMask mask_;
    std::string oldValue_;
    bool reEnter_ = false;
};

class TMaskEdit : public TCustomMaskEdit {
    DECLARE_CLASS(TMaskEdit, TCustomMaskEdit)
public:
    using TCustomMaskEdit::TCustomMaskEdit;
    static void Publish(TPublisher<TMaskEdit>& p);
};
